#pragma once

#include "data/Database.h"

#include <QList>
#include <QString>
#include <optional>

namespace wbq {

class Clock;

// The history pane's view options (settings ProcessMode, ProcessDiff,
// ProcessCurYear).
struct HistoryOptions {
    bool cumulative = true;   // running totals ("Kumuliert"); else per month ("Verteilt")
    bool currentYear = false; // January of this year to January of the next
};

struct HistoryMonth {
    QString label; // "yyyy.MM"
    std::optional<double> a; // expenses (of the budget's group)
    std::optional<double> b; // income, or the budget
    // B − A where both have a value
    std::optional<double> difference() const {
        if (!a || !b)
            return std::nullopt;
        return *b - *a;
    }
};

struct History {
    QString title; // "Verlauf Gesamtbilanz" or "Verlauf Bilanz '<SC>'"
    QList<HistoryMonth> months; // always 13
};

inline constexpr int HistoryMonths = 13;

// The 13 months of the history pane, overall (budgetId -1) or of one
// budget: expenses against income, or the group's expenses against the
// budget spread over the months of its period. A month without vouchers
// carries the running totals once they have begun; months after the last
// vouchers stay empty. Throws DbError; an unknown budget gives the overall
// history.
History LoadHistory(Database& db, const Clock& clock, qint64 budgetId, const HistoryOptions& options);

// The view options as the user left them (settings ProcessMode, ProcessCurYear).
HistoryOptions StoredHistoryOptions();

// The first of the 13 months: January of this year, or a year back.
QDate HistoryStart(const Clock& clock, bool currentYear);

} // namespace wbq
