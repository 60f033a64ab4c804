#pragma once

#include "Export.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

namespace wbq {

class Statement;

// Writes the rows of a statement (standing on its first row) as an Excel
// workbook: one sheet named after the client, the column names bold in a
// frozen first row with an autofilter, dates as date cells shown dd.mm.yyyy,
// floating-point values as numbers with two decimals, integers as numbers,
// texts as texts, column widths after their contents. Returns the number of
// rows; throws FileError, naming 'shownName' (the file the user chose, when
// 'path' is its temporary file), else 'path'; tells 'progress' as the other
// writers of the export do.
int WriteXlsx(Statement& st, const QString& path, bool columnNames, const QString& clientName,
              const QString& shownName = {}, const ExportProgress& progress = {});

// Writes rows of values the same way (integers and doubles as numbers, the
// doubles as money, date-times as dates, texts as texts), the rows in
// 'boldRows' bold. Throws FileError.
void WriteXlsxSheet(const QList<QVariantList>& rows, const QSet<int>& boldRows, const QString& path,
                    const QString& clientName, const QString& shownName = {});

// A sheet name Excel accepts: at most 31 characters, none of []:*?/\ and
// not empty.
QString SheetName(const QString& clientName);

} // namespace wbq
