#pragma once

#include "masterdata/Refusal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace wbq {

class Database;

// The receipts kept inside the data file: invoices, letters and photos,
// each stored once by its content and linked to any number of vouchers.

enum class DocumentType { Unknown, Pdf, Jpeg, Png, Webp, Tiff };

// The largest document the program keeps.
constexpr qint64 MaxDocumentBytes = 25LL * 1024 * 1024;

// The type from the content's first bytes, never from a name.
DocumentType RecogniseDocumentType(QByteArrayView bytes);
// "pdf", "jpeg", "png", "webp", "tiff" as stored; "" for Unknown.
QString DocumentTypeText(DocumentType type);
DocumentType DocumentTypeFromText(const QString& text);
// The file ending a document is written out with (".pdf", ".jpg", ...).
QString DocumentSuffix(DocumentType type);

// "Angenommen werden PDF, JPEG, PNG, WebP und TIFF bis 25 MB."
QString AcceptedDocumentsText();
// Refuses content that is empty, too large or of no accepted type (the
// message names the file and what is accepted).
std::optional<Refusal> CheckDocumentBytes(const QString& name, QByteArrayView bytes);

// A document ready to be stored: checked by the intake, which has shown it
// once, read the text of a PDF and made the small preview (PNG).
struct DocumentIntake {
    QString name; // the file's name without its folder
    QByteArray bytes;
    DocumentType type = DocumentType::Unknown;
    QString text;
    QByteArray thumbnail;
};

struct DocumentInfo {
    qint64 id = 0;
    QByteArray sha256; // 32 bytes
    QString name;
    QString type;
    qint64 size = 0;
    QList<qint64> vouchers; // ascending
    QByteArray thumbnail;   // only where asked for
};

// Links the document to the vouchers in one undoable step and returns its
// id: the same content is stored once (its first name stays) whoever adds
// it again. Throws std::invalid_argument with the German message for an
// unknown voucher or a document the checks refuse; DbError.
qint64 AttachDocument(Database& db, const QList<qint64>& voucherIds, const DocumentIntake& intake);
// Stores the document (once by content) and links it to the voucher,
// within the caller's step and transaction: the import of another file's
// vouchers. False, and nothing stored, when the checks refuse it.
bool StoreVoucherDocument(Database& db, qint64 voucherId, const DocumentIntake& document);
// The documents of a voucher with their bytes, as another data file holds
// them (the type as stored; StoreVoucherDocument checks it again).
QList<DocumentIntake> ReadVoucherDocuments(Database& source, qint64 voucherId);
// Links a stored document to one more voucher (undoable). Throws like
// AttachDocument.
void LinkDocument(Database& db, qint64 voucherId, qint64 documentId);
// Removes the link in one undoable step; a document no other voucher links
// goes with it. False when the voucher has no such document.
bool DetachDocument(Database& db, qint64 voucherId, qint64 documentId);

// The documents of a voucher (0: of every voucher) by id, without their
// bytes; with thumbnails when asked.
QList<DocumentInfo> ListDocuments(Database& db, qint64 voucherId = 0, bool thumbnails = false);
std::optional<DocumentInfo> FindDocument(Database& db, qint64 id);
// The bytes exactly as added (empty for an unknown id).
QByteArray DocumentBytes(Database& db, qint64 id);
// The vouchers that have at least one document.
QSet<qint64> VouchersWithDocuments(Database& db);

// The name of a document in a package for the tax adviser:
// "2025-03-05_42,17_Lebensmittel_Markt am Eck.pdf" from the voucher's day,
// amount, kind and remark, with characters no file system takes replaced.
QString PackageFileName(const QDate& day, double amount, const QString& kind, const QString& remark,
                        DocumentType type);

} // namespace wbq
