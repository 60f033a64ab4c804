#include "Export.h"

#include "ExportWriters.h"
#include "XlsxWriter.h"
#include "data/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace wbq {

SqlQuery WholeFileExportQuery() {
    return {QStringLiteral("SELECT * FROM SEL_VOUCHER01 ORDER BY BUDAT, KNAME COLLATE GERMAN"), {}};
}

namespace {

[[noreturn]] void cannotWrite(const QString& path, const QString& why) {
    throw FileError(
        QStringLiteral("Die Exportdatei \"%1\" kann nicht geschrieben werden: %2").arg(path, why));
}

} // namespace

int ExportVouchers(Database& db, const SqlQuery& query, const QString& path,
                   const ExportOptions& options) {
    // The file appears complete or not at all: written beside and moved into place.
    if (options.format == ExportFormat::Xlsx) {
        const QFileInfo target(path);
        QTemporaryFile temp(
            target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
        if (!temp.open())
            cannotWrite(path, temp.errorString());
        temp.close();
        Statement st = db.ExecSql(query);
        const int rows =
            st.eof() ? 0 : WriteXlsx(st, temp.fileName(), options.columnNames, options.clientName);
        if (rows == 0) {
            // no row: an empty file, as with the other formats
            QFile empty(path);
            if (!empty.open(QIODevice::WriteOnly | QIODevice::Truncate))
                cannotWrite(path, empty.errorString());
            return 0;
        }
        // the permissions a new file gets, not the temporary file's private ones
        QFile::setPermissions(temp.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                        QFile::encodeName(path).constData()) != 0)
            cannotWrite(path, QString::fromLocal8Bit(std::strerror(errno)));
        temp.setAutoRemove(false);
        return rows;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    Statement st = db.ExecSql(query);
    int rows = 0;
    if (!st.eof()) {
        switch (options.format) {
        case ExportFormat::Csv:
            rows = WriteCsv(st, file, options.separator, options.columnNames);
            break;
        case ExportFormat::Xml:
            rows = WriteXml(st, file);
            break;
        case ExportFormat::Excel:
        case ExportFormat::Html:
            rows = WriteHtml(st, file, options.format == ExportFormat::Excel, options.columnNames,
                             options.clientName);
            break;
        case ExportFormat::Xlsx:
            break;
        }
    }
    if (!file.commit())
        cannotWrite(path, file.errorString());
    return rows;
}

} // namespace wbq
