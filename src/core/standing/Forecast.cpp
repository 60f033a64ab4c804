/*
 * Projects an account's balance forward from the end of today. ForecastAccount collects the coming
 * executions of active standing orders and the vouchers already dated ahead into one map by day,
 * then runs through it in date order to get a balance for each day with a change. ForecastWarnings
 * does this for the accounts that have active orders and words a message where the threshold is
 * undercut soon. Nothing is written to the database.
 */
#include "Forecast.h"

#include "Schedule.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/Database.h"
#include "masterdata/AccountStart.h"
#include "reconcile/Reconciliation.h"

#include <QMap>
#include <cmath>

namespace wbq {

namespace {

// The net effect of one day; 'orders' stays empty when only vouchers change it.
struct Change {
    qint64 cents = 0;
    QStringList orders;
};

// The executions of the account's active orders up to 'last', overdue ones on today.
void addOrders(Database& db, qint64 account, const QDate& today, const QDate& last,
               QMap<QDate, Change>& changes) {
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT CNAME, INCOME, AMOUNT, SEQUENZE, CDAY, CMONTH, NEXT_EXEC FROM "
                            "CRON WHERE ACCOUNT_ID=? AND ACTIVE<>0 ORDER BY CNAME COLLATE GERMAN"),
             {account});
         !st.eof(); st.moveNext()) {
        const int sequence = st.value(3).toInt();
        const int day = st.value(4).toInt();
        const int month = st.value(5).toInt();
        QDate d = st.value(6).toDateTime().date();
        const double amount = st.value(2).toDouble();
        // The range checks come before CheckSchedule, which then ties the month to the sequence:
        // month 5 passes here but is refused for a quarterly order.
        if (!d.isValid() || sequence < 0 || sequence > 3 || day < 1 || day > 31 || month < 1 ||
            month > 12 || CheckSchedule(sequence, day, month) || !std::isfinite(amount))
            continue; // a broken order is skipped when posted, too
        const qint64 cents = std::llabs(AmountToCents(amount));
        const qint64 signedCents = st.value(1).toInt() == 1 ? cents : -cents;
        const QString name = VariantToString(st.value(0));
        // Every missed execution counts, not just one: a monthly order due on 05.01. with today
        // 20.03. lands three times on 20.03., then goes on from 05.04. The guard bounds the loop
        // at 1000 executions.
        for (int guard = 0; d.isValid() && d <= last && guard < 1000; ++guard) {
            Change& c = changes[std::max(d, today)];
            c.cents += signedCents;
            c.orders << name;
            d = CronNextExecution(d, sequence, day, month);
        }
    }
}

} // namespace

AccountForecast ForecastAccount(Database& db, qint64 account, const QDate& today, int months) {
    AccountForecast f;
    const AccountStart start = LoadAccountStart(db, account);
    f.thresholdCents = -start.limitCents.value_or(0);
    // When today lies before the opening day there is no program balance yet, so the opening
    // balance serves as the start.
    f.startCents = ProgramBalancesAt(db, account, {today}).value(0).value_or(start.openingCents);
    const QDate last = today.addMonths(months);
    QMap<QDate, Change> changes;
    addOrders(db, account, today, last, changes);
    // vouchers already booked for the days ahead
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT BUDAT, iif(INCOME=1, %1, -%1) FROM VOUCHER INDEXED BY "
                            "VOUCHER_ACCOUNT_ID WHERE ACCOUNT_ID=? AND INCOME IN (0, 1) AND "
                            "BUDAT>=? AND BUDAT<?")
                 .arg(CentsSql(QStringLiteral("AMOUNT"))),
             {account, DayEndKey(today), DayEndKey(last)});
         !st.eof(); st.moveNext())
        changes[st.value(0).toDateTime().date()].cents += qint64(st.value(1).toDouble());
    qint64 balance = f.startCents;
    // today's overdue orders change the balance already reached today
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        balance += it->cents;
        f.days << ForecastDay{it.key(), balance, it->orders};
        // Strictly below: with an overdraft limit of 500,00 the threshold is -50000 cents, and a
        // balance of exactly -500,00 does not count.
        if (!f.firstBelow && balance < f.thresholdCents)
            f.firstBelow = it.key();
    }
    if (!f.firstBelow && f.startCents < f.thresholdCents)
        f.firstBelow = today;
    return f;
}

QStringList ForecastWarnings(Database& db, const QDate& today, int days) {
    QStringList out;
    QList<QPair<qint64, QString>> accounts;
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT ID, KTNR FROM ACCOUNTS WHERE ID IN (SELECT ACCOUNT_ID FROM "
                            "CRON WHERE ACTIVE<>0) ORDER BY KTNR"));
         !st.eof(); st.moveNext())
        accounts << qMakePair(st.value(0).toLongLong(), VariantToString(st.value(1)));
    for (const auto& [id, number] : accounts) {
        // Two months are enough for the default 30 days; a fall beyond them is not found however
        // large 'days' is.
        const AccountForecast f = ForecastAccount(db, id, today, 2);
        if (f.firstBelow && *f.firstBelow <= today.addDays(days))
            out << QStringLiteral("Konto %1 unterschreitet am %2 voraussichtlich %3")
                       .arg(number, f.firstBelow->toString(QStringLiteral("dd.MM.yyyy")),
                            FormatCurrency(CentsToAmount(f.thresholdCents)));
    }
    return out;
}

} // namespace wbq
