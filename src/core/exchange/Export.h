#pragma once

#include "data/Database.h"

#include <QChar>
#include <QString>

namespace wbq {

// The export's formats, in the order of the dialog's radio buttons; Xlsx is
// the real Excel workbook beside the Part's HTML page for Excel.
enum class ExportFormat { Excel = 0, Csv = 1, Xml = 2, Html = 3, Xlsx = 4 };

struct ExportOptions {
    ExportFormat format = ExportFormat::Excel;
    bool columnNames = true;
    QChar separator = QLatin1Char(';'); // CSV only
    QString clientName;                 // title of the HTML page, name of the sheet
};

// The statement of "gesamte Datenbasis".
SqlQuery WholeFileExportQuery();

// Writes the rows of 'query' to 'path' in the chosen format and returns how
// many rows were written; 0 when the statement gives no row (the file then
// exists and is empty). Throws FileError when the file cannot be written and
// DbError when reading fails.
int ExportVouchers(Database& db, const SqlQuery& query, const QString& path,
                   const ExportOptions& options);

} // namespace wbq
