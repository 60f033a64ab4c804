/*
 * Validates vouchers and account transfers and writes them as rows of VOUCHER. Input runs through
 * a chain of checks that stops at the first Refusal, which names the field at fault, and only
 * input that passes reaches the database. BookVoucher relies on CheckVoucher, then asks about
 * duplicates, then updates or appends one row; BookTransfer has its own checks and appends two
 * linked rows. LoadVoucher goes the other way and turns a stored row back into input for
 * BookVoucher. Amounts are stored positive, with the direction held in INCOME.
 */
#include "Booking.h"

#include "app/Clock.h"
#include "data/Conversions.h"
#include "data/DateText.h"
#include "data/SqlValues.h"
#include "data/TextRules.h"
#include "data/UndoHistory.h"

#include <cmath>

namespace wbq {

bool IsBookingDateInRange(const QDate& date) {
    return date.isValid() && date.year() >= 1900 && date.year() <= 9999;
}

QString BookingDateRangeMessage() {
    return QStringLiteral("Buchungsdatum ungültig (01.01.1900 bis 31.12.9999) !!!");
}

// The day is a half-open range, so BUDAT values with any time of day match: as text, the bare ISO
// date sorts before the same date followed by a time. The amount is compared with a tolerance
// because it is a double: 12.50 matches a stored 12.50 with rounding noise, but not 12.51, which
// is 0.01 away.
long CountSameVouchers(Database& db, qint64 kindId, const QDate& day, double amount, qint64 maxId) {
    // "+KIND_ID" keeps the planner on the BUDAT index
    QString where = QStringLiteral("+KIND_ID=? AND BUDAT>=? AND BUDAT<? AND abs(AMOUNT-?)<0.005");
    QVariantList params{kindId, day.toString(Qt::ISODate), DayEndKey(day), std::fabs(amount)};
    // A negative maxId means no bound; 0 is already a real bound.
    if (maxId >= 0) {
        where += QStringLiteral(" AND ID<=?");
        params << maxId;
    }
    return GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("VOUCHER"), where, params);
}

// The order of the checks decides which message the user sees when several fields are wrong.
// BookSplit runs the same checks before it divides a voucher.
std::optional<Refusal> CheckVoucher(const VoucherInput& in, const Clock& clock) {
    if (in.kindId <= 0) // nothing chosen (the transfer kinds are booked by BookTransfer only)
        return Refusal{QStringLiteral("Bitte zuerst eine Belegart auswählen !!!"), VoucherKind};
    if (in.accountId <= 0)
        return Refusal{QStringLiteral("Bitte zuerst ein Konto auswählen !!!"), VoucherAccount};
    const auto amount = ParseAmountText(in.amountText);
    // A negative amount passes, since the callers drop the sign; only unreadable text and zero are
    // refused.
    if (!amount || *amount == 0)
        return Refusal{InvalidAmountMessage(), VoucherAmount};
    if (!in.bookingDate.date().isValid())
        return Refusal{InvalidDateMessage(), VoucherDate};
    if (!IsBookingDateInRange(in.bookingDate.date()))
        return Refusal{BookingDateRangeMessage(), VoucherDate};
    // Compares date and time, not just the day: at 14:00, a booking for 15:00 today is refused.
    if (in.bookingDate > clock.now())
        return Refusal{QStringLiteral("Buchungsdatum liegt in der Zukunft !!!"), VoucherDate};
    if (auto message = CheckRemark(in.remark))
        return Refusal{*message, VoucherRemark};
    return std::nullopt;
}

BookResult BookVoucher(Database& db, const Clock& clock, const VoucherInput& in,
                       const std::function<bool()>& confirmDuplicate) {
    if (auto refusal = CheckVoucher(in, clock))
        return {refusal};
    // The dereference needs the check above, which has already parsed the same text and refused it
    // if that failed. An entered -5 becomes 5, because the sign carries no direction.
    const double amount = std::fabs(*ParseAmountText(in.amountText));
    const bool edit = in.mode == VoucherMode::Edit;
    if (!edit) {
        // Counted before the undo step and any write, so a declined question leaves the table
        // untouched. An edit is exempt, as it would otherwise find its own row.
        const long same = CountSameVouchers(db, in.kindId, in.bookingDate.date(), amount);
        if (same > 0 && !confirmDuplicate())
            return {std::nullopt, true};
    }
    // An empty remark is stored as NULL, which RemarkSuggestionsQuery filters out.
    const QVariant remark = in.remark.isEmpty() ? QVariant() : QVariant(in.remark);
    const QDateTime now = clock.now();
    UndoStep step(db, edit                           ? QStringLiteral("Beleg geändert")
                      : in.mode == VoucherMode::Copy ? QStringLiteral("Beleg kopiert")
                                                     : QStringLiteral("Beleg gebucht"));
    if (edit) {
        // INCOME is not among the columns set, so an edit keeps the direction of the stored row
        // whatever the input says.
        db.ExecSql(QStringLiteral("UPDATE VOUCHER SET CREDAT=?, KIND_ID=?, ACCOUNT_ID=?, BUDAT=?, "
                                  "AMOUNT=?, SPEZIAL=?, REM=? WHERE ID=?"),
                   {now, in.kindId, in.accountId, in.bookingDate, amount, in.special ? 1 : 0,
                    remark, in.voucherId});
        return {std::nullopt, false, in.voucherId};
    }
    // Edit has returned by now, so the last branch serves Copy, which takes the direction of the
    // voucher it was loaded from.
    const int income = in.mode == VoucherMode::NewIncome    ? 1
                       : in.mode == VoucherMode::NewExpense ? 0
                                                            : in.income;
    const qint64 id =
        db.appendRow(QStringLiteral("VOUCHER"), {{QStringLiteral("CREDAT"), now},
                                                 {QStringLiteral("KIND_ID"), in.kindId},
                                                 {QStringLiteral("ACCOUNT_ID"), in.accountId},
                                                 {QStringLiteral("INCOME"), income},
                                                 {QStringLiteral("BUDAT"), in.bookingDate},
                                                 {QStringLiteral("AMOUNT"), amount},
                                                 {QStringLiteral("SPEZIAL"), in.special ? 1 : 0},
                                                 {QStringLiteral("REM"), remark}});
    return {std::nullopt, false, id};
}

