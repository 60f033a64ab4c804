/*
 * Builds a printable HTML page, keeps it in a temporary file and shows it in a window that prints,
 * previews and saves it. ShowPrintOutput writes the page file first and only then creates the
 * window, whose document takes the file over and removes it when the window goes. The same output
 * can come from three places: the view's document, the page file, or a ListPages object when one
 * was set. Printing and preview prefer the list and otherwise use pageToPrint; saving picks its
 * source by the ending of the file name.
 */
#include "PrintOutput.h"
#include "PrinterSetup.h"
#include "app/ScreenFit.h"

#include "ListPages.h"
#include "PdfOutput.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/ErrorReport.h"
#include "exchange/PrintPage.h"
#include "frame/WaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QShortcut>
#include <QTemporaryFile>
#include <QTextDocument>
#include <algorithm>

namespace wbq::gui {

CPrintDoc::~CPrintDoc() {
    // The path stays empty until ShowPrintOutput hands over a finished page, so a window without
    // one removes nothing.
    if (!path_.isEmpty())
        QFile::remove(path_); // a failure is of no further interest
}

CPrintView::CPrintView(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("printView"));
    setContextMenuPolicy(Qt::NoContextMenu);
    // If links were opened, a click would load another page into the view, and pageToPrint would
    // then print that one.
    setOpenLinks(false);
}

CPrintFrm::CPrintFrm(const GuiContext& context, const QString& title, QWidget* parent)
    : QMainWindow(parent, Qt::Window), context_(context), doc_(new CPrintDoc(title, this)),
      view_(new CPrintView(this)) {
    setObjectName(QStringLiteral("PrintFrm"));
    // Closing deletes the window and with it its child doc_, which removes the page file. Callers
    // keep the window in a QPointer for this reason.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Druckausgabe"));
    setCentralWidget(view_);
    QMenu* menu = menuBar()->addMenu(QStringLiteral("Druckmenü"));
    menu->setObjectName(QStringLiteral("printMenu"));
    const auto add = [&](const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = menu->addAction(text);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("&Drucken"), QKeySequence::Print, [this] { print(); });
    add(QStringLiteral("Druck&vorschau"), QKeySequence(), [this] { preview(); });
    add(QStringLiteral("S&peichern unter..."), QKeySequence::SaveAs, [this] {
        QStringList filters{QStringLiteral("HTML-Seite (*.html)"),
                            QStringLiteral("PDF-Dokument (*.pdf)")};
        // Read when the menu item is chosen, so formats added after construction are offered too.
        for (const SaveFormat& f : formats_)
            filters << f.filter;
        QString chosen;
        QString path =
            QFileDialog::getSaveFileName(this, QStringLiteral("Speichern unter"), QString(),
                                         filters.join(QLatin1String(";;")), &chosen);
        if (path.isEmpty())
            return;
        // a name without ending takes the chosen format's
        for (const SaveFormat& f : formats_)
            if (chosen == f.filter && !path.endsWith(f.ending, Qt::CaseInsensitive) &&
                QFileInfo(path).suffix().isEmpty())
                path += f.ending;
        // saveAs goes by the ending alone and never learns the chosen filter, so the ending has to
        // be in place before this call.
        saveAs(path);
    });
    menu->addSeparator();
    add(QStringLiteral("&Schließen"), QKeySequence::Close, [this] { close(); });
    add(QStringLiteral("&Hilfe"), QKeySequence::HelpContents, [this] { context_.showHelp(4005); });
}

// The returned pointer belongs to whole, which the caller must keep alive while it prints. The
// shown page is cloned, so the trimming below works on a copy and the window stays as it is.
QTextDocument* CPrintFrm::pageToPrint(std::unique_ptr<QTextDocument>& whole) {
    if (!shortened_) {
        whole.reset(view_->document()->clone());
    } else {
        QFile page(doc_->path());
        whole = std::make_unique<QTextDocument>();
        if (page.open(QIODevice::ReadOnly))
            whole->setHtml(QString::fromUtf8(page.readAll()));
    }
    TrimForPrinting(*whole);
    return whole.get();
}

void CPrintFrm::print() {
    QPrinter printer(QPrinter::HighResolution);
    LoadPrinterSetup(printer);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    WaitCursor wait;
    if (list_) {
        PaintListPages(*list_, printer);
        return;
    }
    std::unique_ptr<QTextDocument> whole;
    PrintPages(*pageToPrint(whole), printer);
}

void CPrintFrm::preview() {
    QPrinter printer(QPrinter::HighResolution);
    LoadPrinterSetup(printer);
    QPrintPreviewDialog dialog(&printer, this);
    // F1 in the preview too
    auto* help = new QShortcut(QKeySequence::HelpContents, &dialog);
    connect(help, &QShortcut::activated, this, [this] { context_.showHelp(4005); });
    // The preview may ask for painting repeatedly, for instance after a change of the page layout.
    // The page is prepared at the first request and reused; whole and page live outside the
    // lambda, which holds them by reference until exec returns.
    std::unique_ptr<QTextDocument> whole;
    QTextDocument* page = nullptr;
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* p) {
        WaitCursor wait;
        if (list_) {
            PaintListPages(*list_, *p, PreviewSheets);
            return;
        }
        if (!page)
            page = pageToPrint(whole);
        PrintPages(*page, *p);
    });
    dialog.exec();
}

