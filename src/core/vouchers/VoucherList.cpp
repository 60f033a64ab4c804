#include "VoucherList.h"

#include "data/Amount.h"
#include "data/UndoHistory.h"

#include "data/Conversions.h"
#include "data/DbValues.h"
#include "data/SqlValues.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace wbq {

namespace {

QHash<qint64, QStringList> groupNamesOfKinds(Database& db) {
    QHash<qint64, QStringList> groups;
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT GRP2KIND.KIND_ID, GRP.GNAME FROM GRP2KIND "
                            "INNER JOIN GRP ON GRP.ID=GRP2KIND.GRP_ID ORDER BY GRP2KIND.ID"));
         !st.eof(); st.moveNext())
        groups[st.value(0).toLongLong()] << st.value(1).toString();
    return groups;
}

// Where a row goes in the list's order: BUDAT descending as SQLite compares
// values (NULL, then numbers, then text and blobs byte by byte), the kind's
// place among the names in German order, the ID descending.
struct SortKey {
    int storageClass; // SQLite's: 1 integer, 2 real, 3 text, 4 blob, 5 NULL
    double number;
    qsizetype textAt;
    qsizetype textSize;
    int kindRank;
    qint64 id;
    int row;
};

int classRank(int storageClass) {
    switch (storageClass) {
    case 5:
        return 0;
    case 1:
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 3;
    }
}

// The place of every kind's name in "ORDER BY KNAME COLLATE GERMAN"; kinds
// of the same name share it.
QHash<qint64, int> kindRanks(Database& db) {
    QHash<qint64, int> ranks;
    int rank = -1;
    std::optional<QByteArray> previous;
    for (Statement st =
             db.ExecSql(QStringLiteral("SELECT ID, KNAME FROM KIND ORDER BY KNAME COLLATE GERMAN"));
         !st.eof(); st.moveNext()) {
        const QByteArray name = st.isNull(1) ? QByteArray() : st.utf8(1).toByteArray() + '\0';
        if (!previous || *previous != name)
            ++rank;
        previous = name;
        ranks.insert(st.integer(0), rank);
    }
    return ranks;
}

// Reads the rows of a list statement (over SEL_VOUCHER01); with 'keys', the
// sort key of every row as well.
void readRows(Statement& st, const QHash<qint64, QStringList>& groups, VoucherListResult& result,
              const QHash<qint64, int>* ranks, std::vector<SortKey>* keys, QByteArray* dates) {
    const int cId = st.columnIndex(QStringLiteral("ID"));
    const int cIncome = st.columnIndex(QStringLiteral("INCOME"));
    const int cDate = st.columnIndex(QStringLiteral("BUDAT"));
    const int cKind = st.columnIndex(QStringLiteral("KIND_ID"));
    const int cName = st.columnIndex(QStringLiteral("KNAME"));
    const int cSymbol = st.columnIndex(QStringLiteral("SYMBL"));
    const int cAmount = st.columnIndex(QStringLiteral("AMOUNT_EX"));
    const int cAccountId = st.columnIndex(QStringLiteral("ACCOUNT_ID"));
    const int cAccount = st.columnIndex(QStringLiteral("KTNR"));
    const int cRemark = st.columnIndex(QStringLiteral("REM"));
    const int cSpecial = st.columnIndex(QStringLiteral("SPEZIAL"));
    // A list shows a few kinds and accounts many times: their texts are made
    // once and shared by the rows.
    QHash<qint64, QString> kindTexts;
    QHash<qint64, QString> accountTexts;
    qint64 cents = 0;
    for (; !st.eof(); st.moveNext()) {
        VoucherRow& r = result.rows.emplaceBack();
        r.id = st.integer(cId);
        r.income = int(st.integer(cIncome));
        // the storage class before the text: reading a blob as text makes it text
        const int dateClass = keys ? st.storageClass(cDate) : 0;
        r.bookingDate = storedWallClock(st.utf8(cDate));
        if (!r.bookingDate.isValid()) // a date in another form, as it is read elsewhere
            r.bookingDate = st.value(cDate).toDateTime();
        r.kindId = st.integer(cKind);
        auto kind = kindTexts.constFind(r.kindId);
        if (kind == kindTexts.constEnd()) {
            QString text = QString::fromUtf8(st.utf8(cName));
            if (const auto it = groups.constFind(r.kindId); it != groups.constEnd())
                text += QStringLiteral(" (%1)").arg(it->join(QLatin1String(", ")));
            kind = kindTexts.insert(r.kindId, text);
        }
        r.kindText = st.integer(cSpecial) != 0 ? *kind + QLatin1Char('*') : *kind;
        r.symbol = int(st.integer(cSymbol));
        r.amount = st.real(cAmount);
        const qint64 accountId = st.integer(cAccountId);
        auto account = accountTexts.constFind(accountId);
        if (account == accountTexts.constEnd())
            account = accountTexts.insert(accountId, QString::fromUtf8(st.utf8(cAccount)));
        r.account = *account;
        r.remark = QString::fromUtf8(st.utf8(cRemark));
        r.newest = r.id == result.newestId;
        cents += AmountToCents(r.amount);
        if (keys) {
            SortKey k{dateClass,
                      st.real(cDate),
                      dates->size(),
                      0,
                      ranks->value(r.kindId, -1),
                      r.id,
                      int(result.rows.size() - 1)};
            if (k.storageClass == 3 || k.storageClass == 4) {
                const QByteArrayView text = st.utf8(cDate);
                k.textSize = text.size();
                dates->append(text);
            }
            keys->push_back(k);
        }
    }
    result.sum = double(cents) / 100.0;
}

