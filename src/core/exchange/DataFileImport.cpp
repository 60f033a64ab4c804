/*
 * Brings vouchers of a second data file into the open one in two stages. ImportSource::open
 * refuses a file that fails its checks and notes its date range and kinds; read() then turns a
 * range of vouchers into SourceVoucher rows and counts those it must leave out. The caller sets
 * 'marked' on the rows it wants, as rows come unmarked, and DataFileImporter::import books them in
 * one transaction. The importer finds kinds and accounts through two maps that mirror the open
 * file's tables, so a failed run has to reload them. ImportSource::owner can run before open() to
 * learn whether a password must be asked for.
 */
#include "DataFileImport.h"

#include "documents/Documents.h"

#include "app/Clock.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/PasswordHash.h"
#include "data/SqlFunctions.h"
#include "data/SqlValues.h"
#include "data/TextRules.h"
#include "data/UndoHistory.h"
#include "vouchers/Booking.h"

namespace wbq {

namespace {

// Looks up one entry of the IDVALUES table by its ID and gives it as text, so callers convert it
// themselves, as open() does for VERSION.
QString idValue(Database& db, const char* id) {
    return VariantToString(GetSqlValue(db, QStringLiteral("IDVAL"), QStringLiteral("IDVALUES"),
                                       QStringLiteral("ID=?"), {QString::fromLatin1(id)}));
}

QString title() {
    return QStringLiteral("Achtung");
}

// A stored date ("2024-03-05 00:00:00").
const QLatin1String DatedSql("BUDAT GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]*'");

// A name or number of the source as the open file keeps it; empty when it
// breaks the rules for such a name.
QString acceptedName(QString text, int maxLength) {
    // A set result from CheckName means the text was refused. read() takes the empty string
    // returned then as the sign to leave the voucher out.
    if (CheckName(text, maxLength, QStringLiteral("-")))
        return {};
    return text;
}

} // namespace

// Checks neither tables nor version. The connection is a local that closes on return, so the file
// is free again for the open() that follows.
ImportSource::Owner ImportSource::owner(const QString& path, Log& log, const Clock& clock) {
    auto db = Database::open(path, log, clock);
    return {idValue(*db, "MANDT"), !idValue(*db, "PASSWORD").isEmpty()};
}

std::unique_ptr<ImportSource> ImportSource::open(const QString& path, Log& log, const Clock& clock,
                                                 int targetVersion, const QString& password) {
    // The constructor is private, which rules out std::make_unique. From here on the unique_ptr
    // owns the connection, so each refusal thrown below also closes the file.
    std::unique_ptr<ImportSource> source(new ImportSource(Database::open(path, log, clock), clock));
    Database& db = *source->db_;
    // what is read must be stored rows: a view (a recursive one never ends)
    // or a missing table is no data file of the program
    for (const char* table : {"VOUCHER", "KIND", "ACCOUNTS", "GRP"})
        if (db.ExecSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"),
                       {QString::fromLatin1(table)})
                .eof())
            throw ImportSourceRefused(
                QStringLiteral("Die Datei ist keine Datenbasis des Programms !!!\n(Tabelle %1 "
                               "fehlt)")
                    .arg(QString::fromLatin1(table)),
                title());
    bool ok = false;
    // toInt() gives 0 for text it can't read, so 'ok' has to be tested as well as the number: " 12
    // " is read as 12, while "12a" is refused whatever the target version is.
    const int version = idValue(db, "VERSION").trimmed().toInt(&ok);
    if (!ok || version != targetVersion)
        throw ImportSourceRefused(
            QStringLiteral("Datenbasis hat eine andere Version !!!\n(Tip: Öffnen Sie die zu "
                           "importierende Datenbasis vorher mit dem Programm)"),
            title());
    // the source is another household's file: its own password opens it
    const QString stored = idValue(db, "PASSWORD");
    // With no stored password the given one is ignored. Otherwise its form is checked first, so a
    // malformed password gets the message of that check and not the one for a wrong password.
    if (!stored.isEmpty()) {
        if (const auto message = CheckPasswordText(password))
            throw ImportSourceRefused(*message, title());
        if (!VerifyPassword(stored, password))
            throw ImportSourceRefused(QStringLiteral("Passwort ungültig !!!"), title());
    }