std::optional<VoucherInput> LoadVoucher(Database& db, qint64 id, VoucherMode mode) {
    Statement st = db.ExecSql(QStringLiteral("SELECT * FROM VOUCHER WHERE ID=?"), {id});
    if (st.eof())
        return std::nullopt;
    VoucherInput v;
    v.mode = mode;
    // Set for Copy too, but BookVoucher reads it only in Edit mode; a copy gets a new ID.
    v.voucherId = id;
    v.income = st.value(QStringLiteral("INCOME")).toInt();
    v.kindId = st.value(QStringLiteral("KIND_ID")).toLongLong();
    v.accountId = st.value(QStringLiteral("ACCOUNT_ID")).toLongLong();
    v.bookingDate = st.value(QStringLiteral("BUDAT")).toDateTime();
    // Two decimals, so a stored 12.5 is offered with both cent digits; BookVoucher parses this
    // text again on saving.
    v.amountText = VariantToString(st.value(QStringLiteral("AMOUNT")), QStringLiteral("%.2lf"));
    v.special = st.value(QStringLiteral("SPEZIAL")).toInt() != 0;
    v.remark = VariantToString(st.value(QStringLiteral("REM")));
    return v;
}

// Unlike CheckVoucher, this refuses a negative amount: the direction comes from the two accounts
// alone.
SaveResult BookTransfer(Database& db, const Clock& clock, const TransferInput& in) {
    const auto amount = ParseAmountText(in.amountText);
    if (!amount || *amount <= 0)
        return {Refusal{InvalidAmountMessage(), TransferAmount}};
    if (in.fromAccount <= 0)
        return {Refusal{QStringLiteral("Bitte zuerst von Konto auswählen !!!"), TransferFrom}};
    if (in.toAccount <= 0)
        return {Refusal{QStringLiteral("Bitte zuerst nach Konto auswählen !!!"), TransferTo}};
    if (in.fromAccount == in.toAccount)
        return {Refusal{QStringLiteral("Bitte unterschiedliche Konten auswählen !!!"), TransferTo}};
    if (!in.bookingDate.date().isValid())
        return {Refusal{InvalidDateMessage(), TransferDate}};
    if (!IsBookingDateInRange(in.bookingDate.date()))
        return {Refusal{BookingDateRangeMessage(), TransferDate}};
    if (auto message = CheckRemark(in.remark))
        return {Refusal{*message, TransferRemark}};
    // Read once and used for both rows. DeleteVouchers finds the other half by equal CREDAT and
    // AMOUNT and by the kind -3-KIND_ID, so -1 leads to -2 and back; two separate clock readings
    // could break that link.
    const QDateTime now = clock.now();
    const QVariant remark = in.remark.isEmpty() ? QVariant() : QVariant(in.remark);
    UndoStep step(db, QStringLiteral("Kontentransfer gebucht"));
    // Declared after the undo step and therefore destroyed before it. If either insert throws,
    // commit is not reached and neither half stays behind.
    Transaction tx(db);
    // The outgoing half, kind -1 with INCOME 0; its ID is the one returned for the pair.
    const qint64 out =
        db.appendRow(QStringLiteral("VOUCHER"), {{QStringLiteral("CREDAT"), now},
                                                 {QStringLiteral("KIND_ID"), -1},
                                                 {QStringLiteral("ACCOUNT_ID"), in.fromAccount},
                                                 {QStringLiteral("INCOME"), 0},
                                                 {QStringLiteral("BUDAT"), in.bookingDate},
                                                 {QStringLiteral("AMOUNT"), *amount},
                                                 {QStringLiteral("SPEZIAL"), 0},
                                                 {QStringLiteral("REM"), remark}});
    db.appendRow(QStringLiteral("VOUCHER"), {{QStringLiteral("CREDAT"), now},
                                             {QStringLiteral("KIND_ID"), -2},
                                             {QStringLiteral("ACCOUNT_ID"), in.toAccount},
                                             {QStringLiteral("INCOME"), 1},
                                             {QStringLiteral("BUDAT"), in.bookingDate},
                                             {QStringLiteral("AMOUNT"), *amount},
                                             {QStringLiteral("SPEZIAL"), 0},
                                             {QStringLiteral("REM"), remark}});
    tx.commit();
    return {std::nullopt, out};
}

// The constant first column does not affect DISTINCT. The limit applies after sorting, so the 100
// remarks are the first in German order, not the latest.
SqlQuery RemarkSuggestionsQuery(int income) {
    return {QStringLiteral("SELECT DISTINCT 0, REM FROM VOUCHER WHERE INCOME=? AND NOT REM IS NULL "
                           "ORDER BY REM COLLATE GERMAN LIMIT 100"),
            {income}};
}

} // namespace wbq
