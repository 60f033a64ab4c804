/*
 * Turns a year's tax summary into the file whose ending the caller chose. The workbook is written
 * straight from the figures, while the PDF and the ZIP start from the HTML page that
 * TaxSummaryPage builds. For the ZIP both documents are made first, then the receipts are added
 * and the members go to WriteZip. Failures come back as text, with FileError and DbError caught
 * and turned into it.
 */
#include "TaxOutput.h"

#include "PdfOutput.h"
#include "data/DbError.h"
#include "exchange/PrintPage.h"
#include "exchange/ZipWriter.h"
#include "tax/TaxExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace wbq {

namespace {

bool endsWith(const QString& path, const char* ending) {
    return path.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

} // namespace

// 'error' is written on failure and left alone on success, so WriteTaxSummary hands in an empty
// string and tests that rather than the page.
QString TaxSummaryPage(const TaxSummary& summary, const TaxPageInput& input, QString& error) {
    const auto page =
        MakePrintPage({TaxSummaryTitle(summary.year), TaxSummaryHtml(summary, input.currency),
                       input.clientName, input.now, input.programPath});
    if (!page) {
        error = QStringLiteral("Die Druckvorlage ist nicht vorhanden.");
        return {};
    }
    return *page;
}

bool IsTaxOutputPath(const QString& path) {
    return endsWith(path, ".pdf") || endsWith(path, ".xlsx") || endsWith(path, ".zip");
}

QString WriteTaxSummary(const TaxSummary& summary, const TaxPageInput& input, const QString& path,
                        const QString& dataFile,
                        const std::function<QList<ZipMember>()>& receipts) {
    try {
        // Tested first because the workbook needs no print template, and so it is written even
        // when that is missing.
        if (endsWith(path, ".xlsx")) {
            WriteTaxSummaryXlsx(summary, path, dataFile, input.clientName);
            return {};
        }
        QString error;
        const QString page = TaxSummaryPage(summary, input, error);
        if (!error.isEmpty())
            return error;
        if (endsWith(path, ".pdf"))
            return WritePdf(page, path, dataFile);
        if (!endsWith(path, ".zip"))
            return QStringLiteral("Die Steuerübersicht wird als .pdf, .xlsx oder .zip "
                                  "geschrieben.");
        // the package: the page and the workbook, made in a private folder
        // of the program's own before they go into the ZIP
        QByteArray pdf;
        if (error = RenderPdf(page, pdf); !error.isEmpty())
            return error;
        // Removed with its contents when the function returns, so the workbook is read into memory
        // before that.
        QTemporaryDir folder;
        if (!folder.isValid())
            return folder.errorString();
        const QString title = TaxSummaryTitle(summary.year);
        const QString sheet = folder.filePath(title + QStringLiteral(".xlsx"));
        WriteTaxSummaryXlsx(summary, sheet, dataFile, input.clientName);
        QFile book(sheet);
        if (!book.open(QIODevice::ReadOnly))
            return book.errorString();
        QList<ZipMember> members{{title + QStringLiteral(".pdf"), pdf},
                                 {title + QStringLiteral(".xlsx"), book.readAll()}};
        // Called after the page and the workbook have succeeded; an empty function leaves the
        // package at two members.
        if (receipts)
            members << receipts();
        // the receipts are as private as the data file
        WriteZip(members, path, dataFile,
                 dataFile.isEmpty()
                     ? std::nullopt
                     : std::optional<QFileDevice::Permissions>(QFile::permissions(dataFile)));
    } catch (const FileError& e) {
        return e.message();
    } catch (const DbError& e) {
        return QStringLiteral("Die Belege können nicht gelesen werden: %1").arg(e.description());
    }
    return {};
}

} // namespace wbq
