/*
 * Lets the user drag a column header up out of a list to group by that column. The header
 * remembers the pressed section and starts a drag that carries its number as text under MimeType;
 * the area accepts only that format and emits groupRequested with the number. The area does not
 * group anything or change its own text then: whoever handles the signal has to call showGrouping.
 */
#include "GroupByArea.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

namespace wbq::gui {

void CGroupingHeader::mousePressEvent(QMouseEvent* event) {
    pressAt_ = event->position().toPoint();
    // The logical index still names the right column after the user has moved sections; it is -1
    // beside the last one.
    pressedSection_ = logicalIndexAt(pressAt_);
    QHeaderView::mousePressEvent(event);
}

void CGroupingHeader::mouseMoveEvent(QMouseEvent* event) {
    // Positions count from the header's top edge, so a negative y lies above it. Pressed at (40,
    // 10) and moved to (42, -5), the distance is 2 + 15 = 17, enough for a start distance of 10.
    const QPoint at = event->position().toPoint();
    // Dragged up out of the header: the column goes to the group-by area.
    if ((event->buttons() & Qt::LeftButton) && pressedSection_ >= 0 && at.y() < 0 &&
        (at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        // end the header's own moving of the section first, at the place it
        // started: otherwise its floating picture of the column stays painted
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pressAt_), event->globalPosition(),
                            Qt::LeftButton, Qt::NoButton, event->modifiers());
        QHeaderView::mouseReleaseEvent(&release);
        viewport()->update();
        auto* mime = new QMimeData;
        mime->setData(QLatin1String(MimeType), QByteArray::number(pressedSection_));
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        // Cleared before exec, which runs its own event loop until the drop, so that later moves
        // cannot start a second drag from the same press.
        pressedSection_ = -1;
        drag->exec(Qt::CopyAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

CGroupByArea::CGroupByArea(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), clear_(new QToolButton(this)) {
    setObjectName(QStringLiteral("groupByArea"));
    setAcceptDrops(true);
    clear_->setText(QStringLiteral("✕"));
    clear_->setToolTip(QStringLiteral("Gruppierung aufheben"));
    clear_->setAutoRaise(true);
    connect(clear_, &QToolButton::clicked, this, [this] { emit groupRequested(-1); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(label_);
    layout->addWidget(clear_);
    layout->addStretch();
    showGrouping({});
}

void CGroupByArea::showGrouping(const QString& columnCaption) {
    if (columnCaption.isEmpty()) {
        label_->setText(QStringLiteral("<i>Spalte hier her ziehen, um danach zu gruppieren</i>"));
        clear_->hide();
    } else {
        // The label shows rich text, so a caption such as "A<B" has to be escaped to appear as
        // written.
        label_->setText(
            QStringLiteral("Gruppiert nach: <b>%1</b>").arg(columnCaption.toHtmlEscaped()));
        clear_->show();
    }
}

void CGroupByArea::dragEnterEvent(QDragEnterEvent* event) {
    // Without accepting here, Qt would not deliver the drop to this widget.
    if (event->mimeData()->hasFormat(QLatin1String(CGroupingHeader::MimeType)))
        event->acceptProposedAction();
}

void CGroupByArea::dropEvent(QDropEvent* event) {
    bool ok = false;
    // Missing or non-numeric data leaves ok false, and the drop is ignored.
    const int column = event->mimeData()->data(QLatin1String(CGroupingHeader::MimeType)).toInt(&ok);
    if (ok) {
        event->acceptProposedAction();
        emit groupRequested(column);
    }
}

} // namespace wbq::gui
