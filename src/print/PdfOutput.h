#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QCoreApplication;
class QPagedPaintDevice;
class QTextDocument;

namespace wbq {

// Lays an HTML page out on A4 pages (table headers repeated on every page)
// and writes it as a PDF file beside 'path', checked and then moved in (never
// onto the open data file 'dataFile'). Needs a QGuiApplication. Returns the
// error text, empty on success; nothing is left behind on failure.
QString WritePdf(const QString& html, const QString& path, const QString& dataFile = {});

// Lays the page out the same way into 'pdf' (the bytes of a PDF file).
// Returns the error text, empty on success.
QString RenderPdf(const QString& html, QByteArray& pdf);

// Gives the empty paragraphs at the end of a page (after the list) no
// height, so that a list that fills its last sheet is not followed by an
// empty one.
void TrimForPrinting(QTextDocument& document);

// Prints a laid-out page onto the pages of 'device' (PDF, printer, preview):
// laid out to the printable width of the device's page, so that the list
// uses the whole width, lines broken between words (a word is never cut),
// and each page numbered at its foot.
void PrintPages(QTextDocument& document, QPagedPaintDevice& device);

// Writes an HTML page the same way.
QString WriteHtmlPage(const QString& html, const QString& path, const QString& dataFile = {});

// The application object of the command-line tool: a QGuiApplication on the
// offscreen platform when pages must be laid out (PDF), else a QCoreApplication.
std::unique_ptr<QCoreApplication> MakeToolApplication(int& argc, char** argv, bool pages);

} // namespace wbq
