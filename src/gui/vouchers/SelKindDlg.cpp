/*
 * Offers the voucher kinds in a list and passes the selected one to a callback, without closing.
 * start() fills the list, showDirection() narrows it to one direction, and take() reports the
 * selection each time it is triggered. editKinds() opens the kind editor and fills the list again
 * after a change.
 */
#include "SelKindDlg.h"

#include "AdoList.h"
#include "masterdata/DirectionIcons.h"
#include "masterdata/KindDlg.h"
#include "masterdata/Kinds.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

CSelKindDlg::CSelKindDlg(const GuiContext& context, Receiver receiver, Database& db,
                         QWidget* parent)
    : CDialogEx(context, Id, parent), receiver_(std::move(receiver)), db_(db),
      list_(new CAdoList(context, this)) {
    setObjectName(QStringLiteral("SelKindDlg"));
    setWindowTitle(QStringLiteral("Auswahl Belegarten"));
    list_->setObjectName(QStringLiteral("list"));
    list_->setImages(directionIcons());
    auto* take = new QPushButton(QStringLiteral("Übernehmen"), this);
    take->setObjectName(QStringLiteral("take"));
    take->setDefault(true);
    auto* more = new QPushButton(QStringLiteral("..."), this);
    more->setObjectName(QStringLiteral("more"));
    more->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setAutoDefault(false);
    connect(take, &QPushButton::clicked, this, &CSelKindDlg::take);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &CSelKindDlg::take);
    connect(more, &QPushButton::clicked, this, &CSelKindDlg::editKinds);
    connect(close, &QPushButton::clicked, this, &CSelKindDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(more);
    buttons->addStretch();
    buttons->addWidget(take);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(320, 420);
}

// A negative result from Fill means failure; an empty list with 0 rows still counts as success.
bool CSelKindDlg::start() {
    return list_->Fill(db_, KindPickerQuery(), 1, 2) >= 0;
}

void CSelKindDlg::showDirection(int income) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        // The image index of a row doubles as its direction. With income 1 the rows with image 0
        // are hidden; with -1 the first test fails and every row is shown.
        item->setHidden(income >= 0 && CAdoList::itemImage(item) != income);
    }
}

void CSelKindDlg::take() {
    const auto items = list_->selectedItems();
    // Calling an empty std::function would throw, so a missing receiver is treated like a missing
    // selection.
    if (items.isEmpty() || !receiver_)
        return;
    receiver_(CAdoList::itemId(items.first()), items.first()->text(0),
              CAdoList::itemImage(items.first()));
}

void CSelKindDlg::editKinds() {
    CKindDlg dlg(context(), db_, this);
    if (!dlg.start())
        return;
    dlg.exec();
    // Reloading only after a change keeps the user's selection when the editor was merely looked
    // at.
    if (dlg.changed())
        start();
}

} // namespace wbq::gui
