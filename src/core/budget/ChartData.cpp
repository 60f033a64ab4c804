/*
 * Computes the figures for the charts with grouped SQL, summing in cents and turning them into
 * currency units only while the rows are read. Both loaders choose between the month totals in
 * VOUCHER_MONTHS and a pass over the vouchers. Either choice yields the same columns in the same
 * order, so one loop reads both. Nothing is kept between calls.
 */
#include "ChartData.h"

#include "app/Clock.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "frame/Balance.h"
#include "vouchers/VoucherList.h"

#include <QHash>
#include <cmath>

namespace wbq {

QList<KindAmount> LoadKindExpenses(Database& db, const VoucherQuery& query, qint64 accountId,
                                   bool largestFirst) {
    QList<KindAmount> list;
    // Expenses sum to negative cents in both queries, so ascending order puts the largest first:
    // -50000 comes before -2000.
    const QString order = largestFirst ? QStringLiteral("ASC") : QStringLiteral("DESC");
    const bool everyVoucherShown = EveryVoucherHasKindAndAccount(db);
    // The month totals are read here without regard to account or row limit, so they serve only a
    // list that has neither. They also count vouchers that the list would leave out for want of a
    // kind or account, hence the check of everyVoucherShown.
    Statement st = [&] {
        if (query.monthTotals && query.limit == 0 && accountId <= 0 && everyVoucherShown) {
            // the expenses' cents (negative, as the list sums them) per kind
            // and month as the totals keep them
            const VoucherQuery::MonthTotals& t = *query.monthTotals;
            QString where = QStringLiteral("M.INCOME=0");
            QVariantList params;
            if (!t.kinds.isEmpty()) {
                where += QStringLiteral(" AND M.") + t.kinds;
                // Values are bound by position: the kinds' parameters must be added before the
                // months', as their conditions stand in the text.
                params << t.params;
            }
            if (!t.fromMonth.isEmpty()) {
                where += QStringLiteral(" AND M.MONTH BETWEEN ? AND ?");
                params << t.fromMonth << t.toMonth;
            }
            // Kinds are grouped by name, so two of the same name share one entry. HAVING tests the
            // voucher count and not the sum, so a kind whose amounts cancel out to 0 stays in the
            // list.
            return db.ExecSql(QStringLiteral("SELECT K.KNAME, -sum(M.CENTS) AS PAMOUNT FROM "
                                             "VOUCHER_MONTHS M JOIN KIND K ON K.ID=M.KIND_ID "
                                             "WHERE %1 GROUP BY K.KNAME HAVING sum(M.VOUCHERS)>0 "
                                             "ORDER BY PAMOUNT %2")
                                  .arg(where, order),
                              params);
        }
        // the columns the sums need, of the table itself where the view
        // would leave no voucher out
        const SqlQuery rows = query.kindAmountsSql(accountId, everyVoucherShown);
        // One arg call fills in all three texts, so a percent sign inside rows.sql is not taken
        // for a placeholder. The unary plus keeps SQLite from using an index for the INCOME
        // condition.
        return db.ExecSql(
            QStringLiteral("SELECT K.KNAME, total(%1) AS PAMOUNT FROM (%2) S JOIN KIND K ON "
                           "K.ID=S.KIND_ID WHERE +S.INCOME=0 GROUP BY K.KNAME ORDER BY PAMOUNT %3")
                .arg(CentsSql(QStringLiteral("S.AMOUNT_EX")), rows.sql, order),
            rows.params);
    }();
    for (; !st.eof(); st.moveNext())
        list << KindAmount{VariantToString(st.value(0)).left(50),
                           std::fabs(CentsToAmount(st.value(1).toLongLong()))};
    return list;
}

GroupTrend LoadGroupTrend(Database& db, const Clock& clock) {
    GroupTrend t;
    QDate s = clock.today().addMonths(-12);
    t.title = QStringLiteral("Verlauf Beleggruppen [%1 - %2]")
                  .arg(s.toString(QStringLiteral("yyyy.MM")),
                       clock.today().toString(QStringLiteral("yyyy.MM")));
    // Runs parallel to t.months: a key's position is also the column in t.values.
    QStringList keys; // "yyyy-MM" as the month totals have them
    for (int m = 0; m < 13; ++m) {
        t.months << s.toString(QStringLiteral("yyyy.MM"));
        keys << s.toString(QStringLiteral("yyyy-MM"));
        s = QDate(s.year(), s.month(), 1).addMonths(1);
    }
    QList<qint64> ids;
    for (Statement st = db.ExecSql(QStringLiteral("SELECT ID, GNAME FROM GRP ORDER BY ID"));
         !st.eof(); st.moveNext()) {
        ids << st.value(0).toLongLong();
        t.groups << VariantToString(st.value(1));
        // Thirteen empty values, so a month that no row fills stays nullopt and differs from a sum
        // of 0.
        t.values << QList<std::optional<double>>(13);
    }
    QHash<qint64, int> index;
    for (int i = 0; i < ids.size(); ++i)
        index.insert(ids[i], i);
    // the expenses of the expense kinds per group and month, as SEL_GRP_SUM
    // counts them: from the month totals the file keeps, or in one pass over
    // the thirteen months' vouchers (the date index)
    const QDate first = QDate::fromString(keys.first(), QStringLiteral("yyyy-MM"));
    // The first day after the range, compared with "<": if the last key is 2024-03, this is
    // 2024-04-01, and vouchers of 31 March still count.
    const QDate end = QDate::fromString(keys.last(), QStringLiteral("yyyy-MM")).addMonths(1);
    // A kind that belongs to several groups counts in full in each of them, so the groups' values
    // may add up to more than the expenses.
    Statement st =
        HasRunningTotals(db)
            ? db.ExecSql(QStringLiteral("SELECT GRP2KIND.GRP_ID, M.MONTH, total(M.CENTS) "
                                        "FROM VOUCHER_MONTHS AS M "
                                        "INNER JOIN GRP2KIND ON GRP2KIND.KIND_ID=M.KIND_ID "
                                        "INNER JOIN KIND ON M.KIND_ID=KIND.ID "
                                        "WHERE M.MONTH>=? AND M.MONTH<? AND KIND.INCOME=0 "
                                        "GROUP BY GRP2KIND.GRP_ID, M.MONTH"),
                         {keys.first(), end.toString(QStringLiteral("yyyy-MM"))})
            : db.ExecSql(QStringLiteral("SELECT GRP2KIND.GRP_ID, strftime('%Y-%m', VOUCHER.BUDAT) "
                                        "AS YEARMONTH, total(%1) FROM VOUCHER "
                                        "INNER JOIN GRP2KIND ON GRP2KIND.KIND_ID=VOUCHER.KIND_ID "
                                        "INNER JOIN KIND ON VOUCHER.KIND_ID=KIND.ID "
                                        "WHERE VOUCHER.BUDAT>=? AND VOUCHER.BUDAT<? AND "
                                        "KIND.INCOME=0 GROUP BY GRP2KIND.GRP_ID, YEARMONTH")
                             .arg(CentsSql(QStringLiteral("VOUCHER.AMOUNT"))),
                         {first.toString(Qt::ISODate), end.toString(Qt::ISODate)});
    for (; !st.eof(); st.moveNext()) {
        // GRP2KIND may name a group that GRP lacks; such a row has no place in the table and is
        // passed over.
        const auto group = index.constFind(st.value(0).toLongLong());
        const qsizetype month = keys.indexOf(st.value(1).toString());
        if (group == index.constEnd() || month < 0)
            continue;
        // whole units: 12.99 counts as 12
        t.values[*group][month] = std::trunc(double(qint64(st.value(2).toDouble())) / 100.0);
    }
    return t;
}

} // namespace wbq