    // dates only: a voucher whose date is some other text is counted, not read
    Statement range = db.ExecSql(
        QStringLiteral("SELECT MIN(BUDAT), MAX(BUDAT) FROM VOUCHER WHERE %1").arg(DatedSql));
    // MIN and MAX without GROUP BY give one row even when no voucher matches, with NULL in both
    // columns. So it is the invalid date, not eof(), that reveals a file without dated vouchers.
    // The stored form puts the year first and pads with zeros, so the smallest text is also the
    // earliest date.
    const QDateTime first = range.eof() ? QDateTime() : range.value(0).toDateTime();
    const QDateTime last = range.eof() ? QDateTime() : range.value(1).toDateTime();
    if (!first.isValid() || !last.isValid())
        throw ImportSourceRefused(QStringLiteral("Keine Belege vorhanden !!!"), title());
    source->first_ = first.date();
    source->last_ = last.date();
    // NULL needs a test of its own: NULL GLOB gives NULL, and NOT NULL is NULL again, so the
    // second condition alone would not count vouchers without a date.
    source->undated_ = int(GetSqlCount(db, QStringLiteral("*"), QStringLiteral("VOUCHER"),
                                       QStringLiteral("BUDAT IS NULL OR NOT (%1)").arg(DatedSql)));

    // These ids belong to the source file. They serve as kindId for read() and must not be used
    // for the open file, where import() matches kinds by name.
    for (Statement st = db.ExecSql(QStringLiteral("SELECT ID, KNAME FROM KIND ORDER BY KNAME"));
         !st.eof(); st.moveNext())
        source->kinds_ << SourceKind{st.value(0).toLongLong(), VariantToString(st.value(1))};
    source->path_ = path;
    return source;
}

// Selects by date and kind in SQL, then tests each row against the rules of the open file. A row
// that breaks one is counted and skipped; it does not stop the reading.
ImportSource::ReadResult ImportSource::read(const QDate& from, const QDate& to, qint64 kindId) {
    ReadResult result;
    result.leftOut = undated_; // no date: in no range
    QString sql = QStringLiteral(
        "SELECT KIND.KNAME, ACCOUNTS.KTNR, ACCOUNTS.BLZ, VOUCHER.ID, VOUCHER.INCOME, "
        "VOUCHER.BUDAT, VOUCHER.AMOUNT, VOUCHER.REM "
        "FROM ACCOUNTS INNER JOIN (KIND INNER JOIN VOUCHER ON KIND.ID=VOUCHER.KIND_ID) "
        "ON ACCOUNTS.ID=VOUCHER.ACCOUNT_ID WHERE VOUCHER.BUDAT>=? AND VOUCHER.BUDAT<?");
    // The lower bound compares as text: "2024-03-05" is the beginning of the stored "2024-03-05
    // 00:00:00" and sorts before it, so vouchers of the first day are included. The upper bound is
    // exclusive because of the "<".
    QVariantList params{from.toString(Qt::ISODate), DayEndKey(to)};
    // Taken once before the loop, so all rows are measured against the same day even if midnight
    // passes.
    const QDate today = clock_.now().date();
    // Parameters are bound by position, so the kind's value must follow the two dates just as its
    // condition does. ORDER BY is added afterwards because it has to come last in the statement.
    if (kindId != 0) {
        sql += QStringLiteral(" AND VOUCHER.KIND_ID=?");
        params << kindId;
    }
    sql += QStringLiteral(" ORDER BY VOUCHER.BUDAT DESC, KIND.KNAME");
    for (Statement st = db_->ExecSql(sql, params); !st.eof(); st.moveNext()) {
        SourceVoucher v;
        v.kindName = acceptedName(VariantToString(st.value(0)), NameLength);
        // an IBAN may have up to 34 characters
        v.accountNumber = acceptedName(VariantToString(st.value(1)), IbanLength);
        // Unlike name and number, the bank code is shortened to fit: one that is too long does not
        // cost the voucher its place.
        v.bankCode = VariantToString(st.value(2)).trimmed().left(NumberLength);
        v.id = st.value(3).toLongLong();
        v.income = st.value(4).toInt() != 0 ? 1 : 0;
        v.date = st.value(5).toDateTime().date();
        const QVariant amount = st.value(6);
        // Stored amounts carry no sign, as the direction is in INCOME. A result of zero or less is
        // therefore no valid amount and is left out below.
        const qint64 cents = AmountToCents(amount.toDouble());
        QString remark = VariantToString(st.value(7));
        // the date rule of booking: 1900 to 9999 and not after today
        if (v.kindName.isEmpty() || v.accountNumber.isEmpty() || !IsBookingDateInRange(v.date) ||
            v.date > today || !amount.canConvert<double>() || cents <= 0 || CheckRemark(remark)) {
            ++result.leftOut; // the open file could not hold it as it is
            continue;
        }
        // The sign is added from the direction: an expense of 12.50 becomes -1250, an income 1250.
        // import() takes the absolute value again before it stores the amount.
        v.cents = v.income ? cents : -cents;
        v.remark = remark;
        result.rows << v;
    }
    return result;
}

