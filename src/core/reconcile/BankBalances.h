#pragma once

#include <QDate>
#include <QList>
#include <optional>

namespace wbq {

class Database;
struct BankStatement;
struct StatementImport;

// A balance the bank stated for an account at the end of a day.
struct BankBalance {
    QDate day;
    qint64 cents = 0;                     // booked (CAMT CLBD, MT940 ":62F:"/":62M:")
    std::optional<qint64> availableCents; // available where the bank gives it (CLAV, ":64:")
};

// Keeps the closing balance of every statement of the run whose account is
// known, one per account and day (a later statement of the day replaces an
// earlier), also when all its rows were there already; its opening balance
// as the balance of the day before where no closing is kept for that day. Within the caller's
// transaction and step. Throws DbError.
void KeepBankBalances(Database& db, const StatementImport& import);

// The account's balances by day, oldest first. Throws DbError.
QList<BankBalance> BankBalances(Database& db, qint64 account);
std::optional<BankBalance> LastBankBalance(Database& db, qint64 account);

// The day a statement's opening balance is the balance at the start of: a
// balance the bank dates to the end of a day (MT940 ":60F:", CAMT "PRCD")
// opens the next day, unless the statement books on that day itself;
// invalid for none or a page's balance within a day (MT940 ":60M:").
QDate OpeningDayOf(const BankStatement& statement);

// What the first import of an account offers as its opening balance: for
// each account of the run that has neither an opening balance nor a balance
// of the bank yet, the earliest opening of its statements.
struct OpeningOffer {
    qint64 account = 0;
    QDate day;
    qint64 cents = 0;
    QString
    question() const; // "Der Kontoauszug beginnt am … mit … €. Als Anfangsbestand übernehmen?"
};
QList<OpeningOffer> OpeningOffers(Database& db, const StatementImport& import);

} // namespace wbq
