/*
 * Builds the calendar grid of a month and supplies the dates and texts shown around it.
 * LoadCalendarMonth first lays out empty weeks from Monday to Sunday, then reads one sorted
 * statement and puts each voucher into its week, row and weekday column. Amounts pass through
 * whole cents, so the daily sums add integers.
 */
#include "CalendarMonth.h"

#include "data/Amount.h"
#include "data/Conversions.h"

namespace wbq {

// Starting from the 1st drops the day of 'date'; 5 days back is then between the 24th and the
// 27th.
QDate CalendarPreviousMonth(const QDate& date) {
    return QDate(date.year(), date.month(), 1).addDays(-5);
}

QDate CalendarNextMonth(const QDate& date) {
    return QDate(date.year(), date.month(), 27).addDays(10);
}

// Rounding comes first, so 0.004 gives an empty text too, as does an amount beyond the limit,
// which AmountToCents turns into 0.
QString CalendarAmountText(double amount) {
    const qint64 cents = AmountToCents(amount);
    return cents == 0 ? QString() : QString::asprintf("%.2f", CentsToAmount(cents));
}

QString CalendarDayHeader(const QDate& day) {
    return QStringLiteral(" %1.").arg(day.day());
}

QString CalendarTitle(const QDate& date) {
    static const char* const months[] = {"Januar",    "Februar", "März",     "April",
                                         "Mai",       "Juni",    "Juli",     "August",
                                         "September", "Oktober", "November", "Dezember"};
    return QStringLiteral("%1 %2")
        .arg(QString::fromUtf8(months[date.month() - 1]))
        .arg(date.year());
}

QVector<CalendarWeek> LoadCalendarMonth(Database& db, const QDate& date, qint64 accountId) {
    const QDate first(date.year(), date.month(), 1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    // dayOfWeek() runs from 1 to 7: 1 May 2021 is a Saturday, so start is 26 April and end 6 June,
    // six weeks.
    const QDate start = first.addDays(1 - first.dayOfWeek()); // Monday
    const QDate end = last.addDays(7 - last.dayOfWeek());     // Sunday
    QString sql = QStringLiteral(
        "SELECT VOUCHER.ID, substr(VOUCHER.BUDAT, 1, 10), "
        "iif(VOUCHER.INCOME=0, VOUCHER.AMOUNT*-1, VOUCHER.AMOUNT), VOUCHER.REM, KIND.SYMBL "
        "FROM VOUCHER INNER JOIN KIND ON VOUCHER.KIND_ID=KIND.ID "
        "WHERE VOUCHER.BUDAT >= ? AND VOUCHER.BUDAT < ?");
    QVariantList params{start.toString(Qt::ISODate), DayEndKey(end)};
    if (accountId > 0) {
        sql += QStringLiteral(" AND VOUCHER.ACCOUNT_ID=?");
        params << accountId;
    }
    // The loop below numbers the vouchers of a day by comparing neighbouring rows, so the rows of
    // one day must be adjacent.
    sql += QStringLiteral(" ORDER BY substr(VOUCHER.BUDAT, 1, 10), VOUCHER.ID");

    QVector<CalendarWeek> weeks;
    for (QDate monday = start; monday <= end; monday = monday.addDays(7)) {
        CalendarWeek week;
        week.monday = monday;
        week.weekNumber = monday.weekNumber(); // ISO 8601, as a German system counts
        weeks << week;
    }
    // the k-th voucher of a day goes into row k of its week
    QDate day;
    int k = 0;
    for (Statement st = db.ExecSql(sql, params); !st.eof(); st.moveNext()) {
        const QDate d = QDate::fromString(st.value(1).toString(), Qt::ISODate);
        // An invalid date has weekday 0 and would give column -1.
        if (!d.isValid())
            continue;
        k = d == day ? k + 1 : 0;
        day = d;
        // With start on 26 April, 12 May is 16 days on: week 2, and as a Wednesday column 2.
        CalendarWeek& week = weeks[int(start.daysTo(d) / 7)];
        const int column = d.dayOfWeek() - 1;
        while (week.rows.size() <= k)
            week.rows.append(std::array<CalendarCell, 7>{});
        CalendarCell& cell = week.rows[k][size_t(column)];
        cell.id = st.value(0).toLongLong();
        cell.amount = CentsToAmount(AmountToCents(st.value(2).toDouble()));
        cell.remark = st.value(3).toString();
        cell.symbol = st.value(4).toInt();
        week.sums[size_t(column)] += AmountToCents(cell.amount);
    }
    return weeks;
}

} // namespace wbq
