/*
 * Turns HTML into paged PDF output, or stores it unchanged as UTF-8. Both PDF routes, to a file
 * and to a byte array, run through one helper that sets the A4 page, loads the HTML into a text
 * document, trims its end and paints it page by page. File output goes through an OutputFile whose
 * commit comes last, and a FileError on the way becomes the returned text; an empty text means
 * success.
 */
#include "PdfOutput.h"

#include "app/OutputFile.h"
#include "data/DbError.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace wbq {

namespace {

QString printPdf(QPdfWriter& writer, const QString& html) {
    if (!writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)))
        return QStringLiteral("Seitenformat A4 nicht verfügbar");
    writer.setTitle(QStringLiteral("Druckausgabe"));
    writer.setCreator(QStringLiteral("WBQ"));
    // the document keeps 2 cm of its own around its contents
    QTextDocument document;
    document.setHtml(html);
    // Has to come before PrintPages, which takes its page count from the layout as it then stands.
    TrimForPrinting(document);
    PrintPages(document, writer);
    return {};
}

} // namespace

// Changes the caller's document: its wrap mode, bottom margin and page size stay as set here.
void PrintPages(QTextDocument& document, QPagedPaintDevice& device) {
    // laid out in the screen's units (the page's fonts are given in pixels at
    // 96 per inch) on the printable part of the page, then scaled onto it
    const QRectF paper = device.pageLayout().paintRect(QPageLayout::Inch);
    constexpr double layoutDpi = 96;
    const double footer = 24;
    // A4 with 10 mm margins leaves 190 x 277 mm, so about 718 x 1047 layout units.
    const QSizeF page(paper.width() * layoutDpi, paper.height() * layoutDpi);
    QTextOption wrap = document.defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrap);
    QTextFrameFormat root = document.rootFrame()->frameFormat();
    // Keeps at least 24 units free at the foot of each page; the page number is drawn in the
    // lowest 18 of them.
    root.setBottomMargin(std::max(root.bottomMargin(), footer));
    document.rootFrame()->setFrameFormat(root);
    document.setPageSize(page);

    QPainter painter(&device);
    if (!painter.isActive())
        return;
    const double scale = device.width() / page.width();
    painter.scale(scale, scale);
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device.newPage();
        painter.save();
        // The layout is one tall strip. Page i is its slice from i * height on, so the second A4
        // page starts at about 1047. The shift moves that slice to the top of the sheet, and the
        // clip, set after it, is in strip coordinates. The restore drops both before the number is
        // drawn.
        const QRectF visible(0, i * page.height(), page.width(), page.height());
        painter.translate(0, -visible.top());
        painter.setClipRect(visible);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = visible;
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        QFont small = document.defaultFont();
        small.setPixelSize(10);
        painter.setFont(small);
        painter.drawText(QRectF(0, page.height() - footer + 6, page.width(), footer - 6),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
    }
}

void TrimForPrinting(QTextDocument& document) {
    QTextBlockFormat none;
    none.setLineHeight(0, QTextBlockFormat::FixedHeight);
    none.setTopMargin(0);
    none.setBottomMargin(0);
    // Goes backwards and stops at the first block with text, so empty paragraphs between texts
    // keep their height.
    for (QTextBlock b = document.lastBlock(); b.isValid() && b.text().trimmed().isEmpty();
         b = b.previous()) {
        QTextCursor cursor(b);
        if (cursor.currentTable())
            break; // the list itself
        cursor.mergeBlockFormat(none);
    }
}

QString WritePdf(const QString& html, const QString& path, const QString& dataFile) {
    try {
        OutputFile file(path, dataFile);
        {
            // The writer lives in the inner block, so it is destroyed before the commit; an error
            // returns without committing.
            QPdfWriter writer(file.writeByName());
            if (const QString error = printPdf(writer, html); !error.isEmpty())
                return error;
        }
        file.commit(OutputKind::Pdf);
    } catch (const FileError& e) {
        return e.message();
    }
    return {};
}

QString RenderPdf(const QString& html, QByteArray& pdf) {
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly))
        return buffer.errorString();
    QPdfWriter writer(&buffer);
    return printPdf(writer, html);
}

QString WriteHtmlPage(const QString& html, const QString& path, const QString& dataFile) {
    try {
        OutputFile file(path, dataFile);
        const QByteArray bytes = html.toUtf8();
        // A short write counts as a failure too; the error thrown here is caught below and
        // returned as text.
        if (file.device().write(bytes) != bytes.size())
            throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                .arg(path, file.device().errorString()));
        file.commit();
    } catch (const FileError& e) {
        return e.message();
    }
    return {};
}

std::unique_ptr<QCoreApplication> MakeToolApplication(int& argc, char** argv, bool pages) {
    if (!pages)
        return std::make_unique<QCoreApplication>(argc, argv);
    // A platform already set in the environment wins. The variable must be set before the
    // QGuiApplication is constructed, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace wbq
