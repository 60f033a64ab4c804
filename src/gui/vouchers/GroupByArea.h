#pragma once

#include <QHeaderView>
#include <QWidget>

class QLabel;
class QToolButton;

namespace wbq::gui {

// A list header whose column headers can be dragged out onto the group-by area.
class CGroupingHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr const char* MimeType = "application/x-wbq-column";
    explicit CGroupingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint pressAt_;
    int pressedSection_ = -1;
};

// The area above the list: "Spalte hier her ziehen, um danach zu gruppieren",
// or the column the list is grouped by with a button to stop grouping.
class CGroupByArea : public QWidget {
    Q_OBJECT
public:
    explicit CGroupByArea(QWidget* parent);
    void showGrouping(const QString& columnCaption); // empty: none
    QLabel* label() const { return label_; }

signals:
    void groupRequested(int column); // -1: stop grouping

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QLabel* label_;
    QToolButton* clear_;
};

} // namespace wbq::gui
