#include "Export.h"

#include "ExportWriters.h"
#include "XlsxWriter.h"
#include "app/OutputFile.h"
#include "data/DbError.h"

namespace wbq {

SqlQuery WholeFileExportQuery() {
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
        rows = WriteCsv(st, file.device(), options.separator, options.columnNames);
        break;
    case ExportFormat::Xml:
        rows = WriteXml(st, file.device());
        break;
    case ExportFormat::Excel:
    case ExportFormat::Html:
        rows = WriteHtml(st, file.device(), options.format == ExportFormat::Excel,
                         options.columnNames, options.clientName);
        break;
    case ExportFormat::Xlsx:
        rows = WriteXlsx(st, file.writeByName(), options.columnNames, options.clientName,
                         file.target());
        break;
    }
    file.commit(options.format == ExportFormat::Xlsx ? OutputKind::Zip : OutputKind::Text);
    return rows;
}

} // namespace wbq
