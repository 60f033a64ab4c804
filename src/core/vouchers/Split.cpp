/*
 * Divides one voucher over several accounts. EqualShares proposes amounts, and BookSplit checks
 * the shares it is given against the voucher's total and appends one VOUCHER row for each usable
 * share. Both calculate in whole cents, so sums compare exactly.
 */
#include "Split.h"

#include "app/Clock.h"
#include "data/Conversions.h"
#include "data/UndoHistory.h"

#include <cmath>

namespace wbq {

// 100.00 over 3 parts is 10000 cents: each part gets 3333 and the first also the remaining 1,
// giving 33.34, 33.33 and 33.33. With fewer cents than parts, the later shares are 0. No parts
// gives an empty list.
QList<double> EqualShares(double amount, int parts) {
    QList<double> shares;
    if (parts <= 0)
        return shares;
    const qint64 cents = qRound64(amount * 100);
    const qint64 each = cents / parts;
    for (int i = 0; i < parts; ++i)
        shares << double(each + (i == 0 ? cents - each * parts : 0)) / 100.0;
    return shares;
}

SaveResult BookSplit(Database& db, const Clock& clock, const VoucherInput& v,
                     const QList<SplitShare>& shares) {
    // The voucher's own account must be chosen as well, though the rows are booked on the accounts
    // of the shares.
    if (auto refusal = CheckVoucher(v, clock))
        return {refusal};
    const qint64 total = qRound64(std::fabs(*ParseAmountText(v.amountText)) * 100);
    qint64 sum = 0;
    QList<SplitShare> booked;
    for (const SplitShare& s : shares) {
        const qint64 cents = qRound64(s.amount * 100);
        // A skipped share does not count towards the sum: 60.00 with an account and 40.00 without
        // one fail against a total of 100.00.
        if (s.accountId > 0 && cents > 0) {
            booked << SplitShare{s.accountId, double(cents) / 100.0};
            sum += cents;
        }
    }
    if (booked.isEmpty())
        return {Refusal{QStringLiteral("Bitte mind. ein Konto mit einem Anteil angeben !!!")}};
    if (sum != total)
        return {Refusal{
            QStringLiteral("Die Anteile ergeben zusammen %1, der Beleg lautet auf %2 "
                           "!!!\nBitte die Anteile anpassen.")
                .arg(FormatCurrency(double(sum) / 100.0), FormatCurrency(double(total) / 100.0))}};

    const QDateTime now = clock.now();
    // The mode alone decides the direction here; v.income is not read.
    const int income = v.mode == VoucherMode::NewIncome ? 1 : 0;
    const QVariant remark = v.remark.isEmpty() ? QVariant() : QVariant(v.remark);
    UndoStep step(db, QStringLiteral("Beleg auf %1 Konten aufgeteilt").arg(booked.size()));
    Transaction tx(db);
    qint64 first = -1;
    for (const SplitShare& s : booked) {
        const qint64 id =
            db.appendRow(QStringLiteral("VOUCHER"), {{QStringLiteral("CREDAT"), now},
                                                     {QStringLiteral("KIND_ID"), v.kindId},
                                                     {QStringLiteral("ACCOUNT_ID"), s.accountId},
                                                     {QStringLiteral("INCOME"), income},
                                                     {QStringLiteral("BUDAT"), v.bookingDate},
                                                     {QStringLiteral("AMOUNT"), s.amount},
                                                     {QStringLiteral("SPEZIAL"), v.special ? 1 : 0},
                                                     {QStringLiteral("REM"), remark}});
        // Keeps the ID of the first row, which stands for the whole split in the result.
        if (first < 0)
            first = id;
    }
    tx.commit();
    return {std::nullopt, first};
}

} // namespace wbq
