/*
 * Stores end-of-day balances from imported statements in BANKBAL, reads them back, and works out
 * which accounts can be offered a statement's opening as their starting balance. OpeningDayOf
 * settles the day of an opening for both storing and offering. The structures hold cents and the
 * table holds amounts, converted on the way in and out. An account with a stored balance gets no
 * offer, so storing an import's balances before asking for its offers would suppress them.
 */
#include "BankBalances.h"

#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/Database.h"
#include "data/SqlValues.h"
#include "exchange/StatementImport.h"
#include "masterdata/AccountStart.h"

#include <QHash>

namespace wbq {

void KeepBankBalances(Database& db, const StatementImport& import) {
    if (!HasTable(db, QStringLiteral("BANKBAL")))
        return;
    for (int i = 0; i < import.statements.size(); ++i) {
        const BankStatement& s = import.statements[i];
        const qint64 account = import.accounts.value(i, -1);
        // Statements and accounts are paired by index; a missing account entry reads as -1 and the
        // statement is skipped.
        if (account < 1)
            continue;
        // the opening is the balance at the end of the day before (a closing
        // stated by the bank for that day wins)
        const QDate opened = OpeningDayOf(s);
        // An opening day of April 1 is stored under March 31. A valid day also proves that
        // s.opening is set, since OpeningDayOf returns an invalid date without one.
        if (opened.isValid())
            db.ExecSql(QStringLiteral("INSERT OR IGNORE INTO BANKBAL (ACCOUNT_ID, DAY, BALANCE) "
                                      "VALUES (?, ?, ?)"),
                       {account, QDateTime(opened.addDays(-1), QTime(0, 0)),
                        CentsToAmount(s.opening->cents)});
        if (!s.closing || !s.closing->date.isValid() || s.closing->intermediate)
            continue;
        // An available amount for another day must not be filed under the closing's day, so NULL
        // is stored instead. REPLACE swaps the whole row, so an available amount stored earlier
        // for that day does not survive.
        const bool sameDay = s.available && s.available->date == s.closing->date;
        db.ExecSql(QStringLiteral("INSERT OR REPLACE INTO BANKBAL (ACCOUNT_ID, DAY, BALANCE, "
                                  "AVAILABLE) VALUES (?, ?, ?, ?)"),
                   {account, QDateTime(s.closing->date, QTime(0, 0)),
                    CentsToAmount(s.closing->cents),
                    sameDay ? QVariant(CentsToAmount(s.available->cents)) : QVariant()});
    }
}

namespace {

// Relies on the column order of balanceSql: day, balance, available.
BankBalance balanceOf(const Statement& st) {
    BankBalance b;
    b.day = st.value(0).toDateTime().date();
    b.cents = qint64(st.value(1).toDouble());
    if (!st.value(2).isNull())
        b.availableCents = qint64(st.value(2).toDouble());
    return b;
}

// The iif passes a NULL through, so balanceOf can tell a missing available amount from one of
// zero.
QString balanceSql() {
    return QStringLiteral("SELECT DAY, %1, iif(AVAILABLE IS NULL, NULL, %2) FROM BANKBAL "
                          "WHERE ACCOUNT_ID=? ORDER BY DAY")
        .arg(CentsSql(QStringLiteral("BALANCE")), CentsSql(QStringLiteral("AVAILABLE")));
}

} // namespace

QList<BankBalance> BankBalances(Database& db, qint64 account) {
    QList<BankBalance> out;
    if (!HasTable(db, QStringLiteral("BANKBAL")))
        return out;
    for (Statement st = db.ExecSql(balanceSql(), {account}); !st.eof(); st.moveNext())
        out << balanceOf(st);
    return out;
}

std::optional<BankBalance> LastBankBalance(Database& db, qint64 account) {
    if (!HasTable(db, QStringLiteral("BANKBAL")))
        return std::nullopt;
    // Works only because balanceSql ends in "ORDER BY DAY": the suffix turns that into descending
    // order and keeps the newest row. Text added after that clause would break this query.
    Statement st = db.ExecSql(balanceSql() + QStringLiteral(" DESC LIMIT 1"), {account});
    if (st.eof())
        return std::nullopt;
    return balanceOf(st);
}

// An end-of-day opening normally counts for the next day, so March 31 gives April 1. When an entry
// carries the same date, the statement itself covers that day and the date is kept. A missing or
// intermediate opening gives an invalid date, which callers must test for.
QDate OpeningDayOf(const BankStatement& s) {
    if (!s.opening || s.opening->intermediate)
        return {};
    const QDate day = s.opening->date;
    if (!s.opening->endOfDay)
        return day;
    for (const StatementEntry& e : s.entries)
        if (e.date && *e.date == day)
            return day;
    return day.addDays(1);
}

QString OpeningOffer::question() const {
    return QStringLiteral("Der Kontoauszug beginnt am %1 mit %2. Als Anfangsbestand übernehmen?")
        .arg(day.toString(QStringLiteral("dd.MM.yyyy")), FormatCurrency(CentsToAmount(cents)));
}

QList<OpeningOffer> OpeningOffers(Database& db, const StatementImport& import) {
    QHash<qint64, OpeningOffer> earliest;
    QList<qint64> order;
    for (int i = 0; i < import.statements.size(); ++i) {
        const BankStatement& s = import.statements[i];
        const qint64 account = import.accounts.value(i, -1);
        const QDate day = OpeningDayOf(s);
        if (account < 1 || !day.isValid())
            continue;
        auto it = earliest.find(account);
        // Keeps the earliest opening per account; on equal days the statement met first stays. The
        // separate order list is needed because QHash iterates in no fixed order.
        if (it == earliest.end()) {
            order << account;
            earliest.insert(account, {account, day, s.opening->cents});
        } else if (day < it->day) {
            *it = {account, day, s.opening->cents};
        }
    }
    QList<OpeningOffer> out;
    for (const qint64 account : order)
        if (!LoadAccountStart(db, account).hasOpening() && !LastBankBalance(db, account))
            out << earliest.value(account);
    return out;
}

} // namespace wbq
