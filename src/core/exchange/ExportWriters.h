#pragma once

#include "Export.h"

#include <QIODevice>

namespace wbq {

class Statement;

// The writers of the export, each on a statement that stands on its first
// row; they write until its end and return the number of rows. Line ends are
// CR LF; texts are UTF-8.
//  CSV: the CSV file starts with a byte-order mark; a value that holds the
//       separator, a quotation mark or a line break is quoted ("..." with
//       quotation marks doubled); every other value is written as it is.
//  XML: the Part's Rowsets document, values escaped (& < > / as numeric references).
//  HTML (Excel = with the Excel marker): a table, names and values escaped.
// Each tells 'progress' (when given) every ExportProgressRows rows and throws
// ExportCancelled when it answers false.
int WriteCsv(Statement& st, QIODevice& out, QChar separator, bool columnNames,
             const ExportProgress& progress = {});
// One CSV value: quoted where it holds the separator, a quotation mark or a
// line break.
QString CsvValue(const QString& value, QChar separator);
// A text a spreadsheet would take for a formula ("=HYPERLINK(...)" as a
// payee's text) with a leading apostrophe.
QString SpreadsheetText(QString text);
int WriteXml(Statement& st, QIODevice& out, const ExportProgress& progress = {});
int WriteHtml(Statement& st, QIODevice& out, bool excel, bool columnNames,
              const QString& clientName, const ExportProgress& progress = {});
// After each row written: tells 'progress' every ExportProgressRows rows.
// Throws ExportCancelled when it answers false.
void TellExportProgress(const ExportProgress& progress, int rows);

// The ADO type number of a column for the XML column list: 3 integer,
// 5 floating point, 7 date/time, 202 text.
int AdoTypeOf(const QString& declaredType, const QVariant& firstValue);

} // namespace wbq
