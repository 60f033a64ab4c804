/*
 * Supplies the budget-specific parts of a maintenance dialog whose general flow lies in
 * CMaintenanceDlg. The constructor builds the fields, startBudgets() checks the file and fills the
 * lists, and the overrides move data between the fields and the budget functions of the core.
 * Copying to the next year is an extra row command with its own error handling. startBudgets() has
 * to succeed before the dialog is run.
 */
#include "BudgetDlg.h"

#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "budget/Budgets.h"
#include "data/DbError.h"
#include "data/SqlValues.h"
#include "dialogs/DateEdit.h"
#include "frame/WaitCursor.h"
#include "vouchers/AdoCombo.h"
#include "vouchers/AdoList.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wbq::gui {

CBudgetDlg::CBudgetDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CMaintenanceDlg(context, db, Id, QStringLiteral("Budgets verwalten"),
                      QStringLiteral("BudgetDlg"), parent),
      group_(new CAdoCombo(context, this)), code_(new QLineEdit(this)),
      from_(new CDateEdit(QDate(), context.app.clock(), this)),
      to_(new CDateEdit(QDate(), context.app.clock(), this)), amount_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("BudgetDlg"));
    code_->setMaxLength(BudgetCodeLength);
    auto* copy = new QPushButton(QStringLiteral("&Kopieren (Jahr+1)"), this);
    copy->setObjectName(QStringLiteral("copy"));
    // In a dialog Qt would otherwise let this button react to Enter, and typing in a field could
    // then create a copy.
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, &CBudgetDlg::onCopy);
    addRowButton(copy);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Beleggruppe:"), this), 0, 0);
    fields->addWidget(group_, 0, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Kurzzeichen:"), this), 1, 0);
    fields->addWidget(code_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("(max. 5 Zeichen)"), this), 1, 2, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Gültig von:"), this), 2, 0);
    fields->addWidget(from_, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("bis"), this), 2, 2);
    fields->addWidget(to_, 2, 3);
    fields->addWidget(new QLabel(QStringLiteral("Jahresbudget:"), this), 3, 0);
    fields->addWidget(amount_, 3, 1);
    buildLayout(fields, {group_, code_, from_, to_, amount_}, {copy});
    // The date fields were made with null dates; this gives them their first real values.
    clearFields();
    resize(560, 460);
}

bool CBudgetDlg::startBudgets() {
    try {
        // A budget belongs to a group, so without groups there would be nothing to choose from.
        if (CountGroups(db_) == 0) {
            context().prompter.warning(
                QStringLiteral("Bitte zuerst mind. eine Gruppe anlegen !!!"));
            return false;
        }
    } catch (const DbError& e) {
        reportDbError(e, __LINE__);
        return false;
    }
    // The group box is filled only after the general start has succeeded.
    return start() && group_->Fill(db_, BudgetGroupQuery(), -1);
}

bool CBudgetDlg::fillList() {
    // Zero rows is a success, so a file without budgets still opens; only a negative result counts
    // as failure.
    return list_->Fill(db_, BudgetListQuery(), -1, 5) >= 0;
}

void CBudgetDlg::loadRow(QTreeWidgetItem* item) {
    try {
        const auto b = LoadBudget(db_, CAdoList::itemId(item));
        // If the budget is no longer there, the fields keep what they show.
        if (!b)
            return;
        group_->SelectEntry(b->groupId);
        code_->setText(b->code);
        from_->setDate(b->from);
        to_->setDate(b->to);
        // The stored text uses a decimal point, the field a comma: 1200.50 is shown as 1200,50.
        amount_->setText(QString(b->amountText).replace(QLatin1Char('.'), QLatin1Char(',')));
    } catch (const DbError& e) {
        reportDbError(e, __LINE__);
    }
}

void CBudgetDlg::clearFields() {
    // A new budget is proposed for the whole current year by the program's clock: in 2024 from 1
    // January to 31 December. No group is chosen beforehand.
    const int year = context().app.clock().today().year();
    group_->setCurrentIndex(-1);
    code_->clear();
    amount_->clear();
    from_->setDate(QDate(year, 1, 1));
    to_->setDate(QDate(year, 12, 31));
}

SaveResult CBudgetDlg::saveFields(qint64 editId) {
    // The amount goes on as typed text. There is no catch here, so a DbError from saving reaches
    // the caller, as it does in deleteRow().
    return SaveBudget(db_, {editId, group_->selectedId(), code_->text(), from_->date(), to_->date(),
                            amount_->text()});
}

// Finds the input widget that belongs to a field number; numbers without a case, the dates among
// them, give null, so callers must allow for that.
QWidget* CBudgetDlg::fieldWidget(int field) const {
    switch (field) {
    case BudgetCode:
        return code_;
    case BudgetGroup:
        return group_;
    case BudgetAmount:
        return amount_;
    default:
        return nullptr;
    }
}

void CBudgetDlg::deleteRow(qint64 id) {
    DeleteBudget(db_, id);
}

void CBudgetDlg::onCopy() {
    const qint64 id = list_->selectedId();
    // A negative id means that no row is selected.
    if (id < 0)
        return;
    SaveResult copied;
    try {
        // Lives only inside the try block, so it is gone before a message box appears.
        WaitCursor wait;
        copied = CopyBudgetNextYear(db_, id);
    } catch (const DbError& e) {
        reportDbError(e, __LINE__);
        return;
    }
    // A refusal is a normal result and not an exception; the user sees the reason and the list
    // stays as it is.
    if (copied.refusal) {
        context().prompter.warning(copied.refusal->message);
        return;
    }
    // The list must be read again first, as the new row does not exist in it before and could not
    // be selected.
    if (fillList()) {
        list_->selectId(copied.id);
        markChanged();
    }
    updateEnabling();
}

} // namespace wbq::gui
