#pragma once

#include "extras/Calculator.h"

#include <QColor>
#include <QWidget>

namespace wbq::gui {

// The pocket calculator: a display line above 5 x 5 buttons, drawn by the
// control itself, used with the mouse or the keyboard.
class CCalculatorCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CCalculatorCtrl(QWidget* parent = nullptr);

    CalculatorEngine& engine() { return engine_; }
    double value() const { return engine_.value(); }
    void setDisplayColors(const QColor& text, const QColor& background);
    void setFonts(const QString& displayFace, const QString& buttonFace);

    // The rectangle of a button (100..124) for the current size.
    QRect buttonRect(int command) const;
    void press(int command);

signals:
    // "=" pressed again right after "=" while notification is on.
    void repeatedEquals();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    QSize sizeHint() const override { return {260, 240}; }

private:
    int displayHeight() const { return int(height() * 0.18); }

    CalculatorEngine engine_;
    QColor text_{0, 255, 0};
    QColor background_{0, 0, 0};
    QString displayFace_ = QStringLiteral("Arial Narrow");
    QString buttonFace_ = QStringLiteral("Tahoma");
    int pressed_ = 0;
};

} // namespace wbq::gui
