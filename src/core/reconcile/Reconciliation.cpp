/*
 * Computes what the program holds an account's balance to be on given days and sets it beside the
 * balances the bank stated. Balances start from the account's opening day and amount, to which the
 * signed vouchers are added; netCents picks the cheaper of two ways to sum them. ProgramBalancesAt
 * is the common base of Reconcile and CompareWithBank, while AccountBalanceCents calls netCents
 * directly. The remaining functions find vouchers that lie within the days the bank reported on
 * but have no entry in IMPREF. Amounts are summed in cents, and nothing here writes vouchers or
 * balances.
 */
#include "Reconciliation.h"

#include "BankBalances.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/Database.h"
#include "data/SqlValues.h"
#include "frame/Balance.h"
#include "masterdata/AccountStart.h"

namespace wbq {

namespace {

// Income counts positive and everything else negative, so a query using this must limit INCOME to
// 0 and 1 itself.
QString signedCents() {
    return QStringLiteral("iif(INCOME=1, %1, -%1)").arg(CentsSql(QStringLiteral("AMOUNT")));
}

// The sum of the account's vouchers whose day satisfies 'where', read from
// the account's date index.
qint64 sumWhere(Database& db, qint64 account, const QString& where, const QVariantList& params) {
    // total() gives 0.0 rather than NULL when no voucher matches, so an empty range sums to 0. The
    // account is bound first, so 'where' may hold placeholders only for 'params', in their order.
    // SQLite refuses the statement if the index named by INDEXED BY does not exist.
    return qint64(db.ExecSql(QStringLiteral("SELECT total(%1) FROM VOUCHER INDEXED BY "
                                            "VOUCHER_ACCOUNT_ID WHERE ACCOUNT_ID=? AND INCOME IN "
                                            "(0, 1) AND %2")
                                 .arg(signedCents(), where),
                             QVariantList{account} + params)
                      .value(0)
                      .toDouble());
}

// The vouchers' sum of the account in [from, to] (days; an invalid 'from'
// from the first voucher on). The shorter way: the days themselves, or the
// account's running total less the days outside, whichever spans fewer days
// of the file's vouchers.
qint64 netCents(Database& db, qint64 account, const QDate& from, const QDate& to) {
    const QString fromKey = from.isValid() ? from.toString(Qt::ISODate) : QString();
    const QString toKey = DayEndKey(to);
    if (HasRunningTotals(db)) {
        // The span covers the vouchers of all accounts and only decides which way is taken; the
        // sum itself does not depend on it.
        const auto span =
            db.rememberedOr<QPair<QDate, QDate>>(QStringLiteral("VoucherDaySpan"), [&db] {
                // each on its own, so that both are read from the end of the date index
                return qMakePair(db.ExecSql(QStringLiteral("SELECT min(BUDAT) FROM VOUCHER"))
                                     .value(0)
                                     .toDateTime()
                                     .date(),
                                 db.ExecSql(QStringLiteral("SELECT max(BUDAT) FROM VOUCHER"))
                                     .value(0)
                                     .toDateTime()
                                     .date());
            });
        if (span.first.isValid() && span.second.isValid()) {
            const QDate first = std::max(span.first, from.isValid() ? from : span.first);
            const QDate last = std::min(span.second, to);
            // A range wholly before or after the span would give a negative count; as 0 it leads
            // to the direct sum below.
            const qint64 inside = std::max<qint64>(0, first.daysTo(last));
            const qint64 outside = span.first.daysTo(span.second) - inside;
            // With vouchers from 1 January to 31 December 2024 and a range from the start to 30
            // November, 334 days lie inside and 31 outside, so the total less December is the
            // shorter way. On a tie the days themselves are summed.
            if (outside < inside) {
                qint64 net = qint64(
                    db.ExecSql(QStringLiteral("SELECT total(iif(INCOME=1, CENTS, -CENTS)) FROM "
                                              "VOUCHER_TOTALS WHERE ACCOUNT_ID=? AND INCOME IN "
                                              "(0, 1)"),
                               {account})
                        .value(0)
                        .toDouble());
                if (from.isValid())
                    net -= sumWhere(db, account, QStringLiteral("BUDAT<?"), {fromKey});
                net -= sumWhere(db, account, QStringLiteral("BUDAT>=?"), {toKey});
                // A voucher without a date is part of the running total but meets neither date
                // comparison. It has to come off here, or the two ways would give different sums.
                net -= sumWhere(db, account, QStringLiteral("BUDAT IS NULL"), {});
                return net;
            }
        }
    }
    return from.isValid()
               ? sumWhere(db, account, QStringLiteral("BUDAT>=? AND BUDAT<?"), {fromKey, toKey})
               : sumWhere(db, account, QStringLiteral("BUDAT<?"), {toKey});
}

} // namespace

// The result has one entry for each of 'days', in the same order. 'days' must ascend: the skipping
// of early days, the query's bounds and the single pass all rely on it.
QList<std::optional<qint64>> ProgramBalancesAt(Database& db, qint64 account,
                                               const QList<QDate>& days) {
    QList<std::optional<qint64>> out;
    if (days.isEmpty())
        return out;
    const AccountStart start = LoadAccountStart(db, account);
    // Without an opening day this stays invalid: no day is skipped and the vouchers count from the
    // first one on.
    const QDate from = start.openingDay.value_or(QDate());
    qsizetype i = 0;
    for (; i < days.size() && from.isValid() && days[i] < from; ++i)
        out << std::nullopt;
    if (i == days.size())
        return out;
    // Only the first counted day needs a full sum; each later day adds the vouchers since the one
    // before.
    qint64 balance = start.openingCents + netCents(db, account, from, days[i]);
    out << balance;
    if (i + 1 == days.size())
        return out;
    // the days after: one pass over the vouchers between them, in date order
    Statement st = db.ExecSql(QStringLiteral("SELECT BUDAT, %1 FROM VOUCHER INDEXED BY "
                                             "VOUCHER_ACCOUNT_ID WHERE ACCOUNT_ID=? AND INCOME "
                                             "IN (0, 1) AND BUDAT>=? AND BUDAT<? ORDER BY BUDAT")
                                  .arg(signedCents()),
                              {account, DayEndKey(days[i]), DayEndKey(days.last())});
    for (++i; i < days.size(); ++i) {
        const QString end = DayEndKey(days[i]);
        // The statement keeps its place between days: a voucher past this day's end stays current
        // and is added for a later day. A day listed twice finds nothing new and repeats the
        // balance.
        for (; !st.eof() && st.value(0).toString() < end; st.moveNext())
            balance += qint64(st.value(1).toDouble());
        out << balance;
    }
    return out;
}

// The far end date takes in vouchers dated ahead as well. Vouchers before the opening day are not
// counted, since the opening amount stands for them.
qint64 AccountBalanceCents(Database& db, qint64 account) {
    const AccountStart start = LoadAccountStart(db, account);
    return start.openingCents +
           netCents(db, account, start.openingDay.value_or(QDate()), QDate(9999, 12, 31));
}

// The bank's balances come oldest first, the order ProgramBalancesAt requires. firstDifference is
// an index into 'days' and stays -1 when nothing differs; days before the opening day count as
// agreeing.
Reconciliation Reconcile(Database& db, qint64 account) {
    Reconciliation r;
    const QList<BankBalance> bank = BankBalances(db, account);
    QList<QDate> days;
    for (const BankBalance& b : bank)
        days << b.day;
    const QList<std::optional<qint64>> program = ProgramBalancesAt(db, account, days);
    for (qsizetype i = 0; i < bank.size(); ++i) {
        r.days << ReconcileDay{bank[i].day, bank[i].cents, program.value(i)};
        if (r.firstDifference < 0 && !r.days.last().agrees())
            r.firstDifference = int(i);
    }
    return r;
}

// The difference is the program's balance less the bank's: 120000 against 123456 cents gives
// -3456. A day before the opening day has no program balance and gets no difference.
QString BankComparison::text() const {
    const QString line =
        QStringLiteral("laut Bank am %1: %2 – im Programm: %3")
            .arg(day.day.toString(QStringLiteral("dd.MM.yyyy")),
                 FormatCurrency(CentsToAmount(day.bankCents)),
                 day.programCents ? FormatCurrency(CentsToAmount(*day.programCents))
                                  : QStringLiteral("vor dem Anfangsbestand"));
    return day.agrees() ? line
                        : line + QStringLiteral(" (Differenz %1)")
                                     .arg(FormatCurrency(CentsToAmount(day.differenceCents())));
}

std::optional<BankComparison> CompareWithBank(Database& db, qint64 account) {
    const auto last = LastBankBalance(db, account);
    if (!last)
        return std::nullopt;
    return BankComparison{
        ReconcileDay{last->day, last->cents, ProgramBalancesAt(db, account, {last->day}).value(0)}};
}

// For an account without a bank balance min and max are NULL, the comparisons are not true, and
// none of its vouchers meets the condition. Keep the bounds in step with UnconfirmedVouchers.
QString UnconfirmedCondition(const QString& row) {
    // the first clause lets the date index skip what lies before any
    // statement; dates are "yyyy-MM-dd hh:mm:ss" text, a day ends at its "~"
    return QStringLiteral(
               "%1.BUDAT >= (SELECT substr(min(DAY), 1, 10) FROM BANKBAL) AND "
               "%1.BUDAT >= (SELECT substr(min(B.DAY), 1, 10) FROM BANKBAL B WHERE "
               "B.ACCOUNT_ID=%1.ACCOUNT_ID) AND %1.BUDAT < (SELECT substr(max(B.DAY), 1, 10) || "
               "'~' FROM BANKBAL B WHERE B.ACCOUNT_ID=%1.ACCOUNT_ID) AND NOT EXISTS (SELECT 1 "
               "FROM IMPREF R WHERE R.VOUCHER_ID=%1.ID)")
        .arg(row);
}

QList<qint64> UnconfirmedVouchers(Database& db, qint64 account) {
    QList<qint64> out;
    const QList<BankBalance> bank = BankBalances(db, account);
    // The list must not be empty, as its first and last day bound the query below.
    if (bank.isEmpty() || !HasTable(db, QStringLiteral("IMPREF")))
        return out;
    // UnconfirmedCondition for one account, its days bound: read from its date index alone
    for (Statement st = db.ExecSql(
             QStringLiteral("SELECT V.ID FROM VOUCHER V INDEXED BY VOUCHER_ACCOUNT_ID WHERE "
                            "V.ACCOUNT_ID=? AND V.BUDAT>=? AND V.BUDAT<? AND NOT EXISTS (SELECT 1 "
                            "FROM IMPREF R WHERE R.VOUCHER_ID=V.ID) ORDER BY V.BUDAT, V.ID"),
             {account, bank.first().day.toString(Qt::ISODate), DayEndKey(bank.last().day)});
         !st.eof(); st.moveNext())
        out << st.value(0).toLongLong();
    return out;
}

} // namespace wbq
