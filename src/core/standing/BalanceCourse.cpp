/*
 * Builds the points of a balance chart: past balances from ProgramBalancesAt and future ones from
 * ForecastAccount, for one account or summed over all. Past days are the same for every account
 * and can be added up directly. Forecast days differ between accounts, so they are first turned
 * into changes per day and then run up from the common start.
 */
#include "BalanceCourse.h"

#include "Forecast.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/Database.h"
#include "reconcile/Reconciliation.h"

#include <QMap>

namespace wbq {

QString BalanceCourse::caption() const {
    QString text = title;
    if (firstBelow)
        text += QStringLiteral(" – unterschreitet am %1 voraussichtlich %2")
                    .arg(firstBelow->toString(QStringLiteral("dd.MM.yyyy")),
                         FormatCurrency(CentsToAmount(thresholdCents)));
    return text + QStringLiteral(" (gestrichelt: aus den Daueraufträgen)");
}

BalanceCourse LoadBalanceCourse(Database& db, qint64 account, const QDate& today, int monthsBack,
                                int monthsAhead) {
    BalanceCourse course;
    course.until = today.addMonths(monthsAhead);
    QList<qint64> accounts;
    if (account > 0) {
        accounts << account;
        course.title =
            QStringLiteral("Kontostand %1 mit Vorschau")
                .arg(VariantToString(
                    db.ExecSql(QStringLiteral("SELECT KTNR FROM ACCOUNTS WHERE ID=?"), {account})
                        .value(0)));
    } else {
        for (Statement st = db.ExecSql(QStringLiteral("SELECT ID FROM ACCOUNTS ORDER BY ID"));
             !st.eof(); st.moveNext())
            accounts << st.value(0).toLongLong();
        course.title = QStringLiteral("Kontostand aller Konten mit Vorschau");
    }
    // the end of each past month, then today
    QList<QDate> days;
    // For 15 March 2025 and 12 months back this gives 31 March 2024 to 28 February 2025, then
    // today: ascending, as ProgramBalancesAt needs it.
    const QDate thisMonth(today.year(), today.month(), 1);
    for (int m = monthsBack; m >= 1; --m)
        days << thisMonth.addMonths(-m + 1).addDays(-1);
    days << today;
    // An entry stays empty until some account has a balance for that day, so a day before every
    // opening day gets no point instead of a zero.
    QList<std::optional<qint64>> past(days.size());
    // the forecast's days of every account, each account's balance carried
    // to the days of the others
    QMap<QDate, qint64> ahead; // day -> the change of the sum
    qint64 start = 0;
    for (const qint64 a : accounts) {
        const QList<std::optional<qint64>> balances = ProgramBalancesAt(db, a, days);
        for (qsizetype i = 0; i < days.size(); ++i)
            if (const auto b = balances.value(i))
                past[i] = past[i].value_or(0) + *b;
        const AccountForecast f = ForecastAccount(db, a, today, monthsAhead);
        start += f.startCents;
        // The limits add up as the balances do, so with several accounts the sum can stay above
        // the threshold while one account falls below its own.
        course.thresholdCents += f.thresholdCents;
        qint64 before = f.startCents;
        for (const ForecastDay& d : f.days) {
            // Balances become changes: an account going from 100 to 80 to 70 enters -20 and -10.
            // If another gains 50 on the first of these days, that day holds +30.
            ahead[d.day] += d.balanceCents - before;
            before = d.balanceCents;
        }
    }
    for (qsizetype i = 0; i < days.size(); ++i)
        if (past[i])
            course.past << BalancePoint{days[i], *past[i]};
    qint64 balance = start;
    course.ahead << BalancePoint{today, start};
    if (balance < course.thresholdCents)
        course.firstBelow = today;
    // QMap runs in date order, which the running balance and the search for the first day below
    // depend on.
    for (auto it = ahead.cbegin(); it != ahead.cend(); ++it) {
        balance += it.value();
        // Today already has its point, so its changes replace that value and the day does not
        // appear twice.
        if (it.key() == today)
            course.ahead.last().cents = balance; // today's overdue orders
        else
            course.ahead << BalancePoint{it.key(), balance};
        // A balance exactly at the threshold does not count as below.
        if (!course.firstBelow && balance < course.thresholdCents)
            course.firstBelow = it.key();
    }
    return course;
}

} // namespace wbq
