/*
 * Edits bank accounts and cash boxes on top of a general maintenance dialog, whose hooks are
 * overridden here to fill the list, load and clear the fields, save and delete. Number, bank code
 * and the cash box tick depend on each other, and followNumber() brings them into line after
 * typing, ticking, loading or clearing. Values reach the database through free functions such as
 * SaveAccount(); the dialog itself holds no copy of an account beyond its fields.
 */
#include "AccountDlg.h"

#include "RemarkEdit.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "exchange/StatementImport.h"
#include "masterdata/Accounts.h"
#include "vouchers/AdoList.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace wbq::gui {

CAccountDlg::CAccountDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CMaintenanceDlg(context, db, Id, QStringLiteral("Kontenverwaltung"),
                      QStringLiteral("AccountDlg"), parent) {
    setObjectName(QStringLiteral("AccountDlg"));
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("number"));
    // a plain number or an IBAN (letters, digits, blanks between the groups)
    numberOrIban_ =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z ]*")), this);
    number_->setMaxLength(42);
    number_->setValidator(numberOrIban_);
    number_->setToolTip(QStringLiteral("Kontonummer oder IBAN"));
    bankCode_ = new QLineEdit(this);
    bankCode_->setObjectName(QStringLiteral("bankCode"));
    bankCode_->setMaxLength(25);
    bankCode_->setValidator(numberOrIban_); // BLZ or BIC
    bankCode_->setToolTip(QStringLiteral("Bankleitzahl oder BIC; bei einer deutschen IBAN "
                                         "aus der IBAN"));
    cash_ = new QCheckBox(QStringLiteral("Barkasse (ohne Bankverbindung)"), this);
    cash_->setObjectName(QStringLiteral("cash"));
    connect(cash_, &QCheckBox::toggled, this, &CAccountDlg::followNumber);
    // textEdited comes only from typing, not from setText() or clear(). Code that fills the number
    // itself therefore has to call followNumber() afterwards, as loadRow() and clearFields() do.
    connect(number_, &QLineEdit::textEdited, this, &CAccountDlg::followNumber);
    remark_ = makeRemarkEdit(this);
    // what the program counts the balance from, and how far it may go below zero
    opening_ = new QLineEdit(this);
    opening_->setObjectName(QStringLiteral("opening"));
    opening_->setToolTip(QStringLiteral("Kontostand zu Beginn des Tages daneben; leer: der "
                                        "Kontostand ist die Summe aller Belege"));
    openingDay_ = new QLineEdit(this);
    openingDay_->setObjectName(QStringLiteral("openingDay"));
    openingDay_->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    limit_ = new QLineEdit(this);
    limit_->setObjectName(QStringLiteral("limit"));
    limit_->setToolTip(QStringLiteral("Dispositionsrahmen: wie weit das Konto unter 0,00 € gehen "
                                      "darf, bevor die Vorschau warnt"));
    auto* openingRow = new QHBoxLayout;
    openingRow->addWidget(opening_, 1);
    openingRow->addWidget(new QLabel(QStringLiteral("am"), this));
    openingRow->addWidget(openingDay_, 1);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Kontonummer:"), this), 0, 0);
    fields->addWidget(number_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("BLZ:"), this), 1, 0);
    fields->addWidget(bankCode_, 1, 1);
    fields->addWidget(cash_, 2, 1);
    alsoFrom_ = new QLabel(this);
    alsoFrom_->setObjectName(QStringLiteral("alsoFrom"));
    alsoFrom_->setWordWrap(true);
    // Shown by loadRow() only for an account with remembered IBANs; hidden, it takes up no room in
    // the grid.
    alsoFrom_->hide();
    fields->addWidget(alsoFrom_, 4, 1);
    fields->addWidget(new QLabel(QStringLiteral("Bemerkung:"), this), 3, 0, Qt::AlignTop);
    fields->addWidget(remark_, 3, 1);
    auto* openingLabel = new QLabel(QStringLiteral("&Anfangsbestand:"), this);
    openingLabel->setBuddy(opening_);
    fields->addWidget(openingLabel, 5, 0);
    fields->addLayout(openingRow, 5, 1);
    auto* limitLabel = new QLabel(QStringLiteral("&Dispositionsrahmen:"), this);
    limitLabel->setBuddy(limit_);
    fields->addWidget(limitLabel, 6, 0);
    fields->addWidget(limit_, 6, 1);
    buildLayout(fields, {number_, bankCode_, cash_, remark_, opening_, openingDay_, limit_});
}

