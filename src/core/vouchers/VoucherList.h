#pragma once

#include "data/Database.h"
#include "navigation/VoucherQuery.h"
#include "vouchers/VoucherIds.h"

#include <QDateTime>
#include <QVector>

#include <memory>
#include <vector>

namespace wbq {

// One row of the voucher list.
struct VoucherRow {
    qint64 id = 0;
    int income = 0;
    QDateTime bookingDate; // the stored wall-clock time (in UTC when read from a list)
    qint64 kindId = 0;
    QString kindText; // name, " (groups)" when asked for, "*" for a special amount
    int symbol = 0;
    double amount = 0; // signed: expenses negative
    QString account;
    QString remark;
    bool newest = false;
    bool confirmed = false; // a bank statement booked or matched it
};

} // namespace wbq

Q_DECLARE_TYPEINFO(wbq::VoucherRow, Q_RELOCATABLE_TYPE);

namespace wbq {

struct VoucherListResult {
    QVector<VoucherRow> rows;
    double sum = 0; // in whole cents
    qint64 newestId = -1;
};

// Runs a list query (over SEL_VOUCHER01) and builds its rows. With
// showGroups, a kind's group names follow its name; they are read once per
// fill, not once per row. The newest voucher is the one with the largest ID
// in the whole file. Throws DbError.
VoucherListResult LoadVoucherRows(Database& db, const SqlQuery& query, bool showGroups);
// The rows of a selection, narrowed to one account when accountId > 0, in
// the order of VoucherQuery::sql(): a selection without a limit is read
// unsorted and sorted here.
VoucherListResult LoadVoucherRows(Database& db, const VoucherQuery& query, qint64 accountId,
                                  bool showGroups);

// The first 'rows' rows of a selection in the order of VoucherQuery::sql(),
// for a list's first screen: a selection of many vouchers is read along the
// date index from the newest (where its conditions are written for that),
// one of few through its own indexes and sorted.
VoucherListResult LoadFirstVoucherRows(Database& db, const VoucherQuery& query, qint64 accountId,
                                       bool showGroups, int rows);

// The rows of a selection read a portion at a time, for a list that shows
// its first rows before the rest is read: read() until it gives true, then
// finish() for every row in the order of VoucherQuery::sql(). The
// connection must stay open while it lives. Throws DbError.
class VoucherRowReader {
public:
    VoucherRowReader(Database& db, const VoucherQuery& query, qint64 accountId, bool showGroups);
    ~VoucherRowReader();
    VoucherRowReader(const VoucherRowReader&) = delete;
    VoucherRowReader& operator=(const VoucherRowReader&) = delete;

    // Reads up to 'rows' more rows; true once every row is read.
    bool read(int rows);
    qsizetype rowsRead() const;
    // Reads what is left and gives every row sorted, the confirmed ones marked.
    VoucherListResult finish();

private:
    struct State;
    std::unique_ptr<State> s_;
};

// A list of very many rows: their IDs in the order of VoucherQuery::sql(),
// with their sum; its rows are read as they are shown.
struct VoucherIdList {
    VoucherIds ids;
    double sum = 0; // in whole cents
    qint64 newestId = -1;
    // Of each row, when a column was asked for: its direction (0, 1), its
    // day (0 for the newest, counting up), its kind's rank by name or its
    // amount in cents; empty when an amount does not fit.
    std::vector<qint32> keys;
};

// The IDs of a selection read a portion at a time, like VoucherRowReader,
// without the texts of the rows. Throws DbError.
class VoucherIdReader {
public:
    VoucherIdReader(Database& db, const VoucherQuery& query, qint64 accountId);
    // The same, keeping each row's key of the direction, the date, the kind
    // or the amount column (VoucherIdList::keys).
    VoucherIdReader(Database& db, const VoucherQuery& query, qint64 accountId, int keyColumn);
    ~VoucherIdReader();
    VoucherIdReader(const VoucherIdReader&) = delete;
    VoucherIdReader& operator=(const VoucherIdReader&) = delete;

    // Reads up to 'rows' more rows; true once every row is read.
    bool read(int rows);
    // Reads what is left and gives every ID in the list's order.
    VoucherIdList finish();

private:
    struct State;
    std::unique_ptr<State> s_;
};

// The rows of these vouchers in the order given (one that is gone is left
// out), the confirmed ones marked. Throws DbError.
VoucherListResult LoadVoucherRowsById(Database& db, const qint64* ids, qsizetype count,
                                      bool showGroups);

// The columns of the voucher list: E/A, Datum, Belegart, Betrag, Bank,
// Beleg, Konto, Bemerkung.
struct VoucherListColumns {
    enum Column {
        Direction,
        Date,
        Kind,
        Amount,
        Confirmed,
        Documents,
        Account,
        Remark,
        ColumnCount
    };
};
// Whether every voucher has its kind and its account, as the running totals
// tell: the view's joins then leave no voucher out, and what the totals say
// of a selection is what the view would give.
bool EveryVoucherHasKindAndAccount(Database& db);

// The IDs of a selection sorted by one column (then in the list's order),
// as SQLite sorts them: a list too long to be sorted in memory. Throws DbError.
VoucherIds SortedVoucherIds(Database& db, const VoucherQuery& query, qint64 accountId,
                            VoucherListColumns::Column column, bool ascending);

// Deletes the vouchers and, with them, the other half of every account
// transfer among them (same time stamp and amount, the opposite transfer
// kind), in one transaction. Throws DbError.
void DeleteVouchers(Database& db, const QList<qint64>& ids);

} // namespace wbq
