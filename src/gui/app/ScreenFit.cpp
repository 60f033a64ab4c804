/*
 * Keeps windows usable on small screens in two independent ways. FitToScreen() limits the size and
 * then the position of a window, while ScrollWhenTooLarge() rebuilds its contents inside a scroll
 * area. Both measure against the screen's available area less the window frame, and both leave the
 * window alone when no screen area is known.
 */
#include "ScreenFit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace wbq::gui {

namespace {

QRect availableArea(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window manager's frame: known once the window is shown, guessed before.
QSize frameOf(const QWidget* window) {
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    if (window->isVisible() && frame.width() > 0 && frame.height() > 0)
        return frame;
    // Until the window is shown its frame cannot be measured, so 8 by 32 pixels are set aside for
    // it.
    return {8, 32};
}

} // namespace

void FitToScreen(QWidget* window, QSize preferred) {
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    const QSize frame = frameOf(window);
    // At least 100x100 is kept, so a tiny area cannot lead to a zero or negative size.
    const QSize room = (area.size() - frame).expandedTo(QSize(100, 100));
    const QSize size = (preferred.isValid() ? preferred : window->size()).boundedTo(room);
    if (size != window->size())
        window->resize(size);
    // the frame's top left, kept inside the area
    const QPoint at = window->frameGeometry().topLeft();
    const QSize outer = window->size() + frame;
    // QRect::right() is left + width - 1, hence the + 1: in an area from 0 with width 1920, an
    // outer width of 808 allows x up to 1112. The inner max keeps the bounds of std::clamp in
    // order when the window is wider than the area; its left edge then wins.
    const int x =
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int y =
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != at)
        window->move(x, y);
}

bool ScrollWhenTooLarge(QWidget* window) {
    QLayout* content = window->layout();
    const QRect area = availableArea(window);
    if (!content || area.isEmpty() || window->property("wbqScrolls").toBool())
        return false;
    const QSize room = area.size() - frameOf(window);
    const QSize needed = content->minimumSize();
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return false;
    // the layout with its widgets moves into the scroll area's page
    auto* page = new QWidget;
    // Qt takes the layout off the window here, which must happen before the window can be given
    // the new outer layout below.
    page->setLayout(content);
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("screenFitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // The mark makes a second call return false instead of wrapping the scroll area again.
    window->setProperty("wbqScrolls", true);
    // An earlier minimum size would otherwise keep the window from shrinking to the screen.
    window->setMinimumSize(0, 0);
    return true;
}

} // namespace wbq::gui
