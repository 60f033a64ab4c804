/*
 * Draws the calculator and turns mouse and key input into commands for the engine. Both ways end
 * in press(), which lets the engine compute and then repaints, so the display line is read afresh
 * from the engine at each paint. buttonRect() is the one source of the layout: painting and hit
 * testing both use it and so cannot drift apart.
 */
#include "CalculatorCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace wbq::gui {

CCalculatorCtrl::CCalculatorCtrl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("calculator"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(180, 160);
}

void CCalculatorCtrl::setDisplayColors(const QColor& text, const QColor& background) {
    text_ = text;
    background_ = background;
    update();
}

void CCalculatorCtrl::setFonts(const QString& displayFace, const QString& buttonFace) {
    displayFace_ = displayFace;
    buttonFace_ = buttonFace;
    update();
}

// Example at 260 x 240: the display takes 43, a cell is 51 x 39, and the rests of 5 and 2 pixels
// are halved to the margins 2 and 1. Index 7 is row 1, column 2, so its rectangle starts at 104,
// 83.
QRect CCalculatorCtrl::buttonRect(int command) const {
    const int index = command - CalcMemoryPlus;
    // An empty rectangle contains no point, so an unknown command is never hit.
    if (index < 0 || index >= 25)
        return {};
    const int d = displayHeight();
    const int cw = width() / 5 - 1;
    const int ch = (height() - d - 1) / 5;
    const int ox = (width() - 5 * cw) / 2;
    const int oy = (height() - d - 5 * ch) / 2;
    const int row = index / 5, column = index % 5;
    return {column * cw + ox, row * ch + d + oy, cw, ch};
}

void CCalculatorCtrl::press(int command) {
    // True means the repeated "=": the signal goes out and neither repaint nor focus change
    // follows.
    if (engine_.press(command)) {
        emit repeatedEquals();
        return;
    }
    update();
    setFocus();
}

void CCalculatorCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect all = rect().adjusted(0, 0, -1, -1);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(all.topLeft(), all.topRight());
    p.drawLine(all.topLeft(), all.bottomLeft());
    p.setPen(QColor(192, 192, 192));
    p.drawLine(all.bottomLeft(), all.bottomRight());
    p.drawLine(all.topRight(), all.bottomRight());

    const int d = displayHeight();
    const QRect display(2, 2, width() - 4, d - 4);
    p.fillRect(display, background_);
    QFont displayFont(displayFace_);
    // The lower limit keeps the pixel size valid when the control is very flat.
    displayFont.setPixelSize(std::max(8, d - 8));
    p.setFont(displayFont);
    p.setPen(text_);
    p.drawText(display.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, engine_.display());

    QFont buttonFont(buttonFace_);
    buttonFont.setPixelSize(std::max(8, int(buttonRect(CalcPlus).height() * 0.45)));
    p.setFont(buttonFont);
    for (int command = CalcMemoryPlus; command <= CalcPlus; ++command) {
        const QRect r = buttonRect(command).adjusted(1, 1, -1, -1);
        const bool down = command == pressed_;
        // A held button is darker, and its light and dark edges are swapped below so that it looks
        // sunk.
        p.fillRect(r, palette().button().color().darker(down ? 115 : 100));
        p.setPen(down ? QColor(64, 64, 64) : QColor(255, 255, 255));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? QColor(255, 255, 255) : QColor(128, 128, 128));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(palette().buttonText().color());
        p.drawText(r, Qt::AlignCenter, CalcLabel(command));
    }
}

void CCalculatorCtrl::mousePressEvent(QMouseEvent* event) {
    // Only marks the button; the command runs on release.
    for (int command = CalcMemoryPlus; command <= CalcPlus; ++command)
        if (buttonRect(command).contains(event->position().toPoint())) {
            pressed_ = command;
            update();
            return;
        }
}

void CCalculatorCtrl::mouseReleaseEvent(QMouseEvent* event) {
    const int command = pressed_;
    // Cleared first, so that the repaint shows the button up again. Letting go outside the pressed
    // button cancels it; 0 means no button, as commands start at 100.
    pressed_ = 0;
    if (command && buttonRect(command).contains(event->position().toPoint()))
        press(command);
    update();
}

bool CCalculatorCtrl::event(QEvent* e) {
    // Enter and Escape belong to the calculator, not to its dialog.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Escape) {
            // Accepting the override makes Qt deliver the key as an ordinary key press instead of
            // trying it as a shortcut.
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void CCalculatorCtrl::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers m = event->modifiers();
    const int command = CalcCommandForKey(event->key(), m & Qt::ShiftModifier,
                                          m & Qt::ControlModifier, m & Qt::KeypadModifier);
    // 0 means that the key is none of the calculator's; the base class then lets it travel on to
    // the parent.
    if (command) {
        press(command);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace wbq::gui
