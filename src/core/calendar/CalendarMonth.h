#pragma once

#include "data/Database.h"

#include <QDate>
#include <QVector>
#include <array>

namespace wbq {

// One amount cell of the calendar; id -1 for an empty cell.
struct CalendarCell {
    qint64 id = -1;
    double amount = 0; // signed: expenses below 0
    QString remark;    // the tooltip
    int symbol = 0;    // the kind's symbol
};

// One calendar week: its ISO week number, its Monday, the voucher rows (the
// k-th voucher of each day, by ascending ID, in row k; seven cells a row)
// and the seven daily sums in cents.
struct CalendarWeek {
    int weekNumber = 0;
    QDate monday;
    QVector<std::array<CalendarCell, 7>> rows;
    std::array<qint64, 7> sums{};
};

// The weeks of the month of 'date': from the week of its 1st to the week of
// its last day (with the neighbouring months' days of those weeks), the
// vouchers of one account (accountId > 0) or of all. One statement for the
// whole range. Throws DbError.
QVector<CalendarWeek> LoadCalendarMonth(Database& db, const QDate& date, qint64 accountId);

// "<" and ">": a day of the previous month (the 1st minus 5 days) and of the
// next one (the 27th plus 10 days).
QDate CalendarPreviousMonth(const QDate& date);
QDate CalendarNextMonth(const QDate& date);

// An amount as the calendar shows it: "%.2lf", empty for exactly 0.
QString CalendarAmountText(double amount);
// " %d." of a day.
QString CalendarDayHeader(const QDate& day);
// "Februar 2021".
QString CalendarTitle(const QDate& date);

} // namespace wbq
