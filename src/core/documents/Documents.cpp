/*
 * Keeps documents in the data file, split over a row of details, a row with the bytes and links to
 * vouchers. New content passes the checks, is looked up by its SHA-256 and is stored only if that
 * hash is new; then the links are added. AttachDocument, LinkDocument and DetachDocument bring
 * their own undo step and transaction, whereas StoreVoucherDocument relies on those of its caller.
 * The reading functions leave the bytes out unless they are the point of the call, so listing
 * stays cheap. PackageFileName touches no data and only builds a name.
 */
#include "Documents.h"

#include "data/Amount.h"
#include "data/Database.h"
#include "data/UndoHistory.h"

#include <QCryptographicHash>
#include <QDate>
#include <QHash>
#include <cmath>
#include <stdexcept>

namespace wbq {

DocumentType RecogniseDocumentType(QByteArrayView b) {
    if (b.startsWith("%PDF-"))
        return DocumentType::Pdf;
    if (b.startsWith("\xFF\xD8\xFF"))
        return DocumentType::Jpeg;
    if (b.startsWith("\x89PNG\r\n\x1A\n"))
        return DocumentType::Png;
    // A RIFF file carries its length in bytes 4 to 7 and its format in bytes 8 to 11. The size
    // test must come first, because slicing beyond the end is not allowed.
    if (b.size() >= 12 && b.startsWith("RIFF") && b.sliced(8, 4) == QByteArrayView("WEBP"))
        return DocumentType::Webp;
    // The length is given because the signatures contain a zero byte. Without it the view would
    // end there, and any text beginning with "MM" would count as a TIFF.
    if (b.startsWith(QByteArrayView("II*\0", 4)) || b.startsWith(QByteArrayView("MM\0*", 4)))
        return DocumentType::Tiff;
    return DocumentType::Unknown;
}

namespace {

struct TypeNames {
    DocumentType type;
    const char* text;
    const char* suffix;
};

// The stored text and the file ending of each accepted type. A new type needs a row here as well
// as a test in RecogniseDocumentType. The text is what the TYPE column holds, so changing one
// would make existing rows read back as Unknown.
constexpr TypeNames Types[] = {
    {DocumentType::Pdf, "pdf", ".pdf"},   {DocumentType::Jpeg, "jpeg", ".jpg"},
    {DocumentType::Png, "png", ".png"},   {DocumentType::Webp, "webp", ".webp"},
    {DocumentType::Tiff, "tiff", ".tif"},
};

// Null for Unknown, which has no row; callers must supply their own fallback.
const TypeNames* namesOf(DocumentType type) {
    for (const TypeNames& t : Types)
        if (t.type == type)
            return &t;
    return nullptr;
}

// Gives the user a readable message before anything is written, in place of a database error
// later.
void requireVoucher(Database& db, qint64 voucherId) {
    if (db.ExecSql(QStringLiteral("SELECT 1 FROM VOUCHER WHERE ID=?"), {voucherId}).eof())
        throw std::invalid_argument(
            QStringLiteral("Den Beleg %1 gibt es nicht.").arg(voucherId).toStdString());
}

// OR IGNORE lets a pair that is already linked pass without an error, where the table's key
// forbids a second one. It opens no transaction of its own.
void link(Database& db, qint64 voucherId, qint64 documentId) {
    db.ExecSql(QStringLiteral("INSERT OR IGNORE INTO VOUCHERDOC (VOUCHER_ID, DOCUMENT_ID) "
                              "VALUES (?, ?)"),
               {voucherId, documentId});
}

QList<qint64> vouchersOf(Database& db, qint64 documentId) {
    QList<qint64> ids;
    for (Statement st = db.ExecSql(QStringLiteral("SELECT VOUCHER_ID FROM VOUCHERDOC WHERE "
                                                  "DOCUMENT_ID=? ORDER BY VOUCHER_ID"),
                                   {documentId});
         !st.eof(); st.moveNext())
        ids << st.value(0).toLongLong();
    return ids;
}

// Reads by position: the query must select ID, SHA256, NAME, TYPE, SIZE and, only when the
// thumbnail is wanted, THUMB as the sixth column. The voucher list is left for the caller to fill.
DocumentInfo infoOf(Statement& st, bool thumbnail) {
    DocumentInfo d;
    d.id = st.value(0).toLongLong();
    d.sha256 = st.value(1).toByteArray();
    d.name = st.value(2).toString();
    d.type = st.value(3).toString();
    d.size = st.value(4).toLongLong();
    if (thumbnail)
        d.thumbnail = st.value(5).toByteArray();
    return d;
}

} // namespace

QString DocumentTypeText(DocumentType type) {
    const TypeNames* t = namesOf(type);
    return t ? QString::fromLatin1(t->text) : QString();
}

DocumentType DocumentTypeFromText(const QString& text) {
    for (const TypeNames& t : Types)
        if (text == QLatin1String(t.text))
            return t.type;
    return DocumentType::Unknown;
}

QString DocumentSuffix(DocumentType type) {
    const TypeNames* t = namesOf(type);
    return t ? QString::fromLatin1(t->suffix) : QStringLiteral(".bin");
}

QString AcceptedDocumentsText() {
    return QStringLiteral("Angenommen werden PDF, JPEG, PNG, WebP und TIFF bis 25 MB.");
}

// No value means accepted. The limit itself still passes: 26,214,400 bytes are kept, one more is
// refused.
std::optional<Refusal> CheckDocumentBytes(const QString& name, QByteArrayView bytes) {
    if (bytes.isEmpty())
        return Refusal{
            // Both texts go into one arg call, so a "%2" inside a file name is not mistaken for a
            // placeholder.
            QStringLiteral("Die Datei \"%1\" ist leer.\n%2").arg(name, AcceptedDocumentsText())};
    if (bytes.size() > MaxDocumentBytes)
        return Refusal{QStringLiteral("Die Datei \"%1\" ist größer als 25 MB.\n%2")
                           .arg(name, AcceptedDocumentsText())};
    if (RecogniseDocumentType(bytes) == DocumentType::Unknown)
        return Refusal{QStringLiteral("Die Datei \"%1\" ist kein Dokument, das das Programm "
                                      "aufbewahrt.\n%2")
                           .arg(name, AcceptedDocumentsText())};
    return std::nullopt;
}

namespace {

// Stores the document once by its content and returns its id.
qint64 store(Database& db, const DocumentIntake& in) {
    const QByteArray sha = QCryptographicHash::hash(in.bytes, QCryptographicHash::Sha256);
    // Known content returns the existing id and leaves its row alone, so the name, text and
    // preview of the first intake remain.
    if (Statement st = db.ExecSql(QStringLiteral("SELECT ID FROM DOCUMENT WHERE SHA256=?"), {sha});
        !st.eof())
        return st.value(0).toLongLong();
    const QString name = in.name.trimmed().isEmpty()
                             ? QStringLiteral("Dokument") + DocumentSuffix(in.type)
                             : in.name.trimmed();
    db.ExecSql(QStringLiteral("INSERT INTO DOCUMENT (SHA256, NAME, TYPE, SIZE, TXT, THUMB) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {sha, name, DocumentTypeText(in.type), qint64(in.bytes.size()),
                in.text.isEmpty() ? QVariant() : QVariant(in.text),
                in.thumbnail.isEmpty() ? QVariant() : QVariant(in.thumbnail)});
    // Must be read before the next INSERT, which would replace the value. The row of details and
    // the row of bytes belong together, so callers need a transaction around this function.
    const qint64 id =
        db.ExecSql(QStringLiteral("SELECT last_insert_rowid()")).value(0).toLongLong();
    db.ExecSql(QStringLiteral("INSERT INTO DOCUMENTDATA (DOCUMENT_ID, DATA) VALUES (?, ?)"),
               {id, in.bytes});
    return id;
}

// Reads the type from the content again and compares it with the declared one. A PNG handed in as
// Pdf is refused, so the stored type and the file ending derived from it fit the bytes. As with
// CheckDocumentBytes, a value means refusal.
std::optional<Refusal> checkIntake(const DocumentIntake& in) {
    if (auto refusal = CheckDocumentBytes(in.name, in.bytes))
        return refusal;
    if (RecogniseDocumentType(in.bytes) != in.type)
        return Refusal{QStringLiteral("Die Datei \"%1\" wurde nicht geprüft.").arg(in.name)};
    return std::nullopt;
}

} // namespace

qint64 AttachDocument(Database& db, const QList<qint64>& voucherIds, const DocumentIntake& in) {
    if (const auto refusal = checkIntake(in))
        throw std::invalid_argument(refusal->message.toStdString());
    // Every voucher is checked before the undo step opens, so one unknown id stops the call with
    // nothing stored or linked.
    for (const qint64 id : voucherIds)
        requireVoucher(db, id);
    UndoStep step(db,
                  voucherIds.size() == 1
                      ? QStringLiteral("Dokument hinzugefügt")
                      : QStringLiteral("Dokument %1 Belegen hinzugefügt").arg(voucherIds.size()));
    Transaction tx(db);
    const qint64 id = store(db, in);
    for (const qint64 v : voucherIds)
        link(db, v, id);
    tx.commit();
    return id;
}

// Unlike AttachDocument, it does not check that the voucher exists, and a refusal comes back as
// false, so one bad document need not end an import.
bool StoreVoucherDocument(Database& db, qint64 voucherId, const DocumentIntake& in) {
    if (checkIntake(in))
        return false;
    link(db, voucherId, store(db, in));
    return true;
}

// Loads the bytes of all the voucher's documents at once. A type text that is not in the table
// becomes Unknown, which StoreVoucherDocument then refuses, since it never matches accepted
// content.
QList<DocumentIntake> ReadVoucherDocuments(Database& source, qint64 voucherId) {
    QList<DocumentIntake> list;
    for (Statement st = source.ExecSql(
             QStringLiteral("SELECT D.NAME, D.TYPE, D.TXT, D.THUMB, B.DATA FROM VOUCHERDOC L "
                            "INNER JOIN DOCUMENT D ON D.ID=L.DOCUMENT_ID INNER JOIN DOCUMENTDATA B "
                            "ON B.DOCUMENT_ID=D.ID WHERE L.VOUCHER_ID=? ORDER BY D.ID"),
             {voucherId});
         !st.eof(); st.moveNext())
        list << DocumentIntake{st.value(0).toString(), st.value(4).toByteArray(),
                               DocumentTypeFromText(st.value(1).toString()), st.value(2).toString(),
                               st.value(3).toByteArray()};
    return list;
}

void LinkDocument(Database& db, qint64 voucherId, qint64 documentId) {
    requireVoucher(db, voucherId);
    if (!FindDocument(db, documentId))
        throw std::invalid_argument(
            QStringLiteral("Das Dokument %1 gibt es nicht.").arg(documentId).toStdString());
    UndoStep step(db, QStringLiteral("Dokument hinzugefügt"));
    Transaction tx(db);
    link(db, voucherId, documentId);
    tx.commit();
}

bool DetachDocument(Database& db, qint64 voucherId, qint64 documentId) {
    UndoStep step(db, QStringLiteral("Dokument entfernt"));
    Transaction tx(db);
    const int removed =
        db.execute(QStringLiteral("DELETE FROM VOUCHERDOC WHERE VOUCHER_ID=? AND DOCUMENT_ID=?"),
                   {voucherId, documentId});
    tx.commit();
    // No deleted row means the pair was not linked; that is reported as false, not thrown.
    return removed > 0;
}

QList<DocumentInfo> ListDocuments(Database& db, qint64 voucherId, bool thumbnails) {
    const QString columns = QStringLiteral("D.ID, D.SHA256, D.NAME, D.TYPE, D.SIZE%1")
                                .arg(thumbnails ? QStringLiteral(", D.THUMB") : QString());
    // Zero or a negative id lists all documents, including any without a link.
    Statement st =
        voucherId > 0
            ? db.ExecSql(QStringLiteral("SELECT %1 FROM DOCUMENT D INNER JOIN VOUCHERDOC L ON "
                                        "L.DOCUMENT_ID=D.ID WHERE L.VOUCHER_ID=? ORDER BY D.ID")
                             .arg(columns),
                         {voucherId})
            : db.ExecSql(QStringLiteral("SELECT %1 FROM DOCUMENT D ORDER BY D.ID").arg(columns));
    QList<DocumentInfo> list;
    for (; !st.eof(); st.moveNext())
        list << infoOf(st, thumbnails);
    // A single document is worth one narrow query. For longer lists the whole link table is read
    // once, so 200 documents cost one more query, not 200.
    if (list.size() == 1) {
        list[0].vouchers = vouchersOf(db, list[0].id);
        return list;
    }
    // the links of every document listed in one pass, not one look-up each
    QHash<qint64, QList<qint64>> links;
    for (Statement l = db.ExecSql(QStringLiteral("SELECT DOCUMENT_ID, VOUCHER_ID FROM VOUCHERDOC "
                                                 "ORDER BY DOCUMENT_ID, VOUCHER_ID"));
         !l.eof(); l.moveNext())
        links[l.integer(0)] << l.integer(1);
    // value() gives an empty list for a document without links and, unlike the index operator,
    // adds no entry to the hash.
    for (DocumentInfo& d : list)
        d.vouchers = links.value(d.id);
    return list;
}

std::optional<DocumentInfo> FindDocument(Database& db, qint64 id) {
    Statement st = db.ExecSql(
        QStringLiteral("SELECT ID, SHA256, NAME, TYPE, SIZE, THUMB FROM DOCUMENT WHERE ID=?"),
        {id});
    if (st.eof())
        return std::nullopt;
    DocumentInfo d = infoOf(st, true);
    d.vouchers = vouchersOf(db, id);
    return d;
}

// An unknown id gives an empty array, not an error; WriteDocumentFile depends on this to detect
// it.
QByteArray DocumentBytes(Database& db, qint64 id) {
    Statement st =
        db.ExecSql(QStringLiteral("SELECT DATA FROM DOCUMENTDATA WHERE DOCUMENT_ID=?"), {id});
    return st.eof() ? QByteArray() : st.value(0).toByteArray();
}

QSet<qint64> VouchersWithDocuments(Database& db) {
    QSet<qint64> ids;
    for (Statement st = db.ExecSql(QStringLiteral("SELECT DISTINCT VOUCHER_ID FROM VOUCHERDOC"));
         !st.eof(); st.moveNext())
        ids.insert(st.value(0).toLongLong());
    return ids;
}

// Joins day, amount, kind and remark with underscores. Two vouchers alike in all four get the same
// name; telling them apart is left to uniqueName in the package code.
QString PackageFileName(const QDate& day, double amount, const QString& kind, const QString& remark,
                        DocumentType type) {
    const auto part = [](QString text, int length) {
        // Forbidden and control characters become spaces, and simplified() then merges the runs:
        // "Re: 4/2025" turns into "Re 4 2025". The cut to length comes after that, so merged
        // spaces do not use up the limit.
        for (QChar& c : text)
            if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
                c = QLatin1Char(' ');
        text = text.simplified();
        if (text.size() > length)
            text = text.left(length).trimmed();
        // no name begins with a dot or ends in one or a space
        while (text.startsWith(QLatin1Char('.')))
            text.remove(0, 1);
        while (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text.trimmed();
    };
    // The sign is dropped before the split, because / and % would both carry it: -505 cents would
    // read "-5,-5". As 505 it gives 5 and 5, padded to "5,05".
    const qint64 cents = AmountToCents(std::fabs(amount));
    const QString money =
        QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    QStringList parts{day.isValid() ? day.toString(Qt::ISODate) : QStringLiteral("ohne-Datum"),
                      money};
    // A kind or remark with nothing left after cleaning, such as "...", is skipped, so no empty
    // part leaves a double underscore.
    if (const QString k = part(kind, 40); !k.isEmpty())
        parts << k;
    if (const QString r = part(remark, 60); !r.isEmpty())
        parts << r;
    return parts.join(QLatin1Char('_')) + DocumentSuffix(type);
}

} // namespace wbq
