#include "Pivot.h"

#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/Schema.h"
#include "frame/Balance.h"

#include <QHash>
#include <algorithm>

namespace wbq {

namespace {

// The sums per budget code and month ("yyyy-MM"), as SEL_BUDGET_PER_MONTH
// counts them (each code once per group), and all expenses per month as
// "Ausgaben": from the month totals the file keeps, or in one pass.
SqlQuery monthlySumsSql(Database& db) {
    if (HasRunningTotals(db))
        return {QStringLiteral(
                    "SELECT 99 AS LFDNR, B.SC AS SC, M.MONTH, total(M.CENTS) "
                    "FROM (SELECT DISTINCT SC, GROUP_ID FROM BUDGET) AS B "
                    "INNER JOIN GRP2KIND ON B.GROUP_ID=GRP2KIND.GRP_ID "
                    "INNER JOIN VOUCHER_MONTHS AS M ON GRP2KIND.KIND_ID=M.KIND_ID "
                    "GROUP BY B.SC, M.MONTH "
                    "UNION ALL SELECT 1, 'Ausgaben', MONTH, total(CENTS) FROM VOUCHER_MONTHS "
                    "WHERE INCOME=0 GROUP BY MONTH ORDER BY LFDNR, SC"),
                {}};
    const QString cents = CentsSql(QStringLiteral("VOUCHER.AMOUNT"));
    const QString month = schema::monthKeySql(QStringLiteral("VOUCHER"));
    return {
        QStringLiteral("SELECT 99 AS LFDNR, B.SC AS SC, %2 AS YEARMONTH, total(%1) "
                       "FROM (SELECT DISTINCT SC, GROUP_ID FROM BUDGET) AS B "
                       "INNER JOIN GRP2KIND ON B.GROUP_ID=GRP2KIND.GRP_ID "
                       "INNER JOIN VOUCHER ON GRP2KIND.KIND_ID=VOUCHER.KIND_ID "
                       "GROUP BY B.SC, YEARMONTH "
                       "UNION ALL SELECT 1, 'Ausgaben', %2 AS YEARMONTH, total(%1) FROM VOUCHER "
                       "WHERE INCOME=0 GROUP BY YEARMONTH ORDER BY LFDNR, SC")
            .arg(cents, month),
        {}};
}

} // namespace

PivotTable LoadPivotTable(Database& db) {
    PivotTable t;
    t.columns << QStringLiteral("Monat");
    QHash<QString, int> column; // code -> index in the values
    QHash<QString, QHash<int, double>> cells;
    for (Statement st = db.ExecSql(monthlySumsSql(db)); !st.eof(); st.moveNext()) {
        const QString code = st.value(1).toString();
        // "yyyy-MM" as "MM.yyyy"; a voucher without a date has an empty month
        const QString key = st.value(2).toString();
        const QString month = key.isEmpty() ? key : key.mid(5, 2) + QLatin1Char('.') + key.left(4);
        if (!column.contains(code)) {
            column.insert(code, int(column.size()));
            t.columns << code;
        }
        if (!cells.contains(month))
            t.months << month;
        // the first value of a code in a month counts
        cells[month].insert(column.value(code), CentsToAmount(qint64(st.value(3).toDouble())));
    }
    // "MM.yyyy" by year, then month
    std::sort(t.months.begin(), t.months.end(), [](const QString& a, const QString& b) {
        return a.mid(3) + a.left(2) < b.mid(3) + b.left(2);
    });
    for (const QString& month : t.months) {
        QList<double> row(column.size(), 0.0);
        const QHash<int, double>& c = cells[month];
        for (auto it = c.cbegin(); it != c.cend(); ++it)
            row[it.key()] = it.value();
        t.values << row;
    }
    return t;
}

// Headings and cells are written in separate loops, so they line up only if each row has one value
// per code, as LoadPivotTable provides.
QString PivotTableHtml(const PivotTable& t, const QString& currency) {
    // Codes are free text, and a "<" or "&" in one would otherwise be read as markup.
    const auto escape = [](const QString& s) { return s.toHtmlEscaped(); };
    // gaps between the cells, the figures right-aligned in German notation,
    // the currency once in the headers of the figures
    QString html = QStringLiteral("<table border=0 cellpadding=4 cellspacing=0>\n<tr>\n");
    for (qsizetype c = 0; c < t.columns.size(); ++c)
        html += c == 0 ? QStringLiteral("<th align='left'>%1</th>\n").arg(escape(t.columns[c]))
                       : QStringLiteral("<th align='right'>&nbsp;&nbsp;%1 (%2)</th>\n")
                             .arg(escape(t.columns[c]), escape(currency));
    html += QStringLiteral("</tr>\n");
    const QLocale locale = moneyLocale();
    for (qsizetype r = 0; r < t.months.size(); ++r) {
        html += r % 2 == 0 ? QStringLiteral("<tr bgcolor='#ece9d8'>\n") : QStringLiteral("<tr>\n");
        html += QStringLiteral("<td><nobr>%1</nobr></td>\n").arg(escape(t.months[r]));
        for (const double v : t.values[r])
            html += QStringLiteral("<td align='right'><nobr>&nbsp;&nbsp;<b>%1</b></nobr></td>\n")
                        .arg(locale.toString(v, 'f', 2));
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n");
    return html;
}

} // namespace wbq
