/*
 * Modal form that gathers two accounts, a date, an amount and a remark and books them as a
 * transfer. The caller runs start() first, which fills both account lists, and then exec().
 * accept() hands the field contents to BookTransfer and closes the dialog only if that neither
 * throws nor refuses, so an Accepted result means the booking call went through.
 */
#include "TransDlg.h"

#include "AdoCombo.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "frame/WaitCursor.h"
#include "masterdata/Accounts.h"
#include "vouchers/Booking.h"

#include "dialogs/DateEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wbq::gui {

CTransDlg::CTransDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db) {
    setObjectName(QStringLiteral("TransDlg"));
    setWindowTitle(QStringLiteral("Transfer"));
    const QDateTime now = context.app.clock().now();
    // The date field gives only a day, so the time is taken once on opening and accept() joins the
    // two.
    timeOfDay_ = now.time();
    date_ = new CDateEdit(now.date(), context.app.clock(), this);
    amount_ = new QLineEdit(this);
    from_ = new CAdoCombo(context, this);
    to_ = new CAdoCombo(context, this);
    remark_ = new QLineEdit(this);
    remark_->setMaxLength(250);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Buchungsdatum:"), date_);
    form->addRow(QStringLiteral("Betrag:"), amount_);
    form->addRow(QStringLiteral("von Konto:"), from_);
    form->addRow(QStringLiteral("nach Konto:"), to_);
    form->addRow(QStringLiteral("Bemerkung:"), remark_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Transfer"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTransDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTransDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, 220);
}

bool CTransDlg::start() {
    // If the first list fails, the second is not queried, so one fault is not reported twice.
    return from_->Fill(db_, AccountChoiceQuery(), -1) && to_->Fill(db_, AccountChoiceQuery(), -1);
}

void CTransDlg::accept() {
    const TransferInput input{from_->selectedId(), to_->selectedId(),
                              QDateTime(date_->date(), timeOfDay_), amount_->text(),
                              remark_->text()};
    SaveResult result;
    try {
        // Lives inside the try block, so it is destroyed before the catch block reports an error.
        WaitCursor wait;
        result = BookTransfer(db_, context().app.clock(), input);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("TransDlg"),
                       __LINE__);
        return;
    }
    if (result.refusal) {
        context().prompter.warning(result.refusal->message);
        // The order must match the field numbers of a refusal: 0 is the amount, 4 the remark. The
        // clamp keeps other numbers inside the array, so 7 also focuses the remark.
        QWidget* focus[] = {amount_, from_, to_, date_, remark_};
        focus[std::clamp(result.refusal->field, 0, 4)]->setFocus();
        return;
    }
    CDialogEx::accept();
}

} // namespace wbq::gui
