#include "Pivot.h"

#include "data/Amount.h"

#include <QHash>
#include <algorithm>

namespace wbq {

PivotTable LoadPivotTable(Database& db) {
    PivotTable t;
    t.columns << QStringLiteral("Monat");
    QHash<QString, int> column; // code -> index in the values
    QHash<QString, QHash<int, double>> cells;
    for (Statement st = db.ExecSql(QStringLiteral(
             "SELECT SC, BDAT, SAMOUNT FROM SEL_BUDGET_PER_MONTH ORDER BY LFDNR, SC"));
         !st.eof(); st.moveNext()) {
        const QString code = st.value(0).toString();
        const QString month = st.value(1).toString();
        if (!column.contains(code)) {
            column.insert(code, int(column.size()));
            t.columns << code;
        }
        if (!cells.contains(month))
            t.months << month;
        // the first value of a code in a month counts
        cells[month].insert(column.value(code), CentsToAmount(AmountToCents(st.value(2).toDouble())));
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

QString PivotTableHtml(const PivotTable& t, const QString& currency) {
    const auto escape = [](const QString& s) { return s.toHtmlEscaped(); };
    QString html = QStringLiteral("<table border=0 cellpadding=0 cellspacing=0>\n<tr>\n");
    for (const QString& c : t.columns)
        html += QStringLiteral("<th>%1</th>\n").arg(escape(c));
    html += QStringLiteral("<th>&nbsp;</th>\n</tr>\n");
    for (qsizetype r = 0; r < t.months.size(); ++r) {
        html += r % 2 == 0 ? QStringLiteral("<tr bgcolor='#ece9d8'>\n") : QStringLiteral("<tr>\n");
        html += QStringLiteral("<td><nobr>%1<nobr></td>\n").arg(escape(t.months[r]));
        for (const double v : t.values[r])
            html += QStringLiteral("<td align='right'><b>%1</b></td>\n")
                        .arg(QString::asprintf("%.2f", v));
        html += QStringLiteral("<td><b>%1</b></td>\n</tr>\n").arg(escape(currency));
    }
    html += QStringLiteral("</table>\n");
    return html;
}

} // namespace wbq
