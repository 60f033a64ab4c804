#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace wbq {

class Database;

struct BalancePoint {
    QDate day;
    qint64 cents = 0; // at the end of the day
};

// An account's balance (or the sum of all accounts') over the past months
// and, from today, as its standing orders will take it: the history pane's
// view "Kontostand mit Vorschau".
struct BalanceCourse {
    QString title; // "Kontostand 1234567890 mit Vorschau", "Kontostand aller Konten mit Vorschau"
    QList<BalancePoint> past;  // the end of each past month, then today
    QList<BalancePoint> ahead; // today, then each day the balance changes
    QDate until;               // the last day of the forecast
    qint64 thresholdCents = 0; // zero, or minus the overdraft limit(s)
    std::optional<QDate> firstBelow;
    // The title, the day it falls below its threshold, and how to read the lines.
    QString caption() const;
};

// 'account' 0: all accounts together (their transfers cancel out); the
// months before an account's opening day count without it. Throws DbError.
BalanceCourse LoadBalanceCourse(Database& db, qint64 account, const QDate& today,
                                int monthsBack = 12, int monthsAhead = 12);

} // namespace wbq
