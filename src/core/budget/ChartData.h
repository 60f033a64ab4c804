#pragma once

#include "data/Database.h"
#include "navigation/VoucherQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wbq {

class Clock;

// The expenses per kind among the vouchers of a list (narrowed to one
// account when accountId > 0), for the pie (largest first) and bar charts
// (smallest first). A kind's, group's or period's vouchers of every account
// come from the month totals, any other list from a pass over its vouchers.
struct KindAmount {
    QString kind;
    double amount = 0; // positive
};
QList<KindAmount> LoadKindExpenses(Database& db, const VoucherQuery& query, qint64 accountId,
                                   bool largestFirst);

// The expenses of every group over 13 months ("Verlaufsgrafik"), in whole
// currency units (cents dropped); nullopt where a group has none.
struct GroupTrend {
    QString title;                              // "Verlauf Beleggruppen [yyyy.MM - yyyy.MM]"
    QStringList months;                         // 13 labels "yyyy.MM"
    QStringList groups;                         // by ID
    QList<QList<std::optional<double>>> values; // per group, per month
};
GroupTrend LoadGroupTrend(Database& db, const Clock& clock);

} // namespace wbq
