#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace wbq {

class Database;

// A day on which the account's balance changes ahead: by the standing
// orders due that day (an order overdue today counts today) and vouchers
// already booked for it.
struct ForecastDay {
    QDate day;
    qint64 balanceCents = 0; // at the end of the day
    QStringList orders;      // the standing orders of the day, by name
};

struct AccountForecast {
    qint64 startCents = 0; // the balance at the end of today
    QList<ForecastDay> days;
    qint64 thresholdCents = 0;       // zero, or minus the overdraft limit
    std::optional<QDate> firstBelow; // the first day below the threshold
};

// The account's balance from today for 'months' months, from its active
// standing orders on the program's schedule and its vouchers dated ahead.
// Throws DbError.
AccountForecast ForecastAccount(Database& db, qint64 account, const QDate& today, int months = 12);

// For every account whose balance falls below zero (or its overdraft limit)
// within the next 'days' days: "Konto 1234567890 unterschreitet am
// 27.01.2027 voraussichtlich 0,00 €". Throws DbError.
QStringList ForecastWarnings(Database& db, const QDate& today, int days = 30);

} // namespace wbq
