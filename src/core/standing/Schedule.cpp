/*
 * Does the calendar arithmetic of standing orders: it checks a schedule and finds its first and
 * next execution. The month of an order is its place within the period, so a quarterly order with
 * month 2 falls in February, May, August and November. Both execution functions pick a year and
 * month and leave the day to CronDate by way of at(), which also carries months past December into
 * the next year.
 */
#include "Schedule.h"

namespace wbq {

namespace {

// year and month (1..12) from a month count that may run past December
QDate monthStart(int year, int month) {
    // Month 13 of 2025 becomes January 2026.
    while (month > 12) {
        month -= 12;
        ++year;
    }
    return {year, month, 1};
}

QDate at(int year, int month, int day, int sequence) {
    const QDate start = monthStart(year, month);
    return CronDate(start.year(), start.month(), day, sequence);
}

} // namespace

int CronMonthLimit(int sequence) {
    switch (sequence) {
    case CronMonthly:
        // A monthly order has no choice of month, so only 1 is valid and the date functions ignore
        // it.
        return 1;
    case CronQuarterly:
        return 3;
    case CronHalfYearly:
        return 6;
    case CronYearly:
        return 12;
    default:
        return 0;
    }
}

std::optional<QString> CheckSchedule(int sequence, int day, int month) {
    if (CronMonthLimit(sequence) == 0)
        return QStringLiteral("Sequenz ungültig !!!");
    if (day < 1 || day > 31)
        return QStringLiteral("Tag der Sequenz ungültig !!!");
    if (month < 1 || month > CronMonthLimit(sequence))
        return QStringLiteral("Monat der Sequenz ungültig !!!");
    return std::nullopt;
}

QDate CronDate(int year, int month, int day, int sequence) {
    const QDate first(year, month, 1);
    // This holds in leap years too: day 30 in February 2028 gives the 28th for a monthly order,
    // but the 29th for a yearly one through the line below.
    if (month == 2 && day > 28 && (sequence == CronMonthly || sequence == CronQuarterly))
        day = 28;
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

QDate CronFirstExecution(const QDateTime& now, int sequence, int day, int month) {
    const QDate today = now.date();
    const int y = today.year(), m = today.month();
    switch (sequence) {
    case CronMonthly: {
        const QDate candidate = at(y, m, day, sequence);
        // An execution falling on today is not taken; the order then starts a period later.
        return candidate > today ? candidate : at(y, m + 1, day, sequence);
    }
    case CronQuarterly: {
        // Quarter 1 to 4. On 20.05.2025 with day 15 and month 2, q is 2 and the candidate 15.05.
        // has passed, so the result is 15.08.2025.
        const int q = (m - 1) / 3 + 1;
        const QDate candidate = at(y, (q - 1) * 3 + month, day, sequence);
        if (candidate > today)
            return candidate;
        return q == 4 ? at(y + 1, month, day, sequence) : at(y, q * 3 + month, day, sequence);
    }
    case CronHalfYearly: {
        const bool firstHalf = m <= 6;
        const QDate candidate = at(y, firstHalf ? month : month + 6, day, sequence);
        if (candidate > today)
            return candidate;
        return firstHalf ? at(y, month + 6, day, sequence) : at(y + 1, month, day, sequence);
    }
    case CronYearly: {
        const QDate candidate = at(y, month, day, sequence);
        return candidate > today ? candidate : at(y + 1, month, day, sequence);
    }
    default:
        return {};
    }
}

// The day is built anew from 'day', not from 'date', so a monthly order for the 31st returns from
// 28.02. to 31.03. instead of staying on the 28th.
QDate CronNextExecution(const QDate& date, int sequence, int day, int month) {
    const int y = date.year(), m = date.month();
    switch (sequence) {
    case CronMonthly:
        return at(y, m + 1, day, sequence);
    case CronQuarterly: {
        const int q = (m - 1) / 3 + 1;
        return q == 4 ? at(y + 1, month, day, sequence) : at(y, q * 3 + month, day, sequence);
    }
    case CronHalfYearly:
        return m <= 6 ? at(y, month + 6, day, sequence) : at(y + 1, month, day, sequence);
    case CronYearly:
        return at(y + 1, month, day, sequence);
    default:
        return {};
    }
}

} // namespace wbq
