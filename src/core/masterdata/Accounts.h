#pragma once

#include "AccountStart.h"
#include "Refusal.h"
#include "data/Database.h"

namespace wbq {

struct AccountInput {
    qint64 id = -1; // -1 for a new account
    QString number;
    QString bankCode;
    QString remark;
    bool cash = false; // a cash box: a name for its number, no bank
    // the opening balance and overdraft limit as typed; nullopt leaves them
    std::optional<AccountStartInput> start;
};

// The bank code of a cash box ("Barkasse"), kept in the bank code's place.
QString CashBankCode();
bool IsCashAccount(const QString& bankCode);
// The bank code within a German IBAN (its digits 5 to 12); empty for any
// other number.
QString BankCodeOfGermanIban(const QString& number);

enum AccountField { AccountNumber = 0, AccountBankCode = 1 };

// Checks and stores an account: number and bank code are required (a German
// IBAN brings its own bank code; a cash box needs none and may be named as
// the household calls it), the number is unique whatever its case. Throws
// DbError.
SaveResult SaveAccount(Database& db, const AccountInput& input);

// An account still named by vouchers, standing orders or import settings
// cannot be deleted (its later vouchers would vanish from every list).
std::optional<Refusal> CheckAccountDeletable(Database& db, qint64 id);
// Deletes the account after CheckAccountDeletable. Throws DbError.
std::optional<Refusal> DeleteAccount(Database& db, qint64 id);

// The account of a number as typed (an IBAN with or without its spaces, any
// case); -1 when there is none. Throws DbError.
qint64 FindAccount(Database& db, const QString& number);

// The accounts for the accounts list: KontoNr, BLZ, Bemerkung, ID.
SqlQuery AccountListQuery();
// ID and "KTNR / BLZ" for the drop-downs of moving vouchers.
SqlQuery AccountChoiceQuery();
// ID and "KTNR (BLZ)" as the account selector and the voucher entry show them.
SqlQuery AccountLabelQuery();
// KontoNr, BLZ, Bemerkung, ID for the account picker.
SqlQuery AccountPickerQuery();

} // namespace wbq
