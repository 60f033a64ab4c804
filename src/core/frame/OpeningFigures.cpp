#include "OpeningFigures.h"

#include "Balance.h"
#include "budget/BudgetStatus.h"
#include "budget/History.h"
#include "data/Database.h"

namespace wbq {

void PrepareOpeningFigures(Database& db, const Clock& clock) {
    // the totals go over every voucher: their pages need not stay
    MappedReading mapped(db);
    AllVoucherTotals(db);
    LoadBudgetBars(db);
    LoadHistory(db, clock, -1, StoredHistoryOptions());
}

} // namespace wbq
