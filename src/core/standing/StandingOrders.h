#pragma once

#include "data/Database.h"
#include "masterdata/Refusal.h"

#include <QDate>
#include <functional>

namespace wbq {

class Clock;

struct StandingOrderInput {
    qint64 id = -1; // -1 for a new order
    QString name;   // at most 50 characters
    int income = -1;
    qint64 kindId = -1;
    qint64 accountId = -1;
    QString amountText;
    int sequence = 0;
    int day = 1;
    int month = 1;
    bool active = true;
};

enum StandingOrderField {
    OrderName = 0,
    OrderKind = 1,
    OrderAccount = 2,
    OrderAmount = 3,
    OrderDay = 4,
    OrderMonth = 5,
};

// Checks and stores a standing order. An active order (and every new one)
// starts its schedule from today; an inactive one keeps its next date.
// Throws DbError.
SaveResult SaveStandingOrder(Database& db, const Clock& clock, const StandingOrderInput& input);

// The stored order for editing; nullopt when there is none. Throws DbError.
std::optional<StandingOrderInput> LoadStandingOrder(Database& db, qint64 id);
void DeleteStandingOrder(Database& db, qint64 id);

struct DueOrder {
    qint64 id = 0;
    QString name;
    int income = 0;
    double amount = 0;
    QDate nextExecution;
};

// The active orders whose next date is today or earlier, by name.
QList<DueOrder> DueStandingOrders(Database& db, const QDate& today);

struct PostResult {
    std::optional<Refusal> refusal; // the order was skipped (its schedule is broken)
    int vouchers = 0;
    QDate nextExecution;
};

// Posts one voucher per due date of the order (post) or moves its date on by
// one period without a voucher, in one transaction. A voucher of the same
// kind, day and amount asks 'confirmDuplicate' first; No skips that date,
// which still counts as done. An order whose sequence, day or month is out
// of range is refused and left as it is. Throws DbError after rolling back.
PostResult PostStandingOrder(Database& db, const Clock& clock, qint64 id, bool post,
                             const std::function<bool(const QString& question)>& confirmDuplicate);

// Name, Betrag, nächster Termin, image (INCOME, +2 when inactive), ID.
SqlQuery StandingOrderListQuery();

} // namespace wbq
