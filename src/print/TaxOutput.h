#pragma once

#include "exchange/ZipWriter.h"
#include "tax/TaxSummary.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace wbq {

// What the summary's page shows besides the figures.
struct TaxPageInput {
    QString clientName;
    QDateTime now;
    QString programPath;
    QString currency;
};

// The summary's page in the print template; empty with 'error' set when the
// template is missing.
QString TaxSummaryPage(const TaxSummary& summary, const TaxPageInput& input, QString& error);

// Writes the summary to 'path' by its ending: ".pdf" the page, ".xlsx" the
// workbook, ".zip" both for the adviser ("Steuerübersicht 2025.pdf" and
// ".xlsx", and with 'receipts' the documents of the vouchers counted, in
// the folder "Belege"). Never onto the open data file 'dataFile'. Returns the
// error text, empty when written. Needs a QGuiApplication for the page.
QString WriteTaxSummary(const TaxSummary& summary, const TaxPageInput& input, const QString& path,
                        const QString& dataFile,
                        const std::function<QList<ZipMember>()>& receipts = {});

// Whether the path ends in one of the endings WriteTaxSummary writes.
bool IsTaxOutputPath(const QString& path);

} // namespace wbq