// Derives the state of the bank code field from the tick and the number. It may run repeatedly, as
// it reads only what the widgets hold at that moment.
void CAccountDlg::followNumber() {
    const bool cash = cash_->isChecked();
    // a cash box is named as the household calls it
    number_->setValidator(cash ? nullptr : numberOrIban_);
    number_->setToolTip(cash ? QStringLiteral("Name der Kasse, z. B. Geldbörse")
                             : QStringLiteral("Kontonummer oder IBAN"));
    const QString fromIban = cash ? QString() : BankCodeOfGermanIban(number_->text());
    // The order matters: a cash box wins over an IBAN, and an IBAN over what was typed. The last
    // case clears the cash marker left behind when the tick is removed, so that it is not taken
    // for a bank code; a code typed by hand matches no case and stays.
    if (cash)
        bankCode_->setText(CashBankCode());
    else if (!fromIban.isEmpty())
        bankCode_->setText(fromIban);
    else if (IsCashAccount(bankCode_->text()))
        bankCode_->clear();
    // Locked while its content is derived, since typed text would be overwritten at the next
    // change; open for typing otherwise.
    bankCode_->setReadOnly(cash || !fromIban.isEmpty());
}

// Only a negative result counts as failure; an empty list is a success.
bool CAccountDlg::fillList() {
    return list_->Fill(db_, AccountListQuery(), -1, 3) >= 0;
}

void CAccountDlg::loadRow(QTreeWidgetItem* item) {
    // Number and bank code are set first, because followNumber() reads both, and ticking the box
    // may already trigger it.
    number_->setText(item->text(0));
    bankCode_->setText(item->text(1));
    cash_->setChecked(IsCashAccount(item->text(1)));
    // Called directly because toggled is emitted only when the tick changes: going from one bank
    // account to another would otherwise leave the lock of the bank code as the previous row had
    // it.
    followNumber();
    QStringList ibans;
    try {
        ibans = RememberedIbans(db_, CAdoList::itemId(item));
    } catch (const DbError&) {
        // only a note: the account's fields are shown without it
    }
    alsoFrom_->setText(
        QStringLiteral("Kontoauszüge auch von: %1").arg(ibans.join(QStringLiteral(", "))));
    // Without remembered IBANs the label text would end after the colon, so the whole label is
    // hidden.
    alsoFrom_->setVisible(!ibans.isEmpty());
    remark_->setPlainText(item->text(2));
    AccountStart start;
    try {
        start = LoadAccountStart(db_, CAdoList::itemId(item));
    } catch (const DbError&) {
        // shown without them
    }
    // typed back as read: an ASCII minus
    const auto amountText = [](qint64 cents) {
        return GermanCentsText(cents).replace(QChar(0x2212), QLatin1Char('-'));
    };
    // The day decides about both fields: without one, no opening amount is shown either, whatever
    // openingCents holds.
    opening_->setText(start.openingDay ? amountText(start.openingCents) : QString());
    openingDay_->setText(start.openingDay ? start.openingDay->toString(QStringLiteral("dd.MM.yyyy"))
                                          : QString());
    // Independent of the opening day. A stored limit of 0 is still shown as an amount; the field
    // is empty only when no limit is stored.
    limit_->setText(start.limitCents ? amountText(*start.limitCents) : QString());
}

void CAccountDlg::clearFields() {
    number_->clear();
    bankCode_->clear();
    cash_->setChecked(false);
    // Unticking an already unticked box emits nothing, and clear() does not count as typing.
    // Without this call a bank code locked by the previous account's IBAN would stay locked for
    // the new entry.
    followNumber();
    remark_->clear();
    opening_->clear();
    openingDay_->clear();
    limit_->clear();
}

// Amounts and day are handed over as typed, with no conversion here. Today's date comes from the
// application's clock rather than from the system directly, so the same clock governs the whole
// program.
SaveResult CAccountDlg::saveFields(qint64 editId) {
    return SaveAccount(db_, {editId, number_->text(), bankCode_->text(), remark_->toPlainText(),
                             cash_->isChecked(),
                             AccountStartInput{opening_->text(), openingDay_->text(),
                                               limit_->text(), context().app.clock().today()}});
}

// Maps a field number to the widget that holds it. Numbers not listed fall back to the account
// number, so the result is never null; a new input field needs its own case here.
QWidget* CAccountDlg::fieldWidget(int field) const {
    switch (field) {
    case AccountBankCode:
        return bankCode_;
    case AccountOpening:
        return opening_;
    case AccountOpeningDay:
        return openingDay_;
    case AccountLimit:
        return limit_;
    default:
        return number_;
    }
}

std::optional<Refusal> CAccountDlg::checkDelete(qint64 id) {
    return CheckAccountDeletable(db_, id);
}

// Does no check of its own, as checkDelete() is a separate step. A DbError is not caught here,
// unlike in loadRow(), and passes to the caller.
void CAccountDlg::deleteRow(qint64 id) {
    DeleteAccount(db_, id);
}

} // namespace wbq::gui
