#pragma once

#include "data/Database.h"
#include "navigation/VoucherQuery.h"

#include <QDateTime>
#include <QVector>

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

// Deletes the vouchers and, with them, the other half of every account
// transfer among them (same time stamp and amount, the opposite transfer
// kind), in one transaction. Throws DbError.
void DeleteVouchers(Database& db, const QList<qint64>& ids);

} // namespace wbq
