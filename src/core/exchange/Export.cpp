/*
 * Runs an export from query to finished file. ExportVouchers sets up the target, runs the
 * statement and hands it, standing on its first row, to the writer of the chosen format, then
 * commits the file. Leaving before the commit, through an empty result or an exception from a
 * writer, is what keeps the target as it was. The two functions for endings serve callers that
 * choose or check a file name; the export itself doesn't call them.
 */
#include "Export.h"

#include "ExportWriters.h"
#include "XlsxWriter.h"
#include "app/OutputFile.h"
#include "data/DbError.h"

#include <QFileInfo>

namespace wbq {

QString ExportEnding(ExportFormat format) {
    switch (format) {
    case ExportFormat::Excel:
        return QStringLiteral("xls");
    case ExportFormat::Csv:
        return QStringLiteral("csv");
    case ExportFormat::Xml:
        return QStringLiteral("xml");
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::Xlsx:
        return QStringLiteral("xlsx");
    }
    // Reached only by a value outside the enumeration, as the switch covers all formats.
    return {};
}

bool EndingFitsFormat(const QString& path, ExportFormat format) {
    // The part after the last dot, in lower case: "Mai.2024.XLS" gives "xls".
    const QString ending = QFileInfo(path).suffix().toLower();
    switch (format) {
    // The page for Excel is HTML inside, so the HTML endings suit it too.
    case ExportFormat::Excel:
        return ending == QLatin1String("xls") || ending == QLatin1String("htm") ||
               ending == QLatin1String("html");
    case ExportFormat::Csv:
        return ending == QLatin1String("csv") || ending == QLatin1String("txt");
    case ExportFormat::Xml:
        return ending == QLatin1String("xml");
    case ExportFormat::Html:
        return ending == QLatin1String("html") || ending == QLatin1String("htm");
    case ExportFormat::Xlsx:
        return ending == QLatin1String("xlsx");
    }
    return false;
}

SqlQuery WholeFileExportQuery() {
    // GERMAN is not a collation built into SQLite, so the statement needs a connection that has
    // registered it.
    return {QStringLiteral("SELECT * FROM SEL_VOUCHER01 ORDER BY BUDAT, KNAME COLLATE GERMAN"), {}};
}

int ExportVouchers(Database& db, const SqlQuery& query, const QString& path,
                   const ExportOptions& options) {
    // the target is checked before anything is read; the file appears
    // complete or not at all, and a selection without rows writes nothing
    OutputFile file(path, db.path());
    Statement st = db.ExecSql(query);
    if (st.eof())
        return 0;
    int rows = 0;
    switch (options.format) {
    case ExportFormat::Csv:
        rows =
            WriteCsv(st, file.device(), options.separator, options.columnNames, options.progress);
        break;
    case ExportFormat::Xml:
        rows = WriteXml(st, file.device(), options.progress);
        break;
    // One writer serves both; the flag switches on what is meant for Excel.
    case ExportFormat::Excel:
    case ExportFormat::Html:
        rows = WriteHtml(st, file.device(), options.format == ExportFormat::Excel,
                         options.columnNames, options.clientName, options.progress);
        break;
    // This writer gets a file name, where the others write to the open device.
    case ExportFormat::Xlsx:
        rows = WriteXlsx(st, file.writeByName(), options.columnNames, options.clientName,
                         file.target(), options.progress);
        break;
    }
    // A workbook is a ZIP package, hence its own kind of output.
    file.commit(options.format == ExportFormat::Xlsx ? OutputKind::Zip : OutputKind::Text);
    return rows;
}

} // namespace wbq
