#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace wbq {

// How often a standing order is due (CRON.SEQUENZE).
enum CronSequence { CronMonthly = 0, CronQuarterly = 1, CronHalfYearly = 2, CronYearly = 3 };

// The months a sequence's CMONTH may name: 1, 3, 6 or 12; 0 for an unknown sequence.
int CronMonthLimit(int sequence);

// Whether SEQUENZE, CDAY and CMONTH form a schedule; the German message when not.
std::optional<QString> CheckSchedule(int sequence, int day, int month);

// The first execution after today: the order's day in this period when it
// is still ahead, else in the next period.
QDate CronFirstExecution(const QDateTime& now, int sequence, int day, int month);
// The execution one period after 'date'.
QDate CronNextExecution(const QDate& date, int sequence, int day, int month);

// The order's day in a month: CDAY, 28 in February for monthly and
// quarterly orders, and the month's last day when CDAY is beyond it.
QDate CronDate(int year, int month, int day, int sequence);

} // namespace wbq