bool CPrintFrm::saveAs(const QString& path) {
    WaitCursor wait;
    QString error;
    // Added formats come before the built-in ones, so one with the ending ".pdf" would take the
    // place of the PDF branches below. A name that matches none of them, such as "liste.txt", is
    // written as HTML.
    const auto format = std::find_if(formats_.cbegin(), formats_.cend(), [&](const SaveFormat& f) {
        return path.endsWith(f.ending, Qt::CaseInsensitive);
    });
    if (format != formats_.cend()) {
        error = format->write(path);
    } else if (list_ && path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        error = WriteListPdf(*list_, path, dataFile_);
    } else if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        std::unique_ptr<QTextDocument> whole;
        error = WritePdf(pageToPrint(whole)->toHtml(), path, dataFile_);
    } else {
        // Taken from the page file and not from the view, which may hold only the beginning of the
        // page.
        QFile page(doc_->path());
        error = page.open(QIODevice::ReadOnly)
                    ? WriteHtmlPage(QString::fromUtf8(page.readAll()), path, dataFile_)
                    : page.errorString();
    }
    if (error.isEmpty())
        return true;
    ReportFileError(
        context_.prompter, context_.app.log(),
        QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(path, error),
        QStringLiteral("PrintView"), __LINE__);
    return false;
}

bool ShowPrintOutput(const GuiContext& context, QPointer<CPrintFrm>& previous, QWidget* caller,
                     const QString& header, const QString& listHtml, const QString& clientName,
                     const QString& dataFile, const QString& module, const QString& shownListHtml) {
    // Passes the text on as a single portion, so both overloads share one path. The reference to
    // listHtml holds because the writer runs before this call returns.
    return ShowPrintOutput(context, previous, caller, header,
                           ListHtmlWriter([&](const std::function<void(const QString&)>& portion) {
                               portion(listHtml);
                           }),
                           clientName, dataFile, module, shownListHtml);
}

bool ShowPrintOutput(const GuiContext& context, QPointer<CPrintFrm>& previous, QWidget* caller,
                     const QString& header, const ListHtmlWriter& writeList,
                     const QString& clientName, const QString& dataFile, const QString& module,
                     const QString& shownListHtml) {
    // The old window goes even when building the new page fails below.
    if (previous)
        previous->close(); // one print window per printing view
    WaitCursor wait;
    const auto page = MakePrintPageFrame(
        {header, {}, clientName, context.app.clock().now(), QApplication::applicationFilePath()});
    QTemporaryFile temp(QDir(context.app.tempDir()).filePath(QStringLiteral("WBQXXXXXX.html")));
    // Until the window takes the file over, an early return deletes it through temp's destructor.
    temp.setAutoRemove(true);
    if (!page || !temp.open()) {
        context.prompter.error(page ? temp.errorString()
                                    : QStringLiteral("Die Druckvorlage ist nicht vorhanden."));
        return false;
    }
    // the page file written as the list comes; the page is held whole only
    // when the window shows all of it
    const bool showWhole = shownListHtml.isEmpty();
    QString whole;
    bool written = true;
    // The first failure sticks: once written is false, no further portion reaches the file, and
    // the check after the list reports it.
    const auto write = [&](const QString& text) {
        written = written && temp.write(text.toUtf8()) >= 0;
        if (showWhole)
            whole += text;
    };
    write(page->before);
    if (page->hasList) {
        writeList(write);
        write(page->after);
    }
    // Writes are buffered, so a full disk may show only at the flush.
    if (!written || !temp.flush()) {
        ReportFileError(context.prompter, context.app.log(), temp.errorString(), module, __LINE__);
        return false;
    }
    temp.close();
    // a window of the caller's document window, closed with it
    auto* frame = new CPrintFrm(context, header, caller);
    frame->setDataFile(dataFile);
    // From here the file belongs to the window's document. With automatic removal left on, it
    // would be gone when temp leaves this function, and printing a shortened page or saving as
    // HTML would find nothing.
    temp.setAutoRemove(false);
    frame->document()->setPath(temp.fileName()); // deleted with the window
    // Relative names in the page are looked up here, so this has to be set before setHtml.
    frame->view()->setSearchPaths({context.app.tempDir()});
    if (showWhole) {
        frame->view()->setHtml(whole);
    } else {
        // Makes pageToPrint read the page file instead of cloning the shortened view.
        frame->setShortened(true);
        frame->view()->setHtml(page->before +
                               (page->hasList ? shownListHtml + page->after : QString()));
    }
    // The frame is a window of its own and is placed in screen coordinates, hence the mapping of
    // the caller's corner.
    if (caller)
        frame->setGeometry(QRect(caller->mapToGlobal(QPoint(0, 0)), caller->size()));
    FitToScreen(frame);
    frame->show();
    frame->raise();
    previous = frame;
    return true;
}

} // namespace wbq::gui
