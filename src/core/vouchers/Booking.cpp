/*
 * Books vouchers and transfers between accounts, and loads a stored voucher back into the form's
 * input. BookVoucher checks the input, reads the labour share and asks about duplicates before it
 * opens an undo step and a transaction for the rows in VOUCHER and VOUCHERTAX. BookTransfer
 * follows the same pattern with two vouchers. Wrong input comes back as a Refusal, mostly with the
 * field concerned, before anything is written. writeVoucherTax keeps a VOUCHERTAX row only for a
 * voucher with a labour share or the NOTAX mark, so readers must cope with a missing row.
 */
#include "Booking.h"

#include "app/Clock.h"
#include "data/Conversions.h"
#include "data/DateText.h"
#include "data/SqlValues.h"
#include "data/TextRules.h"
#include "data/UndoHistory.h"
#include "masterdata/Kinds.h"
#include "tax/TaxLines.h"

#include <cmath>
#include <variant>

namespace wbq {

bool IsBookingDateInRange(const QDate& date) {
    return date.isValid() && date.year() >= 1900 && date.year() <= 9999;
}

QString BookingDateRangeMessage() {
    // The limits in this text repeat those of IsBookingDateInRange and must change with them.
    return QStringLiteral("Buchungsdatum ungültig (01.01.1900 bis 31.12.9999) !!!");
}

long CountSameVouchers(Database& db, qint64 kindId, const QDate& day, double amount, qint64 maxId) {
    // "+KIND_ID" keeps the planner on the BUDAT index
    QString where = QStringLiteral("+KIND_ID=? AND BUDAT>=? AND BUDAT<? AND abs(AMOUNT-?)<0.005");
    // The values follow the order of the question marks. The tolerance of half a cent absorbs the
    // inexactness of doubles: 12.50 matches a stored 12.5 but not 12.51.
    QVariantList params{kindId, day.toString(Qt::ISODate), DayEndKey(day), std::fabs(amount)};
    // A negative maxId sets no limit. Otherwise vouchers with a higher ID are ignored, while the
    // one with maxId itself counts.
    if (maxId >= 0) {
        where += QStringLiteral(" AND ID<=?");
        params << maxId;
    }
    return GetSqlCount(db, QStringLiteral("ID"), QStringLiteral("VOUCHER"), where, params);
}

std::optional<Refusal> CheckVoucher(const VoucherInput& in, const Clock& clock) {
    if (in.kindId <= 0) // nothing chosen (the transfer kinds are booked by BookTransfer only)
        return Refusal{QStringLiteral("Bitte zuerst eine Belegart auswählen !!!"), VoucherKind};
    if (in.accountId <= 0)
        return Refusal{QStringLiteral("Bitte zuerst ein Konto auswählen !!!"), VoucherAccount};
    // Only zero and unreadable text are refused. A negative amount passes, and BookVoucher stores
    // its absolute value.
    const auto amount = ParseAmountText(in.amountText);
    if (!amount || *amount == 0)
        return Refusal{InvalidAmountMessage(), VoucherAmount};
    // Tested before the range, so that an unreadable date gets its own message.
    if (!in.bookingDate.date().isValid())
        return Refusal{InvalidDateMessage(), VoucherDate};
    if (!IsBookingDateInRange(in.bookingDate.date()))
        return Refusal{BookingDateRangeMessage(), VoucherDate};
    // The time counts too: a later hour of today is already refused.
    if (in.bookingDate > clock.now())
        return Refusal{QStringLiteral("Buchungsdatum liegt in der Zukunft !!!"), VoucherDate};
    if (auto message = CheckRemark(in.remark))
        return Refusal{*message, VoucherRemark};
    return std::nullopt;
}

bool IsLabourKind(Database& db, qint64 kindId) {
    // The transfer kinds have negative IDs and end here without a lookup. The code is checked
    // against all years, not just that of the booking date.
    return kindId > 0 && IsLabourTaxCode(KindTaxLine(db, kindId));
}

namespace {

// The labour share as typed, in cents, checked against the voucher's amount.
std::variant<std::monostate, qint64, Refusal> readLabour(const QString& text, qint64 amountCents) {
    // Nothing typed is a result of its own, different from a typed 0: LoadTaxSummary lists a
    // missing share but accepts a share of 0.
    if (text.trimmed().isEmpty())
        return std::monostate{};
    const auto cents = ReadAmountCents(text);
    if (!cents || *cents < 0)
        return Refusal{QStringLiteral("Arbeitskostenanteil ungültig !!!"), VoucherLabour};
    // The share may equal the amount: 10000 of 10000 cents passes, 10001 doesn't.
    if (*cents > amountCents)
        return Refusal{QStringLiteral("Der Arbeitskostenanteil ist größer als der Betrag !!!"),
                       VoucherLabour};
    return *cents;
}

void writeVoucherTax(Database& db, qint64 id, std::optional<qint64> labourCents, bool noTax) {
    // With nothing to store, the row goes away, so an edit that clears both values leaves no old
    // share behind.
    if (!labourCents && !noTax) {
        db.ExecSql(QStringLiteral("DELETE FROM VOUCHERTAX WHERE VOUCHER_ID=?"), {id});
        return;
    }
    // Replaces the whole row, so a caller that changes one value must pass the other one too. This
    // relies on VOUCHER_ID being unique in the table.
    db.ExecSql(
        QStringLiteral("INSERT OR REPLACE INTO VOUCHERTAX (VOUCHER_ID, LABOUR, NOTAX) "
                       "VALUES (?, ?, ?)"),
        {id, labourCents ? QVariant(CentsToAmount(*labourCents)) : QVariant(), noTax ? 1 : 0});
}

} // namespace

std::optional<Refusal> SetLabourShare(Database& db, qint64 voucherId, const QString& amountText) {
    Statement st =
        db.ExecSql(QStringLiteral("SELECT V.KIND_ID, V.AMOUNT, coalesce(T.NOTAX, 0) FROM VOUCHER V "
                                  "LEFT JOIN VOUCHERTAX T ON T.VOUCHER_ID=V.ID WHERE V.ID=?"),
                   {voucherId});
    if (st.eof())
        return Refusal{QStringLiteral("Den Beleg %1 gibt es nicht.").arg(voucherId)};
    if (!IsLabourKind(db, st.value(0).toLongLong()))
        return Refusal{QStringLiteral("Die Belegart des Belegs %1 steht auf keiner Zeile des "
                                      "§ 35a: ein Arbeitskostenanteil zählt dort nicht.")
                           .arg(voucherId)};
    // An empty text must be refused here: readLabour would return monostate for it, and the
    // std::get<qint64> below would throw.
    if (amountText.trimmed().isEmpty())
        return Refusal{QStringLiteral("Arbeitskostenanteil ungültig !!!"), VoucherLabour};
    const auto labour = readLabour(amountText, AmountToCents(st.value(1).toDouble()));
    if (const auto* refusal = std::get_if<Refusal>(&labour))
        return *refusal;
    // Carried over, because writing the share replaces the row and would otherwise reset the mark.
    const bool noTax = st.value(2).toInt() != 0;
    // Opened after the last refusal, so a refused call leaves no undo step.
    UndoStep step(db, QStringLiteral("Arbeitskostenanteil gesetzt"));
    writeVoucherTax(db, voucherId, std::get<qint64>(labour), noTax);
    return std::nullopt;
}

BookResult BookVoucher(Database& db, const Clock& clock, const VoucherInput& in,
                       const std::function<bool()>& confirmDuplicate) {
    if (auto refusal = CheckVoucher(in, clock))
        return {refusal};
    // The text can be dereferenced without a test because CheckVoucher has already accepted it.
    const double amount = std::fabs(*ParseAmountText(in.amountText));
    // a labour share only where the kind's line takes one
    std::optional<qint64> labourCents;
    // For other kinds the typed share is ignored, even an invalid one, and an edit that moves a
    // voucher to such a kind drops its stored share. An empty share doesn't stop the booking.
    if (IsLabourKind(db, in.kindId)) {
        const auto labour = readLabour(in.labourText, AmountToCents(amount));
        if (const auto* refusal = std::get_if<Refusal>(&labour))
            return {*refusal};
        if (const auto* cents = std::get_if<qint64>(&labour))
            labourCents = *cents;
    }
    const bool edit = in.mode == VoucherMode::Edit;
    // An edited voucher could match itself, so only new and copied ones are compared. The callback
    // runs only if there is a match, and must not be empty then; its false ends the call with the
    // second field set and nothing written.
    if (!edit) {
        const long same = CountSameVouchers(db, in.kindId, in.bookingDate.date(), amount);
        if (same > 0 && !confirmDuplicate())
            return {std::nullopt, true};
    }
    const QVariant remark = in.remark.isEmpty() ? QVariant() : QVariant(in.remark);
    const QDateTime now = clock.now();
    // Declared before the transaction and therefore destroyed after it, so the step encloses the
    // whole write.
    UndoStep step(db, edit                           ? QStringLiteral("Beleg geändert")
                      : in.mode == VoucherMode::Copy ? QStringLiteral("Beleg kopiert")
                                                     : QStringLiteral("Beleg gebucht"));
    Transaction tx(db);
    if (edit) {
        // INCOME isn't among the columns, so an edit can't turn an expense into a receipt. CREDAT
        // takes the time of the edit.
        db.ExecSql(QStringLiteral("UPDATE VOUCHER SET CREDAT=?, KIND_ID=?, ACCOUNT_ID=?, BUDAT=?, "
                                  "AMOUNT=?, SPEZIAL=?, REM=? WHERE ID=?"),
                   {now, in.kindId, in.accountId, in.bookingDate, amount, in.special ? 1 : 0,
                    remark, in.voucherId});
        // Stays before the commit, so that the voucher and its tax row belong to the same
        // transaction.
        writeVoucherTax(db, in.voucherId, labourCents, in.noTax);
        tx.commit();
        return {std::nullopt, false, in.voucherId};
    }
    // The two modes for new vouchers fix the direction themselves; a copy takes it from the input,
    // where LoadVoucher has put that of the source.
    const int income = in.mode == VoucherMode::NewIncome    ? 1
                       : in.mode == VoucherMode::NewExpense ? 0
                                                            : in.income;
    // The tax row needs the new ID, so the voucher has to be appended first.
    const qint64 id =
        db.appendRow(QStringLiteral("VOUCHER"), {{QStringLiteral("CREDAT"), now},
                                                 {QStringLiteral("KIND_ID"), in.kindId},
                                                 {QStringLiteral("ACCOUNT_ID"), in.accountId},
                                                 {QStringLiteral("INCOME"), income},
                                                 {QStringLiteral("BUDAT"), in.bookingDate},
                                                 {QStringLiteral("AMOUNT"), amount},
                                                 {QStringLiteral("SPEZIAL"), in.special ? 1 : 0},
                                                 {QStringLiteral("REM"), remark}});
    writeVoucherTax(db, id, labourCents, in.noTax);
    tx.commit();
    return {std::nullopt, false, id};
}

std::optional<VoucherInput> LoadVoucher(Database& db, qint64 id, VoucherMode mode) {
    Statement st = db.ExecSql(QStringLiteral("SELECT * FROM VOUCHER WHERE ID=?"), {id});
    if (st.eof())
        return std::nullopt;
    VoucherInput v;
    v.mode = mode;
    v.voucherId = id;
    v.income = st.value(QStringLiteral("INCOME")).toInt();
    v.kindId = st.value(QStringLiteral("KIND_ID")).toLongLong();
    v.accountId = st.value(QStringLiteral("ACCOUNT_ID")).toLongLong();
    v.bookingDate = st.value(QStringLiteral("BUDAT")).toDateTime();
    // Back to text with two decimals, since BookVoucher parses the amount from text again.
    v.amountText = VariantToString(st.value(QStringLiteral("AMOUNT")), QStringLiteral("%.2lf"));
    v.special = st.value(QStringLiteral("SPEZIAL")).toInt() != 0;
    v.remark = VariantToString(st.value(QStringLiteral("REM")));
    Statement tax =
        db.ExecSql(QStringLiteral("SELECT LABOUR, NOTAX FROM VOUCHERTAX WHERE VOUCHER_ID=?"), {id});
    // Without a tax row, labourText and noTax keep their initial values.
    if (!tax.eof()) {
        v.labourText = VariantToString(tax.value(0), QStringLiteral("%.2lf"));
        v.noTax = tax.value(1).toInt() != 0;
    }
    return v;
}

SaveResult BookTransfer(Database& db, const Clock& clock, const TransferInput& in) {
    const auto amount = ParseAmountText(in.amountText);
    // Unlike a voucher, a transfer must have a positive amount; its direction comes from the two
    // accounts.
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
    const QDateTime now = clock.now();
    const QVariant remark = in.remark.isEmpty() ? QVariant() : QVariant(in.remark);
    UndoStep step(db, QStringLiteral("Kontentransfer gebucht"));
    // Both vouchers go into one transaction. One without the other would take money from an
    // account, or add it, with no counterpart.
    Transaction tx(db);
    // The outgoing half has kind -1 and INCOME 0, the incoming half below kind -2 and INCOME 1. A
    // transfer of 50 thus books 50 out of one account and 50 into the other, with the same date,
    // remark and CREDAT.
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
    // The ID returned is that of the outgoing voucher.
    return {std::nullopt, out};
}

SqlQuery RemarkSuggestionsQuery(int income) {
    // The constant first column leaves DISTINCT to work on the remark alone. The limit keeps the
    // first 100 in alphabetical order, not the latest. GERMAN isn't a built-in collation of
    // SQLite, so the connection must have it registered.
    return {QStringLiteral("SELECT DISTINCT 0, REM FROM VOUCHER WHERE INCOME=? AND NOT REM IS NULL "
                           "ORDER BY REM COLLATE GERMAN LIMIT 100"),
            {income}};
}

} // namespace wbq
