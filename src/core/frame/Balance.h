#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace wbq {

class Database;

struct Balance {
    double income = 0;
    double expense = 0;
    double balance = 0;
};

// Income and expense over all vouchers in whole cents, without the transfers
// between the household's accounts (neither income nor expense: their two
// halves cancel out in the balance), read from the running totals the file
// keeps (a pass over the vouchers in a file without them). Read once and kept until the file
// changes. Throws DbError.
struct VoucherTotals {
    qint64 incomeCents = 0;
    qint64 expenseCents = 0;
};
VoucherTotals AllVoucherTotals(Database& db);

// Income, expense and their difference over all vouchers (accountId < 1;
// transfers left out) or over the vouchers of one account (its transfers
// included: they move that account's money); an account with an opening
// balance has that balance plus its vouchers from the opening day on.
// Throws DbError.
Balance ComputeBalance(Database& db, int accountId);

// Whether the file keeps the running totals (VOUCHER_TOTALS and
// VOUCHER_MONTHS); a file without them is read by passes over the vouchers.
bool HasRunningTotals(Database& db);

// Checks the running totals against a pass over every voucher and, when
// they disagree or are missing, builds them anew in one transaction.
// Returns true when they were right. Throws DbError.
bool VerifyVoucherTotals(Database& db);

struct AccountChoice {
    int id = 0;
    QString text; // "KTNR (BLZ)"
};

// The accounts for the account selector, ordered by number and bank code.
QList<AccountChoice> AccountChoices(Database& db);

} // namespace wbq
