/*
 * Lists the subwindows of an MDI area and runs window commands on them. Some buttons work on the
 * selected entries, others on the area as a whole. Each list item carries a pointer to its window:
 * fill() stores it and selected() turns the selection back into windows. The area keeps the
 * windows, so the list is a snapshot that has to be filled again when they change.
 */
#include "WindowListDlg.h"

#include <QGridLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

CXTWindowListEx::CXTWindowListEx(const GuiContext& context, QMdiArea& area, QWidget* parent)
    : CDialogEx(context, 35000, parent), area_(area) {
    setObjectName(QStringLiteral("WindowListDlg"));
    setWindowTitle(QStringLiteral("Fenster anordnen"));
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* buttons = new QVBoxLayout;
    // Returns the button so that a caller can go on to make it the default or disable it. The name
    // given here is the key that button() searches for.
    auto add = [&](const char* name, const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    // With nothing selected the active window stays as it is and the dialog just closes.
    add("activate", QStringLiteral("&Aktivieren"), [this] {
        if (!selected().isEmpty())
            area_.setActiveSubWindow(selected().first());
        accept();
    });
    add("ok", QStringLiteral("OK"), [this] { accept(); })->setDefault(true);
    add("save", QStringLiteral("&Speichern"), [] {})->setEnabled(false);
    add("close", QStringLiteral("Fenster &schließen"), [this] {
        for (QMdiSubWindow* w : selected())
            w->close();
        // The items still point to the windows just closed, so the list is read anew from the
        // area.
        fill();
    });
    add("cascade", QStringLiteral("Über&lappend"), [this] {
        area_.setViewMode(QMdiArea::SubWindowView);
        area_.cascadeSubWindows();
    });
    // The orientation names the direction in which the windows follow each other, so tiling one
    // above the other passes Qt::Vertical.
    add("tileHorizontally", QStringLiteral("&Untereinander"), [this] { tile(Qt::Vertical); });
    add("tileVertically", QStringLiteral("&Nebeneinander"), [this] { tile(Qt::Horizontal); });
    add("minimize", QStringLiteral("&Minimieren"), [this] {
        area_.setViewMode(QMdiArea::SubWindowView);
        for (QMdiSubWindow* w : selected())
            w->showMinimized();
    });
    add("tabs", QStringLiteral("Als &Reiter"), [this] { area_.setViewMode(QMdiArea::TabbedView); });
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    fill();
    resize(480, 300);
}

void CXTWindowListEx::tile(Qt::Orientation direction) {
    area_.setViewMode(QMdiArea::SubWindowView);
    QList<QMdiSubWindow*> windows;
    // Minimised windows keep their state and take no share of the area.
    for (QMdiSubWindow* w : area_.subWindowList())
        if (!w->isMinimized())
            windows << w;
    if (windows.isEmpty())
        return;
    // the windows share the visible area exactly, one beside (or above)
    // the other, however large their contents would like to be
    const QRect area = area_.viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows.at(i);
        // Sizes are set only after a maximised window is back to normal. Both minimum sizes, of
        // the frame and of its content, are lifted first, because setGeometry() does not go below
        // a minimum.
        w->showNormal();
        w->setMinimumSize(0, 0);
        w->widget()->setMinimumSize(0, 0);
        QRect r;
        if (direction == Qt::Horizontal) {
            // Multiplying before dividing spreads the rounding, so no gap or overlap arises: 1000
            // pixels for 3 windows give edges at 0, 333, 666 and 1000, hence widths of 333, 333
            // and 334.
            const int x0 = area.width() * i / n;
            const int x1 = area.width() * (i + 1) / n;
            r = QRect(x0, 0, x1 - x0, area.height());
        } else {
            const int y0 = area.height() * i / n;
            const int y1 = area.height() * (i + 1) / n;
            r = QRect(0, y0, area.width(), y1 - y0);
        }
        w->setGeometry(r);
    }
}

// Null if no button has this name.
QPushButton* CXTWindowListEx::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

void CXTWindowListEx::fill() {
    list_->clear();
    for (QMdiSubWindow* w : area_.subWindowList()) {
        auto* item = new QListWidgetItem(w->windowTitle(), list_);
        // Stored as QObject*, the very type that selected() asks the variant for before it casts
        // back to the subwindow.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(w)));
        // Works because the item was created inside the list; an item without a list cannot be
        // selected.
        item->setSelected(w == area_.activeSubWindow());
    }
}

// The result is a list of its own, so closing or minimising windows while looping over it does not
// disturb the loop.
QList<QMdiSubWindow*> CXTWindowListEx::selected() const {
    QList<QMdiSubWindow*> windows;
    for (QListWidgetItem* item : list_->selectedItems())
        if (auto* w = qobject_cast<QMdiSubWindow*>(item->data(Qt::UserRole).value<QObject*>()))
            windows << w;
    return windows;
}

} // namespace wbq::gui
