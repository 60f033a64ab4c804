/*
 * Builds the thirteen-month series of the history pane. LoadHistory keeps results in the database
 * object's memory under a key of the day and the view; readHistory lays out the empty months,
 * collects sums per month and hands them to merge, which fills the a and b values. The sums come
 * from VOUCHER_MONTHS when the file keeps running totals and from the vouchers otherwise, and both
 * sources must yield the same "yyyy.MM" labels because merge matches months by text.
 */
#include "History.h"

#include "app/AppOptions.h"
#include "app/Clock.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "frame/Balance.h"

#include <QDateTime>
#include <QSettings>

namespace wbq {

namespace {

struct MonthSum {
    QString month; // "yyyy.MM"
    double sum;
};

// Merges the monthly sums of one statement into A or B.
void merge(History& h, const QList<MonthSum>& rows, bool intoB, bool cumulative,
           std::optional<double> budgetPerMonth) {
    // Moves forward only, so the rows must be in month order with one row per month. A second row
    // for a month already passed would run the pointer to the end and lose all later rows.
    qsizetype pointer = 0;
    double running = 0.0;
    double runningBudget = 0.0;
    // A budget share is written to b directly, so it may only be combined with intoB false;
    // otherwise it would overwrite the sums.
    const auto value = [&](HistoryMonth& m) -> std::optional<double>& { return intoB ? m.b : m.a; };
    for (const MonthSum& row : rows) {
        // the months passed on the way have no vouchers
        while (pointer < h.months.size() && h.months[pointer].label != row.month) {
            HistoryMonth& m = h.months[pointer];
            // Nothing is carried before the first sum, and the budget does not grow until then
            // either. With 50 per month and sums of 40 in January and 60 in March, a becomes 40,
            // 40, 100 and b becomes 50, 100, 150; the February values are set here.
            if (cumulative && running != 0.0) {
                value(m) = running;
                if (budgetPerMonth) {
                    runningBudget += *budgetPerMonth;
                    m.b = runningBudget;
                }
            }
            ++pointer;
        }
        // The row's month was not found in the rest of the window, so no later row can be placed.
        if (pointer >= h.months.size())
            break;
        HistoryMonth& m = h.months[pointer];
        if (cumulative) {
            running += row.sum;
            value(m) = running;
            if (budgetPerMonth) {
                runningBudget += *budgetPerMonth;
                m.b = runningBudget;
            }
        } else {
            value(m) = row.sum;
            // In this mode a month without a row gets no budget value either, since the loop above
            // fills gaps only for running totals.
            if (budgetPerMonth)
                m.b = *budgetPerMonth;
        }
        ++pointer;
    }
}

// Expects the month label in the first column and whole cents in the second.
QList<MonthSum> monthSums(Database& db, const QString& sql, const QVariantList& params) {
    QList<MonthSum> rows;
    for (Statement st = db.ExecSql(sql, params); !st.eof(); st.moveNext())
        rows << MonthSum{st.value(0).toString(), CentsToAmount(st.value(1).toLongLong())};
    return rows;
}

} // namespace

// The day of the month is irrelevant to readHistory, which uses only the year and month of the
// result.
QDate HistoryStart(const Clock& clock, bool currentYear) {
    const QDate today = clock.today();
    return currentYear ? QDate(today.year(), 1, 1) : today.addMonths(-12);
}

namespace {

History readHistory(Database& db, const Clock& clock, qint64 budgetId,
                    const HistoryOptions& options) {
    History h;
    QDate s = HistoryStart(clock, options.currentYear);
    for (int i = 0; i < HistoryMonths; ++i) {
        h.months << HistoryMonth{s.toString(QStringLiteral("yyyy.MM")), {}, {}};
        // With currentYear in 2024 the labels run from 2024.01 to 2025.01.
        s = QDate(s.year(), s.month(), 1).addMonths(1);
    }
    const QDate first = QDate::fromString(h.months.first().label + QStringLiteral(".01"),
                                          QStringLiteral("yyyy.MM.dd"));
    // Exclusive bound: for a last label of 2024.03 it is 2024-04-01, which takes in all of March.
    const QDate end = QDate::fromString(h.months.last().label + QStringLiteral(".01"),
                                        QStringLiteral("yyyy.MM.dd"))
                          .addMonths(1);
    const QString cents = CentsSql(QStringLiteral("VOUCHER.AMOUNT"));
    const QVariantList bounds{first.toString(Qt::ISODate), end.toString(Qt::ISODate)};
    // The same half-open range in the "yyyy-MM" form that VOUCHER_MONTHS is compared with.
    const QVariantList monthBounds{first.toString(QStringLiteral("yyyy-MM")),
                                   end.toString(QStringLiteral("yyyy-MM"))};
    const bool kept = HasRunningTotals(db);

    if (budgetId > 0) {
        Statement b = db.ExecSql(
            QStringLiteral("SELECT GROUP_ID, SC, BUDGET, BFROM, BTO FROM BUDGET WHERE ID=?"),
            {budgetId});
        if (!b.eof()) {
            const QDate from = b.value(3).toDateTime().date();
            const QDate to = b.value(4).toDateTime().date();
            // the amount spread over the calendar months the period touches
            const int months =
                (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
            // Every month touched gets an equal share, however few of its days belong to the
            // period: 1200 from 15 November 2023 to 14 February 2024 gives 12 + 2 - 11 + 1 = 4
            // months of 300. The max() keeps the divisor positive should a stored period end
            // before it starts.
            const double perMonth = b.value(2).toDouble() / double(std::max(months, 1));
            h.title = QStringLiteral("Verlauf Bilanz '%1'").arg(VariantToString(b.value(1)));
            const QList<MonthSum> rows =
                kept ? monthSums(db,
                                 QStringLiteral(
                                     "SELECT replace(MONTH, '-', '.'), total(CENTS) FROM "
                                     "VOUCHER_MONTHS WHERE MONTH>=? AND MONTH<? AND KIND_ID IN "
                                     "(SELECT KIND_ID FROM GRP2KIND WHERE GRP_ID=?) AND INCOME=0 "
                                     "AND KIND_ID>0 GROUP BY MONTH ORDER BY MONTH"),
                                 monthBounds + QVariantList{b.value(0)})
                     : monthSums(db,
                                 QStringLiteral(
                                     "SELECT strftime('%Y.%m', VOUCHER.BUDAT) AS YEARMONTH, "
                                     "total(%1) FROM VOUCHER WHERE VOUCHER.BUDAT>=? AND "
                                     "VOUCHER.BUDAT<? AND +VOUCHER.KIND_ID IN (SELECT KIND_ID "
                                     "FROM GRP2KIND WHERE GRP_ID=?) AND +VOUCHER.INCOME=0 AND "
                                     "+VOUCHER.KIND_ID>0 GROUP BY YEARMONTH ORDER BY YEARMONTH")
                                     .arg(cents),
                                 bounds + QVariantList{b.value(0)});
            // The group's expenses go into a, while merge itself puts the budget share into b.
            merge(h, rows, false, options.cumulative, perMonth);
            return h;
        }
    }
    h.title = QStringLiteral("Verlauf Gesamtbilanz");
    // both directions at once: from the month totals the file keeps, or in
    // one pass over the period's vouchers (the date index; the "+" keeps
    // SQLite from walking the INCOME or KIND_ID index instead)
    QList<MonthSum> directions[2];
    // INCOME is used directly as the array index, 0 for expenses and 1 for income. The IN (0, 1)
    // filter in both statements therefore has to stay, as any other value would write outside the
    // array.
    for (Statement st =
             kept ? db.ExecSql(QStringLiteral("SELECT replace(MONTH, '-', '.'), INCOME, "
                                              "total(CENTS) FROM VOUCHER_MONTHS WHERE MONTH>=? "
                                              "AND MONTH<? AND INCOME IN (0, 1) AND KIND_ID>0 "
                                              "GROUP BY MONTH, INCOME ORDER BY MONTH"),
                               monthBounds)
                  : db.ExecSql(QStringLiteral("SELECT strftime('%Y.%m', BUDAT) AS YEARMONTH, "
                                              "+INCOME AS DIR, total(%1) FROM VOUCHER WHERE "
                                              "BUDAT>=? AND BUDAT<? AND +INCOME IN (0, 1) AND "
                                              "+KIND_ID>0 GROUP BY YEARMONTH, DIR ORDER BY "
                                              "YEARMONTH")
                                   .arg(CentsSql(QStringLiteral("AMOUNT"))),
                               bounds);
         !st.eof(); st.moveNext())
        directions[st.value(1).toInt()]
            << MonthSum{st.value(0).toString(), CentsToAmount(st.value(2).toLongLong())};
    // Each call walks the months from the start with its own totals, so the two directions may
    // have gaps in different months.
    merge(h, directions[0], false, options.cumulative, std::nullopt);
    merge(h, directions[1], true, options.cumulative, std::nullopt);
    return h;
}

} // namespace

History LoadHistory(Database& db, const Clock& clock, qint64 budgetId,
                    const HistoryOptions& options) {
    // The key names everything besides the stored data that shapes the result. A further option
    // has to be added to it, or one view would be given the history remembered for another.
    const QString key = QStringLiteral("History|%1|%2|%3|%4")
                            .arg(clock.today().toString(Qt::ISODate))
                            .arg(budgetId)
                            .arg(int(options.cumulative))
                            .arg(int(options.currentYear));
    return db.rememberedOr<History>(
        key, [&] { return readHistory(db, clock, budgetId, options); });
}

HistoryOptions StoredHistoryOptions() {
    QSettings settings = SettingsStore::userSettings();
    settings.beginGroup(QStringLiteral("Settings"));
    HistoryOptions options;
    // The two settings read in opposite senses: ProcessMode 0 means cumulative, ProcessCurYear 1
    // means the current year. With neither stored, the result equals the defaults of
    // HistoryOptions.
    options.cumulative = settings.value(QStringLiteral("ProcessMode"), 0).toInt() == 0;
    options.currentYear = settings.value(QStringLiteral("ProcessCurYear"), 0).toInt() == 1;
    return options;
}

} // namespace wbq
