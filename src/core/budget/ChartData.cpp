#include "ChartData.h"

#include "app/Clock.h"
#include "data/Amount.h"
#include "data/Conversions.h"

#include <QHash>
#include <cmath>

namespace wbq {

QList<KindAmount> LoadKindExpenses(Database& db, const SqlQuery& statement, bool largestFirst) {
    QList<KindAmount> list;
    const QString cents = CentsSql(QStringLiteral("AMOUNT_EX"));
    Statement st = db.ExecSql(
        QStringLiteral("SELECT KNAME, total(%1) AS PAMOUNT FROM (%2) WHERE INCOME=0 GROUP BY KNAME "
                       "ORDER BY PAMOUNT %3")
            .arg(cents, statement.sql,
                 largestFirst ? QStringLiteral("ASC") : QStringLiteral("DESC")),
        statement.params);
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
    QStringList keys; // "yyyyMM" as SEL_GRP_SUM has them
    for (int m = 0; m < 13; ++m) {
        t.months << s.toString(QStringLiteral("yyyy.MM"));
        keys << s.toString(QStringLiteral("yyyyMM"));
        s = QDate(s.year(), s.month(), 1).addMonths(1);
    }
    QList<qint64> ids;
    for (Statement st = db.ExecSql(QStringLiteral("SELECT ID, GNAME FROM GRP ORDER BY ID"));
         !st.eof(); st.moveNext()) {
        ids << st.value(0).toLongLong();
        t.groups << VariantToString(st.value(1));
        t.values << QList<std::optional<double>>(13);
    }
    QHash<qint64, int> index;
    for (int i = 0; i < ids.size(); ++i)
        index.insert(ids[i], i);
    for (Statement st = db.ExecSql(QStringLiteral("SELECT GRP_ID, BDAT, ASUM FROM SEL_GRP_SUM "
                                                  "WHERE BDAT BETWEEN ? AND ?"),
                                   {keys.first(), keys.last()});
         !st.eof(); st.moveNext()) {
        const auto group = index.constFind(st.value(0).toLongLong());
        const qsizetype month = keys.indexOf(st.value(1).toString());
        if (group == index.constEnd() || month < 0)
            continue;
        // whole units: 12.99 counts as 12
        t.values[*group][month] = std::trunc(st.value(2).toDouble());
    }
    return t;
}

} // namespace wbq
