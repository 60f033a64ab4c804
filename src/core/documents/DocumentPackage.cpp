/*
 * Gathers the documents linked to a selection of vouchers, names each one and packs them into a
 * ZIP together with an index in two formats. PackageMembers does the gathering in one ordered
 * query and builds everything in memory. WriteDocumentPackage puts the result on disk, while a
 * caller that wants the members under a folder can use PackageMembers directly. The CSV and the
 * XLSX are made from the same list of lines, so they agree on which file belongs to which voucher.
 * WriteDocumentFile stands apart and writes out a single document.
 */
#include "DocumentPackage.h"

#include "Documents.h"
#include "app/OutputFile.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "exchange/ExportWriters.h"
#include "exchange/XlsxWriter.h"
#include "exchange/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <stdexcept>

namespace wbq {

namespace {

// One row of the index, for one pair of voucher and document. Two vouchers sharing a document give
// two rows with the same file.
struct IndexLine {
    QDateTime day;
    double amount = 0;
    QString kind;
    QString remark;
    QString file;
};

// a text of the household's as the index shows it: never a formula
QString csvField(const QString& text) {
    return CsvValue(SpreadsheetText(text), QLatin1Char(';'));
}

QByteArray indexCsv(const QList<IndexLine>& lines) {
    QString csv = QStringLiteral("Datum;Betrag;Belegart;Bemerkung;Datei\r\n");
    for (const IndexLine& l : lines)
        csv +=
            QStringList{
                l.day.toString(QStringLiteral("dd.MM.yyyy")),
                GermanCentsText(AmountToCents(l.amount)).replace(QChar(0x2212), QLatin1Char('-')),
                csvField(l.kind), csvField(l.remark), csvField(l.file)}
                .join(QLatin1Char(';')) +
            QStringLiteral("\r\n");
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding, so umlauts
    // survive.
    return "\xEF\xBB\xBF" + csv.toUtf8();
}

QByteArray indexXlsx(const QList<IndexLine>& lines, const QString& clientName) {
    QList<QVariantList> rows{{QStringLiteral("Datum"), QStringLiteral("Betrag"),
                              QStringLiteral("Belegart"), QStringLiteral("Bemerkung"),
                              QStringLiteral("Datei")}};
    for (const IndexLine& l : lines)
        rows << QVariantList{l.day, l.amount, l.kind, l.remark, l.file};
    // a private folder of its own: the index names the household's payments
    QTemporaryDir dir;
    if (!dir.isValid())
        throw FileError(QStringLiteral("Für das Verzeichnis der Belege ist kein vorläufiger "
                                       "Ordner frei."));
    const QString path = dir.filePath(QStringLiteral("Belege.xlsx"));
    WriteXlsxSheet(rows, {0}, path, clientName);
    // Declared after the folder, so the file is closed before the folder is deleted. The bytes are
    // returned as a copy in memory and outlive both.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Das Verzeichnis der Belege kann nicht gelesen werden."));
    return f.readAll();
}

// "name.pdf", "name (2).pdf", ... : no two files of a package share a name
QString uniqueName(const QString& name, QSet<QString>& taken) {
    QString candidate = name;
    const QFileInfo info(name);
    // The suffix is always built from the original name: a third "a.pdf" tries "a (2).pdf", then
    // takes "a (3).pdf". Names are compared in lower case, as "A.pdf" and "a.pdf" would overwrite
    // each other when unpacked on Windows.
    for (int n = 2; taken.contains(candidate.toLower()); ++n)
        candidate =
            QStringLiteral("%1 (%2).%3").arg(info.completeBaseName()).arg(n).arg(info.suffix());
    taken.insert(candidate.toLower());
    return candidate;
}

} // namespace

// The given query must yield ID, BUDAT, AMOUNT_EX, KNAME and REM. It becomes a subquery, and the
// outer statement adds no placeholders, so its parameters bind unchanged.
QList<ZipMember> PackageMembers(Database& db, const SqlQuery& vouchers, const QString& clientName,
                                const QString& folder, PackageResult* result) {
    // the selection's vouchers with documents, oldest first: a document of
    // several vouchers is named after the first
    const QString sql =
        QStringLiteral("SELECT S.ID, S.BUDAT, S.AMOUNT_EX, S.KNAME, S.REM, L.DOCUMENT_ID, "
                       "D.TYPE FROM (%1) S INNER JOIN VOUCHERDOC L ON L.VOUCHER_ID=S.ID "
                       "INNER JOIN DOCUMENT D ON D.ID=L.DOCUMENT_ID "
                       "ORDER BY S.BUDAT, S.ID, L.DOCUMENT_ID")
            .arg(vouchers.sql);
    QHash<qint64, QString> fileOf; // document -> its name in the package
    QList<qint64> order;
    QList<IndexLine> lines;
    QSet<qint64> withDocuments;
    // The names of the two index files are taken from the start, so no document can claim them.
    QSet<QString> taken{QStringLiteral("belege.csv"), QStringLiteral("belege.xlsx")};
    for (Statement st = db.ExecSql(sql, vouchers.params); !st.eof(); st.moveNext()) {
        IndexLine l;
        l.day = st.value(1).toDateTime();
        l.amount = st.value(2).toDouble();
        l.kind = st.value(3).toString();
        l.remark = st.value(4).toString();
        const qint64 document = st.value(5).toLongLong();
        // Only the first row of a document names it; later rows reuse that name. With document 7
        // on vouchers 3 and 5, there is one file, two index lines and a result of 1 document and 2
        // vouchers.
        if (!fileOf.contains(document)) {
            fileOf.insert(document,
                          uniqueName(PackageFileName(l.day.date(), l.amount, l.kind, l.remark,
                                                     DocumentTypeFromText(st.value(6).toString())),
                                     taken));
            order << document;
        }
        l.file = fileOf.value(document);
        lines << l;
        withDocuments.insert(st.value(0).toLongLong());
    }
    // Filled before the early return, so an empty selection reports zeros.
    if (result)
        *result = {int(order.size()), int(withDocuments.size())};
    if (order.isEmpty())
        return {};
    const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    QList<ZipMember> members;
    for (const qint64 document : order)
        members << ZipMember{prefix + fileOf.value(document), DocumentBytes(db, document)};
    members << ZipMember{prefix + QStringLiteral("Belege.csv"), indexCsv(lines)};
    members << ZipMember{prefix + QStringLiteral("Belege.xlsx"), indexXlsx(lines, clientName)};
    return members;
}

// The ids travel as one JSON text, such as "[3,7]", so their number never meets the limit on bound
// parameters. An empty list gives "[]" and selects nothing; a repeated id still selects its
// voucher once.
SqlQuery VouchersByIdQuery(const QList<qint64>& ids) {
    QStringList numbers;
    for (const qint64 id : ids)
        numbers << QString::number(id);
    return {QStringLiteral("SELECT * FROM SEL_VOUCHER01 WHERE ID IN (SELECT value FROM "
                           "json_each(?))"),
            {QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']')}};
}

PackageResult WriteDocumentPackage(Database& db, const SqlQuery& vouchers, const QString& path,
                                   const QString& clientName) {
    // The path is checked before any document is loaded into memory.
    CheckedOutputPath(path, db.path());
    PackageResult result;
    const QList<ZipMember> members = PackageMembers(db, vouchers, clientName, {}, &result);
    if (!members.isEmpty())
        WriteZip(members, path, db.path(), QFile::permissions(db.path()));
    return result;
}

void WriteDocumentFile(Database& db, qint64 documentId, const QString& path) {
    const QByteArray bytes = DocumentBytes(db, documentId);
    // Empty content is refused on intake, so no bytes means that the id is unknown. This is
    // settled before the output file is opened.
    if (bytes.isEmpty())
        throw std::invalid_argument(
            QStringLiteral("Das Dokument %1 gibt es nicht.").arg(documentId).toStdString());
    OutputFile file(path, db.path(), QFile::permissions(db.path()));
    file.device().write(bytes);
    file.commit(OutputKind::Text);
}

} // namespace wbq
