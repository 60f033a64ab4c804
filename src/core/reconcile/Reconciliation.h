#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace wbq {

class Database;

// The program's balance of an account at the end of each day of 'days'
// (ascending): its opening balance and its vouchers from the opening day on,
// or without one every voucher up to the day; nullopt for a day before the
// opening day. Read in one pass over the account's date index. Throws DbError.
QList<std::optional<qint64>> ProgramBalancesAt(Database& db, qint64 account,
                                               const QList<QDate>& days);

// The account's balance over all its vouchers (with the opening balance
// when it has one), in cents. Throws DbError.
qint64 AccountBalanceCents(Database& db, qint64 account);

// One day the bank reported a balance for, beside the program's.
struct ReconcileDay {
    QDate day;
    qint64 bankCents = 0;
    std::optional<qint64> programCents; // nullopt: before the opening day
    bool agrees() const { return !programCents || *programCents == bankCents; }
    qint64 differenceCents() const { return programCents ? *programCents - bankCents : 0; }
};

struct Reconciliation {
    QList<ReconcileDay> days; // oldest first
    int firstDifference = -1; // the first day on which the two part
};

// Every day the bank reported for the account beside the program's balance.
// Throws DbError.
Reconciliation Reconcile(Database& db, qint64 account);

// The bank's last balance beside the program's of that day, for the message
// bar: "laut Bank am 10.03.2025: 1.234,56 € – im Programm: 1.234,56 €"
// (with the difference when they part); nullopt when the bank reported none.
struct BankComparison {
    ReconcileDay day;
    QString text() const;
};
std::optional<BankComparison> CompareWithBank(Database& db, qint64 account);

// A voucher of the account on a day the bank already reported that no
// statement booked or matched (from the first day the bank stated a balance
// for to the last). Throws DbError.
QList<qint64> UnconfirmedVouchers(Database& db, qint64 account);
// The same as a condition on a voucher row named 'row' (its ID, ACCOUNT_ID
// and BUDAT), for every account the bank reported on; the file must have
// the tables of the bank's balances and references.
QString UnconfirmedCondition(const QString& row);

} // namespace wbq
