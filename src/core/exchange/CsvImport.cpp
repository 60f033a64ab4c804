/*
 * Turns a delimited bank statement into vouchers in two separate steps. ReadStatement decodes the
 * bytes, splits them into records by the account's settings and sorts each record into rows or
 * left-out lines, without a database. Its rows come out with no kind, so the caller has to fill in
 * kindId, kindName and income before BookImport, which passes over whatever is still not bookable.
 * BookImport then writes the rest inside one undo step and one transaction.
 */
#include "CsvImport.h"

#include "CsvReader.h"
#include "app/Clock.h"
#include "data/Amount.h"
#include "data/SqlValues.h"
#include "data/TextRules.h"
#include "data/UndoHistory.h"
#include "vouchers/Booking.h"

#include <algorithm>
#include <cstdlib>

namespace wbq {

std::optional<ImportSettings> LoadImportSettings(Database& db, qint64 accountId) {
    Statement st = db.ExecSql(QStringLiteral("SELECT FRMT, SEPARATOR, CLIPPER, SKIP_LINES, BUDAT, "
                                             "AMOUNT, REM1, REM2, SIGN_COL, CREDIT_COL FROM IMP "
                                             "WHERE ACCOUNT_ID=?"),
                              {accountId});
    if (st.eof())
        return std::nullopt;
    ImportSettings s;
    s.format = st.value(0).toInt();
    const QString separator = st.value(1).toString();
    // An empty stored separator keeps the default ';', while an empty CLIPPER below really means
    // "no quote character".
    if (!separator.isEmpty())
        s.separator = separator.at(0);
    const QString quote = st.value(2).toString();
    s.quote = quote.isEmpty() ? QChar() : quote.at(0);
    s.skipLines = std::max(0, st.value(3).toInt());
    // toInt gives 0 for NULL or for text that is no number, and column 0 means "not used".
    s.dateColumn = st.value(4).toInt();
    s.amountColumn = st.value(5).toInt();
    s.remark1 = st.value(6).toInt();
    s.remark2 = st.value(7).toInt();
    s.signColumn = st.value(8).toInt();
    s.creditColumn = st.value(9).toInt();
    return s;
}

void SaveImportSettings(Database& db, qint64 accountId, const ImportSettings& s) {
    // Declared before the transaction and so destroyed after it: the undo step outlives the commit
    // or the rollback.
    UndoStep step(db, QStringLiteral("Importeinstellungen gespeichert"));
    Transaction tx(db);
    // Delete and append serve an account with or without a row alike. If the append throws, commit
    // is never reached and the old settings stay.
    db.ExecSql(QStringLiteral("DELETE FROM IMP WHERE ACCOUNT_ID=?"), {accountId});
    db.appendRow(QStringLiteral("IMP"),
                 {{QStringLiteral("ACCOUNT_ID"), accountId},
                  {QStringLiteral("FRMT"), s.format},
                  {QStringLiteral("SEPARATOR"), QString(s.separator)},
                  {QStringLiteral("CLIPPER"), s.quote.isNull() ? QString() : QString(s.quote)},
                  {QStringLiteral("SKIP_LINES"), s.skipLines},
                  {QStringLiteral("BUDAT"), s.dateColumn},
                  {QStringLiteral("AMOUNT"), s.amountColumn},
                  {QStringLiteral("REM1"), s.remark1},
                  {QStringLiteral("REM2"), s.remark2},
                  {QStringLiteral("SIGN_COL"), s.signColumn},
                  {QStringLiteral("CREDIT_COL"), s.creditColumn}});
    tx.commit();
}

namespace {

// The signed amount of a record: from one column, from a debit and a credit
// column, with the sign from an S/H column. nullopt when it is no amount.
std::optional<qint64> readAmount(const ImportSettings& s, const QString& amountText,
                                 const QString& creditText, const QString& signText) {
    std::optional<qint64> cents;
    // With two columns the column decides the sign, not the text: 1250 cents in the debit column
    // give -1250, in the credit column 1250, even if the debit is already written with a minus.
    if (s.creditColumn > 0) {
        const auto debit = amountText.isEmpty() ? std::nullopt : ReadAmountCents(amountText);
        const auto credit = creditText.isEmpty() ? std::nullopt : ReadAmountCents(creditText);
        // Text that is no amount spoils the record even when the other column is readable; only an
        // empty column may be ignored.
        if ((!amountText.isEmpty() && !debit) || (!creditText.isEmpty() && !credit))
            return std::nullopt;
        if (!debit && !credit)
            return std::nullopt;
        // An empty column and a zero count the same, so 0 beside 1250 is no conflict. Two zeros
        // give 0 cents, which bookable() refuses later.
        const qint64 d = debit.value_or(0);
        const qint64 c = credit.value_or(0);
        if (d != 0 && c != 0)
            return std::nullopt; // both sides: which one is meant?
        cents = d != 0 ? -std::llabs(d) : std::llabs(c);
    } else {
        cents = ReadAmountCents(amountText);
    }
    // Runs after both ways of reading and replaces the sign found there: -1250 with "H" becomes
    // 1250. An empty or unknown mark makes the amount unreadable, as its direction would be a
    // guess.
    if (cents && s.signColumn > 0) {
        const QString sign = signText.trimmed().toUpper();
        if (sign == QLatin1String("S") || sign == QLatin1String("-"))
            cents = -std::llabs(*cents);
        else if (sign == QLatin1String("H") || sign == QLatin1String("+"))
            cents = std::llabs(*cents);
        else
            return std::nullopt;
    }
    return cents;
}

// Looks for the word anywhere in any field, so a booking whose remark mentions it matches too.
// ReadStatement therefore asks only once an empty line has followed the bookings.
bool isBalanceLine(const CsvRecord& r) {
    for (const QString& f : r.fields)
        if (f.contains(QLatin1String("saldo"), Qt::CaseInsensitive) ||
            f.contains(QLatin1String("kontostand"), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

ImportReadResult ReadStatement(const QByteArray& bytes, const ImportSettings& s) {
    ImportReadResult result;
    // Columns count from 1, so the highest one in use is also the least number of fields: date 1,
    // remark 3 and amount 5 need 5, and a record of 4 is left out.
    const int needed = std::max(
        {s.dateColumn, s.amountColumn, s.remark1, s.remark2, s.signColumn, s.creditColumn});
    // A column set to 0 reads as empty text, which is what readAmount and the remark code expect
    // of an unused one.
    const auto field = [](const CsvRecord& r, int column) {
        return column >= 1 && column <= r.fields.size() ? r.fields.at(column - 1) : QString();
    };
    bool bookingsSeen = false;
    bool belowBookings = false; // an empty line has followed bookings
    for (const CsvRecord& r :
         ReadCsvRecords(DecodeStatementText(bytes), s.separator, s.quote, s.skipLines)) {
        const auto leaveOut = [&](const QString& reason) {
            result.leftOut << LeftOutLine{r.line, r.text.left(RemarkLength), reason};
        };
        // Tested before the fields are used: with the quote read as a plain character, separators
        // meant to be inside it have split the field, and the column numbers no longer fit.
        if (r.unclosedQuote) {
            leaveOut(QStringLiteral("Anführungszeichen nicht geschlossen"));
            continue;
        }
        if (r.fields.size() < needed) {
            leaveOut(QStringLiteral("zu wenige Spalten"));
            continue;
        }
        // a balance below the bookings looks like one: shown, never booked
        belowBookings = belowBookings || (bookingsSeen && r.afterEmptyLine);
        if (belowBookings && isBalanceLine(r)) {
            leaveOut(QStringLiteral("Saldo- oder Kontostandzeile"));
            continue;
        }
        ImportRow row;
        row.line = r.line;
        row.dateText = field(r, s.dateColumn);
        row.amountText = field(r, s.amountColumn);
        const QString creditText = field(r, s.creditColumn);
        row.date = ReadImportDate(row.dateText);
        row.cents = readAmount(s, row.amountText, creditText, field(r, s.signColumn));
        // Only after readAmount, which must see the debit column as empty. From here on the text
        // shows the column that was filled.
        if (row.amountText.isEmpty())
            row.amountText = creditText;
        // A record with just one of the two is kept as a row, so that it is shown with its
        // unreadable part; bookable() keeps it from being booked.
        if (!row.date && !row.cents) {
            // a heading, a note or a balance line without a booking date
            leaveOut(QStringLiteral("weder Datum noch Betrag"));
            continue;
        }
        bookingsSeen = true;
        QString remark = field(r, s.remark1);
        // Taken before the second remark is appended, so the payee is the first column alone.
        row.payee = CleanRemark(remark);
        if (s.remark2 > 0)
            remark += QLatin1Char(' ') + field(r, s.remark2);
        row.remark = CleanRemark(remark);
        result.rows << row;
    }
    return result;
}

// Skipped rows do not stop the run: result.rows counts all rows handed in, result.imported those
// written. The time is read once, so all vouchers share one creation time and one "today".
ImportBookResult BookImport(Database& db, const Clock& clock, qint64 accountId,
                            const QList<ImportRow>& rows,
                            const std::function<bool(const QString&)>& confirmDuplicate) {
    ImportBookResult result;
    result.rows = int(rows.size());
    const QDateTime now = clock.now();
    UndoStep step(db, {});
    Transaction tx(db);
    // the vouchers that existed before this run: the statement's own rows
    // are never duplicates of each other
    const qint64 before =
        GetSqlMax(db, QStringLiteral("ID"), QStringLiteral("VOUCHER"), {}).toLongLong();
    for (const ImportRow& row : rows) {
        // bookable() has to come first: it guarantees the date and the cents that are dereferenced
        // after it.
        if (!row.bookable() || !IsBookingDateInRange(*row.date) || *row.date > now.date())
            continue;
        // Stored without a sign, since INCOME holds the direction. The duplicate check needs the
        // same unsigned value; only the question shows the signed one.
        const double amount = CentsToAmount(std::llabs(*row.cents));
        const long same = CountSameVouchers(db, row.kindId, *row.date, amount, before);
        // Without a callback a duplicate is skipped silently. The question is asked while the
        // transaction is open, once for each such row.
        if (same > 0 &&
            !(confirmDuplicate &&
              confirmDuplicate(QStringLiteral("Ein gleicher Buchungsbetrag zu diesem Datum ist "
                                              "bereits vorhanden !!!\n(%1, %2, %3)\nDennoch "
                                              "importieren?")
                                   .arg(row.kindName,
                                        row.date->toString(QStringLiteral("dd.MM.yyyy")),
                                        QString::asprintf("%.2f", CentsToAmount(*row.cents))))))
            continue;
        const qint64 id = db.appendRow(
            QStringLiteral("VOUCHER"),
            {{QStringLiteral("CREDAT"), now},
             {QStringLiteral("KIND_ID"), row.kindId},
             {QStringLiteral("ACCOUNT_ID"), accountId},
             {QStringLiteral("BUDAT"), QDateTime(*row.date, QTime(0, 0))},
             {QStringLiteral("INCOME"), row.income},
             {QStringLiteral("AMOUNT"), amount},
             {QStringLiteral("SPEZIAL"), 0},
             {QStringLiteral("REM"), row.remark.isEmpty() ? QVariant() : QVariant(row.remark)}});
        // taken from the bank's statement (no reference in a CSV file): a
        // later statement import matches it on its own day only
        db.ExecSql(QStringLiteral("INSERT OR IGNORE INTO IMPREF (VOUCHER_ID, ACCOUNT_ID, REF) "
                                  "VALUES (?, ?, '')"),
                   {id, accountId});
        ++result.imported;
    }
    tx.commit();
    // The name contains the count, known only now; that is why the step was opened with an empty
    // name.
    step.setName(ImportedStepName(result.imported));
    return result;
}

} // namespace wbq