// Marks the rows a bank statement booked or matched: the few rows of a
// short list in one look-up, a long list against the set of all of them.
void markConfirmed(Database& db, VoucherListResult& result) {
    if (result.rows.isEmpty() || !HasTable(db, QStringLiteral("IMPREF")) ||
        db.ExecSql(QStringLiteral("SELECT 1 FROM IMPREF LIMIT 1")).eof())
        return;
    QString sql = QStringLiteral("SELECT DISTINCT VOUCHER_ID FROM IMPREF");
    if (result.rows.size() <= 1000) {
        QStringList ids;
        for (const VoucherRow& r : result.rows)
            ids << QString::number(r.id);
        sql += QStringLiteral(" WHERE VOUCHER_ID IN (%1)").arg(ids.join(QLatin1Char(',')));
    }
    QSet<qint64> confirmed;
    for (Statement st = db.ExecSql(sql); !st.eof(); st.moveNext())
        confirmed.insert(st.integer(0));
    for (VoucherRow& r : result.rows)
        r.confirmed = confirmed.contains(r.id);
}

VoucherListResult newResult(Database& db) {
    VoucherListResult result;
    const QVariant newest = GetSqlMax(db, QStringLiteral("ID"), QStringLiteral("VOUCHER"), {});
    result.newestId = newest.isValid() ? newest.toLongLong() : -1;
    return result;
}

} // namespace

VoucherListResult LoadVoucherRows(Database& db, const SqlQuery& query, bool showGroups) {
    VoucherListResult result = newResult(db);
    const auto groups = showGroups ? groupNamesOfKinds(db) : QHash<qint64, QStringList>();
    Statement st = db.ExecSql(query);
    readRows(st, groups, result, nullptr, nullptr, nullptr);
    markConfirmed(db, result);
    return result;
}

VoucherListResult LoadVoucherRows(Database& db, const VoucherQuery& query, qint64 accountId,
                                  bool showGroups) {
    if (query.limit > 0) // a few rows through the date index, in order
        return LoadVoucherRows(db, query.sql(accountId), showGroups);
    // Every row of the selection: SQLite would sort the whole wide rows; the
    // keys sort here in a fraction of the time.
    VoucherListResult result = newResult(db);
    const auto groups = showGroups ? groupNamesOfKinds(db) : QHash<qint64, QStringList>();
    const QHash<qint64, int> ranks = kindRanks(db);
    std::vector<SortKey> keys;
    QByteArray dates;
    Statement st = db.ExecSql(query.unorderedSql(accountId));
    readRows(st, groups, result, &ranks, &keys, &dates);
    const char* text = dates.constData();
    std::sort(keys.begin(), keys.end(), [text](const SortKey& a, const SortKey& b) {
        if (a.storageClass != b.storageClass || a.storageClass == 1 || a.storageClass == 2) {
            const int ca = classRank(a.storageClass);
            const int cb = classRank(b.storageClass);
            if (ca != cb)
                return ca > cb;
            if (ca == 1 && a.number != b.number)
                return a.number > b.number;
        }
        if (a.storageClass == 3 || a.storageClass == 4) {
            const int c = std::memcmp(text + a.textAt, text + b.textAt,
                                      size_t(std::min(a.textSize, b.textSize)));
            if (c != 0)
                return c > 0;
            if (a.textSize != b.textSize)
                return a.textSize > b.textSize;
        }
        if (a.kindRank != b.kindRank)
            return a.kindRank < b.kindRank;
        return a.id > b.id;
    });
    // the rows into that order in place, cycle by cycle (position i takes
    // the row that keys[i] names)
    VoucherRow* rows = result.rows.data();
    for (int start = 0; start < int(keys.size()); ++start) {
        if (keys[size_t(start)].row < 0)
            continue; // placed with an earlier cycle
        VoucherRow held = std::move(rows[start]);
        int at = start;
        for (;;) {
            const int from = std::exchange(keys[size_t(at)].row, -1);
            if (from == start) {
                rows[at] = std::move(held);
                break;
            }
            rows[at] = std::move(rows[from]);
            at = from;
        }
    }
    markConfirmed(db, result);
    return result;
}

void DeleteVouchers(Database& db, const QList<qint64>& ids) {
    if (ids.isEmpty())
        return;
    UndoStep step(db, ids.size() == 1 ? QStringLiteral("Beleg gelöscht")
                                      : QStringLiteral("%1 Belege gelöscht").arg(ids.size()));
    Transaction tx(db);
    for (qint64 id : ids) {
        // the other half of a transfer: the opposite transfer kind with the
        // same time stamp and amount
        db.ExecSql(
            QStringLiteral("DELETE FROM VOUCHER WHERE ID IN (SELECT P.ID FROM VOUCHER V "
                           "INNER JOIN VOUCHER P ON P.CREDAT=V.CREDAT AND P.KIND_ID=-3-V.KIND_ID "
                           "AND P.AMOUNT=V.AMOUNT WHERE V.ID=? AND V.KIND_ID IN (-1, -2) "
                           "ORDER BY abs(P.ID-V.ID) LIMIT 1)"),
            {id});
        db.ExecSql(QStringLiteral("DELETE FROM VOUCHER WHERE ID=?"), {id});
    }
    tx.commit();
}

} // namespace wbq
