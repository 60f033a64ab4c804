/*
 * Lists the standing orders due today or earlier and posts them, either the ticked ones together
 * with vouchers or the selected one without. start() fills the list and tells whether there is
 * anything to show. Each row keeps its order's ID in the user data of column 0, which both ways of
 * posting read back. Ticks and selection are separate: post() goes by the ticks,
 * postWithoutVoucher() by the selected row. Posting with vouchers closes the dialog when it gets
 * through, while posting without one reads the list again and stays open.
 */
#include "CronExecDlg.h"

#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/UndoHistory.h"
#include "frame/WaitCursor.h"
#include "masterdata/DirectionIcons.h"
#include "standing/StandingOrders.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wbq::gui {

CCronExecDlg::CCronExecDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db), list_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("CronExecDlg"));
    setWindowTitle(QStringLiteral("Daueraufträge buchen"));
    list_->setObjectName(QStringLiteral("list"));
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("Betrag"),
                            QStringLiteral("nächster Termin")});
    list_->headerItem()->setTextAlignment(1, Qt::AlignRight);
    auto* postButton = new QPushButton(QStringLiteral("Buchen"), this);
    postButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    auto* without = new QPushButton(QStringLiteral("ohne Beleg\n  buchen"), this);
    auto* all = new QPushButton(QStringLiteral("alle markieren"), this);
    auto* none = new QPushButton(QStringLiteral("keinen markieren"), this);
    // In a dialog an auto-default button takes over the Enter key once it has the focus; switched
    // off, Enter there stays with "Buchen".
    for (QPushButton* b : {cancel, without, all, none})
        b->setAutoDefault(false);
    connect(postButton, &QPushButton::clicked, this, &CCronExecDlg::post);
    connect(cancel, &QPushButton::clicked, this, &CCronExecDlg::reject);
    connect(without, &QPushButton::clicked, this, &CCronExecDlg::postWithoutVoucher);
    connect(all, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {postButton, cancel, without, all, none})
        side->addWidget(b);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("anstehende Daueraufträge:"), this));
    layout->addLayout(row);
    resize(560, 320);
}

bool CCronExecDlg::start() {
    // A failed read and an empty list both give false; the failure has been reported by then.
    return fill() && list_->topLevelItemCount() > 0;
}

bool CCronExecDlg::fill() {
    list_->clear();
    try {
        WaitCursor wait;
        const QList<QIcon> icons = directionIcons();
        for (const DueOrder& o : DueStandingOrders(db_, context().app.clock().today())) {
            // Passing list_ as the parent appends the row and makes the list its owner. The amount
            // always gets two decimals and a point, so 12.5 appears as 12.50.
            auto* item = new QTreeWidgetItem(
                list_, {o.name, QString::asprintf("%.2f", o.amount),
                        o.nextExecution.toString(QStringLiteral("dd.MM.yyyy"))});
            // value() gives an empty icon for an index outside the list instead of failing.
            item->setIcon(0, icons.value(o.income));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setData(0, Qt::UserRole, o.id);
            // Setting a state is also what makes the check box appear. Each refill ticks all rows
            // again, so ticks the user removed are lost.
            item->setCheckState(0, Qt::Checked);
        }
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("CronExecDlg"),
                       __LINE__);
        return false;
    }
    for (int c = 0; c < list_->columnCount(); ++c)
        list_->resizeColumnToContents(c);
    return true;
}

void CCronExecDlg::setAllChecked(bool checked) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void CCronExecDlg::post() {
    // The IDs are collected before anything is posted, because the list may be refilled after an
    // error.
    QList<qint64> ticked;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked << list_->topLevelItem(i)->data(0, Qt::UserRole).toLongLong();
    if (ticked.isEmpty()) {
        context().prompter.warning(QStringLiteral("Bitte mind. einen Eintrag markieren !!!"));
        return;
    }
    // Counts vouchers, not orders: two orders with 3 and 1 vouchers are reported as 4.
    int processed = 0;
    // the orders posted together are one step to take back
    UndoStep step(db_, ticked.size() == 1
                           ? QString()
                           : QStringLiteral("%1 Daueraufträge gebucht").arg(ticked.size()));
    for (qint64 id : ticked) {
        try {
            WaitCursor wait;
            const PostResult r =
                PostStandingOrder(db_, context().app.clock(), id, true, [this](const QString& q) {
                    // Questions that arise while posting go to the user through this callback, in
                    // the middle of the loop.
                    return context().prompter.askYesNo(q);
                });
            if (r.refusal) {
                // a broken schedule is reported and skipped
                context().prompter.warning(r.refusal->message);
                // Only this order is left out; the remaining ticked ones are still posted.
                continue;
            }
            processed += r.vouchers;
        } catch (const DbError& e) {
            ReportComError(context().prompter, context().app.log(), e,
                           QStringLiteral("CronExecDlg"), __LINE__);
            // Stops at the first database error and reads the list again, so that it shows what is
            // due now, after the orders handled before the error. The dialog stays open.
            fill();
            return;
        }
    }
    context().prompter.information(QStringLiteral("%1 Beleg(e) gebucht...").arg(processed));
    accept();
}

void CCronExecDlg::postWithoutVoucher() {
    QTreeWidgetItem* item = list_->currentItem();
    // A tree can have a current row that is not selected, for example after the selection was
    // removed, so both are checked.
    if (!item || !item->isSelected()) {
        context().prompter.warning(QStringLiteral("Bitte mind. einen Eintrag markieren !!!"));
        return;
    }
    try {
        WaitCursor wait;
        // The false asks for posting without a voucher, and no callback for questions is passed.
        const PostResult r = PostStandingOrder(db_, context().app.clock(),
                                               item->data(0, Qt::UserRole).toLongLong(), false, {});
        if (r.refusal) {
            context().prompter.warning(r.refusal->message);
            return;
        }
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("CronExecDlg"),
                       __LINE__);
        return;
    }
    context().prompter.information(QStringLiteral("Dauerauftrag ohne Beleg gebucht..."));
    // The order's next date may have changed, so the list is read again; an order no longer due
    // disappears from it.
    fill();
}

} // namespace wbq::gui
