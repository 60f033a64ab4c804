#include "VoucherList.h"

#include "data/Amount.h"

#include "data/Conversions.h"
#include "data/SqlValues.h"

#include <QHash>

namespace wbq {

VoucherListResult LoadVoucherRows(Database& db, const SqlQuery& query, bool showGroups) {
    VoucherListResult result;
    const QVariant newest = GetSqlMax(db, QStringLiteral("ID"), QStringLiteral("VOUCHER"), {});
    result.newestId = newest.isValid() ? newest.toLongLong() : -1;

    QHash<qint64, QStringList> groups;
    if (showGroups)
        for (Statement st = db.ExecSql(
                 QStringLiteral("SELECT GRP2KIND.KIND_ID, GRP.GNAME FROM GRP2KIND "
                                "INNER JOIN GRP ON GRP.ID=GRP2KIND.GRP_ID ORDER BY GRP2KIND.ID"));
             !st.eof(); st.moveNext())
            groups[st.value(0).toLongLong()] << st.value(1).toString();

    Statement st = db.ExecSql(query);
    const int cId = st.columnIndex(QStringLiteral("ID"));
    const int cIncome = st.columnIndex(QStringLiteral("INCOME"));
    const int cDate = st.columnIndex(QStringLiteral("BUDAT"));
    const int cKind = st.columnIndex(QStringLiteral("KIND_ID"));
    const int cName = st.columnIndex(QStringLiteral("KNAME"));
    const int cSymbol = st.columnIndex(QStringLiteral("SYMBL"));
    const int cAmount = st.columnIndex(QStringLiteral("AMOUNT_EX"));
    const int cAccount = st.columnIndex(QStringLiteral("KTNR"));
    const int cRemark = st.columnIndex(QStringLiteral("REM"));
    const int cSpecial = st.columnIndex(QStringLiteral("SPEZIAL"));
    qint64 cents = 0;
    for (; !st.eof(); st.moveNext()) {
        VoucherRow r;
        r.id = st.value(cId).toLongLong();
        r.income = st.value(cIncome).toInt();
        r.bookingDate = st.value(cDate).toDateTime();
        r.kindId = st.value(cKind).toLongLong();
        r.kindText = st.value(cName).toString();
        if (const auto it = groups.constFind(r.kindId); it != groups.constEnd())
            r.kindText += QStringLiteral(" (%1)").arg(it->join(QLatin1String(", ")));
        if (st.value(cSpecial).toInt() != 0)
            r.kindText += QLatin1Char('*');
        r.symbol = st.value(cSymbol).toInt();
        r.amount = st.value(cAmount).toDouble();
        r.account = VariantToString(st.value(cAccount));
        r.remark = VariantToString(st.value(cRemark));
        r.newest = r.id == result.newestId;
        cents += AmountToCents(r.amount);
        result.rows.push_back(std::move(r));
    }
    result.sum = double(cents) / 100.0;
    return result;
}

void DeleteVouchers(Database& db, const QList<qint64>& ids) {
    if (ids.isEmpty())
        return;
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