DataFileImporter::DataFileImporter(Database& target, const Clock& clock)
    : db_(target), clock_(clock) {
    fillMaps();
}

// The flag is raised first and lowered after both tables are read, so a query that throws halfway
// leaves the maps marked as unusable. Keys are upper-case; if two stored names give the same key,
// the one read later replaces the other.
void DataFileImporter::fillMaps() {
    stale_ = true;
    kinds_.clear();
    accounts_.clear();
    for (Statement st = db_.ExecSql(QStringLiteral("SELECT ID, KNAME, INCOME FROM KIND"));
         !st.eof(); st.moveNext())
        kinds_.insert(GermanUpper(VariantToString(st.value(1))),
                      {st.value(0).toLongLong(), st.value(2).toInt() != 0 ? 1 : 0});
    for (Statement st = db_.ExecSql(QStringLiteral("SELECT ID, KTNR FROM ACCOUNTS")); !st.eof();
         st.moveNext())
        accounts_.insert(GermanUpper(VariantToString(st.value(1))), st.value(0).toLongLong());
    stale_ = false;
}

// Case matters in the format: MM is the month, mm the minutes.
QString DataFileImporter::importedRemark() const {
    return QStringLiteral("importiert am %1")
        .arg(clock_.now().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

// The upper-case form is the key for the search, while a new kind is stored with the name as
// given. With a stored "Auto" of INCOME 0, a row "AUTO" with income 0 gets its id, and one with
// income 1 gets 0, which tells import() to skip it.
qint64 DataFileImporter::GetOrCreateKind(const QString& name, int income) {
    const QString key = GermanUpper(name);
    if (const auto it = kinds_.constFind(key); it != kinds_.constEnd())
        // a kind of that name that goes the other way is no home for it
        return it->income == (income != 0 ? 1 : 0) ? it->id : 0;
    const qint64 id =
        db_.appendRow(QStringLiteral("KIND"), {{QStringLiteral("KNAME"), name},
                                               {QStringLiteral("INCOME"), income != 0 ? 1 : 0},
                                               {QStringLiteral("REM"), importedRemark()},
                                               {QStringLiteral("SYMBL"), 0}});
    // Entered after the insert succeeded, so later rows of the same run find the new kind and
    // don't create it again.
    kinds_.insert(key, {id, income != 0 ? 1 : 0});
    return id;
}

// The number alone decides the match. The bank code is used for a new account; an existing one
// keeps its own even if the row has another.
qint64 DataFileImporter::GetOrCreateAccount(const QString& number, const QString& bankCode) {
    const QString key = GermanUpper(number);
    if (const auto it = accounts_.constFind(key); it != accounts_.constEnd())
        return *it;
    const qint64 id =
        db_.appendRow(QStringLiteral("ACCOUNTS"), {{QStringLiteral("KTNR"), number},
                                                   {QStringLiteral("BLZ"), bankCode},
                                                   {QStringLiteral("REM"), importedRemark()}});
    accounts_.insert(key, id);
    return id;
}

DataFileImporter::Result DataFileImporter::import(const QList<SourceVoucher>& rows,
                                                  bool withDuplicates, ImportSource* source) {
    Result result;
    // Read once, so all vouchers of a run share the same creation time.
    const QDateTime now = clock_.now();
    if (stale_)
        fillMaps();
    UndoStep step(db_, {});
    // a source without documents is not asked for them voucher by voucher
    if (source &&
        source->database().ExecSql(QStringLiteral("SELECT 1 FROM VOUCHERDOC LIMIT 1")).eof())
        source = nullptr;
    try {
        // The transaction lives inside the try block: on an exception it is destroyed before the
        // handler starts, so fillMaps() there reads the tables as they are after the rollback.
        Transaction tx(db_);
        // duplicates are vouchers that were there before this run
        const qint64 before =
            GetSqlMax(db_, QStringLiteral("ID"), QStringLiteral("VOUCHER"), {}).toLongLong();
        for (const SourceVoucher& row : rows) {
            if (!row.marked)
                continue;
            const qint64 kindId = GetOrCreateKind(row.kindName, row.income);
            if (kindId == 0) {
                ++result.otherDirection;
                // Each row is counted, but its kind name is listed once for the message.
                if (!result.otherDirectionKinds.contains(row.kindName))
                    result.otherDirectionKinds << row.kindName;
                continue;
            }
            const qint64 accountId = GetOrCreateAccount(row.accountNumber, row.bankCode);
            const double amount = CentsToAmount(std::llabs(row.cents));
            // The last id from before the run is the limit: if it was 40, two equal rows booked
            // now as 41 and 42 are not taken for duplicates of each other.
            const bool duplicate = CountSameVouchers(db_, kindId, row.date, amount, before) > 0;
            // Counted whether or not the row is then booked, so with 'withDuplicates' a row adds
            // to both 'duplicates' and 'imported'.
            if (duplicate)
                ++result.duplicates;
            if (duplicate && !withDuplicates)
                continue;
            const qint64 voucherId =
                db_.appendRow(QStringLiteral("VOUCHER"),
                              {{QStringLiteral("CREDAT"), now},
                               {QStringLiteral("KIND_ID"), kindId},
                               {QStringLiteral("ACCOUNT_ID"), accountId},
                               {QStringLiteral("INCOME"), row.income},
                               {QStringLiteral("BUDAT"), QDateTime(row.date, QTime(0, 0))},
                               {QStringLiteral("AMOUNT"), amount},
                               {QStringLiteral("SPEZIAL"), 0},
                               {QStringLiteral("REM"),
                                row.remark.isEmpty() ? QVariant() : QVariant(row.remark)}});
            ++result.imported;
            // Two ids from two files are at work: row.id finds the documents in the source,
            // voucherId is the new voucher they are linked to. A refused document raises
            // documentsLeftOut, and the voucher stays.
            if (source)
                for (const DocumentIntake& d : ReadVoucherDocuments(source->database(), row.id))
                    ++(StoreVoucherDocument(db_, voucherId, d) ? result.documents
                                                               : result.documentsLeftOut);
        }
        tx.commit();
        // The step began without a name because the number of vouchers is known only now.
        step.setName(ImportedStepName(result.imported));
    } catch (...) {
        // the kinds and accounts made in this run were rolled back with it
        stale_ = true;
        // A second failure while refilling must not hide the first: it is swallowed here, stale_
        // stays true, and the throw below passes on the original exception.
        try {
            fillMaps();
        } catch (...) {
            // filled again at the start of the next run
        }
        throw;
    }
    return result;
}

QString DataFileImporter::DocumentsMessage(const Result& result) {
    if (result.documentsLeftOut == 0)
        return {};
    return QStringLiteral("%1 Dokument(e) der anderen Datenbasis wurden nicht übernommen: "
                          "ihr Inhalt ist kein Dokument, das das Programm aufbewahrt.\n%2")
        .arg(result.documentsLeftOut)
        .arg(AcceptedDocumentsText());
}

// The number is filled in first and the names last, since arg() replaces the lowest placeholder
// still present: a "%1" inside a kind's name is then left as it is.
QString DataFileImporter::OtherDirectionMessage(const Result& result) {
    if (result.otherDirection == 0)
        return {};
    return QStringLiteral("%1 Belege nicht importiert: die Belegart (%2) ist in dieser Datenbasis "
                          "eine der anderen Richtung (Einnahme/Ausgabe) !!!")
        .arg(result.otherDirection)
        .arg(result.otherDirectionKinds.join(QStringLiteral(", ")));
}

} // namespace wbq
