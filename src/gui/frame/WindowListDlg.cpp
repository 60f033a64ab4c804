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
    auto add = [&](const char* name, const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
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
        fill();
    });
    add("cascade", QStringLiteral("Über&lappend"), [this] {
        area_.setViewMode(QMdiArea::SubWindowView);
        area_.cascadeSubWindows();
    });
    add("tile", QStringLiteral("&Nebeneinander"), [this] {
        area_.setViewMode(QMdiArea::SubWindowView);
        area_.tileSubWindows();
    });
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

QPushButton* CXTWindowListEx::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

void CXTWindowListEx::fill() {
    list_->clear();
    for (QMdiSubWindow* w : area_.subWindowList()) {
        auto* item = new QListWidgetItem(w->windowTitle(), list_);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(w)));
        item->setSelected(w == area_.activeSubWindow());
    }
}

QList<QMdiSubWindow*> CXTWindowListEx::selected() const {
    QList<QMdiSubWindow*> windows;
    for (QListWidgetItem* item : list_->selectedItems())
        if (auto* w = qobject_cast<QMdiSubWindow*>(item->data(Qt::UserRole).value<QObject*>()))
            windows << w;
    return windows;
}

} // namespace wbq::gui
