#pragma once

#include "data/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wbq {

class Clock;

// The expenses per kind among the vouchers of a list's statement, for the
// pie (largest first) and bar charts (smallest first).
struct KindAmount {
    QString kind;
    double amount = 0; // positive
};
QList<KindAmount> LoadKindExpenses(Database& db, const SqlQuery& statement, bool largestFirst);

// The expenses of every group over 13 months ("Verlaufsgrafik"), in whole
// currency units (cents dropped); nullopt where a group has none.
struct GroupTrend {
    QString title;       // "Verlauf Beleggruppen [yyyy.MM - yyyy.MM]"
    QStringList months;  // 13 labels "yyyy.MM"
    QStringList groups;  // by ID
    QList<QList<std::optional<double>>> values; // per group, per month
};
GroupTrend LoadGroupTrend(Database& db, const Clock& clock);

} // namespace wbq
