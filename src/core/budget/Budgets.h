#pragma once

#include "data/Database.h"
#include "masterdata/Refusal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace wbq {

// The fields of one budget as the budget dialog holds them.
struct BudgetInput {
    qint64 id = -1; // -1: a new budget
    qint64 groupId = -1;
    QString code; // "Kurzzeichen", 1 to 5 characters
    QDate from;
    QDate to;
    QString amountText; // the amount for the whole period
};

// The fields a refusal points at.
enum BudgetField { BudgetCode = 0, BudgetGroup = 1, BudgetAmount = 2 };

inline constexpr int BudgetCodeLength = 5;
inline constexpr int BudgetMaxDays = 366;

// The checks of "Speichern" in their order, before the database is asked.
std::optional<Refusal> CheckBudget(const BudgetInput& input);
// Checks, refuses a period that overlaps another budget of the group, and
// writes the budget. Throws DbError.
SaveResult SaveBudget(Database& db, const BudgetInput& input);
// "Kopieren (Jahr+1)": the same budget one year later (29 February becomes
// 28 February); refused when the copy would overlap a budget of the group.
SaveResult CopyBudgetNextYear(Database& db, qint64 id);
void DeleteBudget(Database& db, qint64 id);
// The budget as stored; nullopt when there is none.
std::optional<BudgetInput> LoadBudget(Database& db, qint64 id);

// The dialog's list: Kurz, Gruppe, von, bis, Budget, ID.
SqlQuery BudgetListQuery();
// The groups for the group combo box: ID, GNAME.
SqlQuery BudgetGroupQuery();

} // namespace wbq
