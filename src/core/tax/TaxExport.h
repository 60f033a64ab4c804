#pragma once

#include "TaxSummary.h"

namespace wbq {

// "Steuerübersicht 2025": the caption of the summary's page and the name of
// its files.
QString TaxSummaryTitle(int year);

// Writes the summary as an Excel workbook beside 'path', checked and then
// moved in (never onto the open data file 'dataFile'). Throws FileError.
void WriteTaxSummaryXlsx(const TaxSummary& summary, const QString& path, const QString& dataFile,
                         const QString& clientName);

} // namespace wbq
