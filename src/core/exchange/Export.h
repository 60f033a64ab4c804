#pragma once

#include "data/Database.h"

#include <QChar>
#include <QString>
#include <exception>
#include <functional>

namespace wbq {

// The export's formats, in the order of the dialog's radio buttons; Xlsx is
// the real Excel workbook beside the Part's HTML page for Excel.
enum class ExportFormat { Excel = 0, Csv = 1, Xml = 2, Html = 3, Xlsx = 4 };

// The ending a file of the format gets ("xls" for the page for Excel).
QString ExportEnding(ExportFormat format);
// Whether the ending of 'path' suits the format (none: false).
bool EndingFitsFormat(const QString& path, ExportFormat format);

// Told the rows written so far every ExportProgressRows rows of a long
// export; false stops it.
using ExportProgress = std::function<bool(int rows)>;
constexpr int ExportProgressRows = 2000;

// An export stopped through its progress: the target is left as it was.
class ExportCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "export cancelled"; }
};

struct ExportOptions {
    ExportFormat format = ExportFormat::Excel;
    bool columnNames = true;
    QChar separator = QLatin1Char(';'); // CSV only
    QString clientName;                 // title of the HTML page, name of the sheet
    ExportProgress progress;            // none: not told
};

// The statement of "gesamte Datenbasis".
SqlQuery WholeFileExportQuery();

// Writes the rows of 'query' to 'path' in the chosen format and returns how
// many rows were written; 0 when the statement gives no row (nothing is
// written then, an existing file stays as it was). The target must not be
// the open data file, another data file or anything but a regular file; the
// file is written beside it and moved in when complete. Throws FileError
// when the file may not or cannot be written, DbError when reading fails and
// ExportCancelled when the progress stops it.
int ExportVouchers(Database& db, const SqlQuery& query, const QString& path,
                   const ExportOptions& options);

} // namespace wbq
