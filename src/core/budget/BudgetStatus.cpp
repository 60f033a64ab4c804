#include "BudgetStatus.h"

#include "data/Amount.h"
#include "data/Conversions.h"
#include "frame/Balance.h"

#include <QDateTime>
#include <cmath>
#include <cstdlib>

namespace wbq {

quint32 BudgetColour(double percent) {
    if (percent < 90.0)
        return BarGreen;
    if (percent <= 100.0)
        return BarYellow;
    return BarRed;
}

QString BudgetColourName(quint32 colour) {
    return colour == BarRed      ? QStringLiteral("red")
           : colour == BarYellow ? QStringLiteral("yellow")
                                 : QStringLiteral("green");
}

namespace {

// Income less expenses of a group's kinds (transfers aside) booked from
// 'from' to 'to' (in cents): the whole months of the period from the month
// totals the file keeps, the days before and after them from the vouchers.
qint64 groupCents(Database& db, const QVariant& group, const QDate& from, const QDate& to) {
    const auto days = [&](const QDate& first, const QDate& last) -> qint64 {
        if (first > last)
            return 0;
        // the period first (the date index), then the group's kinds
        return qint64(db.ExecSql(QStringLiteral("SELECT total(iif(VOUCHER.INCOME=0, -%1, %1)) "
                                                "FROM VOUCHER WHERE VOUCHER.BUDAT>=? AND "
                                                "VOUCHER.BUDAT<? AND +VOUCHER.KIND_ID IN (SELECT "
                                                "KIND_ID FROM GRP2KIND WHERE GRP_ID=?) AND "
                                                "VOUCHER.KIND_ID>0")
                                     .arg(CentsSql(QStringLiteral("VOUCHER.AMOUNT"))),
                                 {first.toString(Qt::ISODate), DayEndKey(last), group})
                          .value(0)
                          .toDouble());
    };
    // [wholeFrom, wholeEnd): the calendar months inside the period
    const QDate wholeFrom =
        from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
    const QDate wholeEnd = to.day() == to.daysInMonth()
                               ? QDate(to.year(), to.month(), 1).addMonths(1)
                               : QDate(to.year(), to.month(), 1);
    if (!from.isValid() || !to.isValid() || !HasRunningTotals(db) || wholeFrom >= wholeEnd)
        return days(from, to);
    const qint64 months = qint64(
        db.ExecSql(QStringLiteral("SELECT total(iif(INCOME=0, -CENTS, CENTS)) FROM VOUCHER_MONTHS "
                                  "WHERE MONTH>=? AND MONTH<? AND KIND_ID IN (SELECT KIND_ID FROM "
                                  "GRP2KIND WHERE GRP_ID=?) AND KIND_ID>0"),
                   {wholeFrom.toString(QStringLiteral("yyyy-MM")),
                    wholeEnd.toString(QStringLiteral("yyyy-MM")), group})
            .value(0)
            .toDouble());
    return days(from, wholeFrom.addDays(-1)) + months + days(wholeEnd, to);
}

QList<BudgetBar> readBudgetBars(Database& db) {
    QList<BudgetBar> bars;
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT ID, SC, GROUP_ID, BFROM, BTO, BUDGET_EX FROM SEL_CUR_BUDGET"));
         !st.eof(); st.moveNext()) {
        const QDate from = st.value(3).toDateTime().date();
        const QDate to = st.value(4).toDateTime().date();
        const double budget = st.value(5).toDouble();
        // what the group's kinds moved in the whole period (transfers aside)
        const qint64 used = std::llabs(groupCents(db, st.value(2), from, to));
        BudgetBar bar;
        bar.label = st.value(1).toString().left(6);
        bar.id = st.value(0).toLongLong();
        bar.percent = budget > 0 ? std::round(double(used) / budget * 10.0) / 10.0 : 0.0;
        bar.colour = BudgetColour(bar.percent);
        bar.tooltip = QStringLiteral("Budget: %1 / Betrag: %2\r\nZeitraum: %3 - %4")
                          .arg(FormatCurrency(budget), FormatCurrency(CentsToAmount(used)),
                               from.toString(QStringLiteral("dd.MM.yyyy")),
                               to.toString(QStringLiteral("dd.MM.yyyy")));
        bars << bar;
    }
    // all income against all expenses, without the transfers between the
    // household's accounts (the same figures as the message bar's over all
    // accounts)
    const VoucherTotals totals = AllVoucherTotals(db);
    const qint64 in = totals.incomeCents;
    const qint64 out = totals.expenseCents;
    BudgetBar balance;
    balance.label = QStringLiteral("Bilanz");
    balance.hasValue = in != 0 && out != 0;
    if (balance.hasValue) {
        balance.percent = std::round(double(out) * 100.0 / double(in));
        balance.colour = BudgetColour(balance.percent);
    }
    balance.tooltip =
        QStringLiteral("Gesamtbilanz\r\nEinnahmen: %1 / Ausgaben: %2")
            .arg(FormatCurrency(CentsToAmount(in)), FormatCurrency(CentsToAmount(out)));
    bars << balance;
    return bars;
}

} // namespace

QList<BudgetBar> LoadBudgetBars(Database& db) {
    // the budgets valid today: kept for the day while nothing changes
    const QString key = QStringLiteral("BudgetBars|") + db.today().toString(Qt::ISODate);
    return db.rememberedOr<QList<BudgetBar>>(key, [&db] { return readBudgetBars(db); });
}

} // namespace wbq
