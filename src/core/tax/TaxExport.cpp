/*
 * Turns a tax summary into a one-sheet workbook, taking the rows from TaxSummarySheet and
 * committing the file once the writer has run.
 */
#include "TaxExport.h"

#include "app/OutputFile.h"
#include "exchange/XlsxWriter.h"

namespace wbq {

QString TaxSummaryTitle(int year) {
    return QStringLiteral("Steuerübersicht %1").arg(year);
}

void WriteTaxSummaryXlsx(const TaxSummary& summary, const QString& path, const QString& dataFile,
                         const QString& clientName) {
    const QList<QVariantList> rows = TaxSummarySheet(summary);
    // the column names and the head of the vouchers to look at
    QSet<int> bold{0};
    // The size test keeps r[0] from being read on the empty separator rows.
    for (int r = 1; r < rows.size(); ++r)
        if (rows[r].size() > 1 && rows[r][0].toString() == QLatin1String("Zu prüfen"))
            bold.insert(r);
    OutputFile file(path, dataFile);
    WriteXlsxSheet(rows, bold, file.writeByName(), clientName, path);
    file.commit(OutputKind::Zip);
}

} // namespace wbq
