/*
 * Opens a stored document in a window of its own, a PDF in Qt's page view or a photo in a scroll
 * area, and passes on copies of it. ShowDocument is the way in: it raises a window that already
 * shows the document or builds one, and load then reads the bytes and chooses the display by their
 * content. Whether pdfView_ or photo_ is set afterwards steers zooming, paging and turning; with
 * neither, the window holds a message and these tools have nothing to act on. The bytes stay in
 * bytes_ while the window lives, because the PDF is read from them and openWith writes them out.
 */
#include "DocumentViewer.h"

#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "app/ScreenFit.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "documents/DocumentPackage.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

namespace wbq::gui {

namespace {

// Doubles as the search key with which ShowDocument finds the open viewers of an owner, so the
// constructor has to set exactly this name.
const char* const ViewerName = "DocumentViewer";

} // namespace

// Builds the window and its tools without content; load must follow to set the central widget.
CDocumentViewer::CDocumentViewer(const GuiContext& context, Database& db,
                                 const DocumentInfo& document, QWidget* owner)
    : QMainWindow(owner, Qt::Window), context_(context), db_(db), info_(document) {
    setObjectName(QString::fromLatin1(ViewerName));
    // Closing deletes the viewer, so a pointer returned by ShowDocument holds no longer than the
    // window stays open.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Dokument - %1").arg(info_.name));
    auto* tools = addToolBar(QStringLiteral("Dokument"));
    tools->setObjectName(QStringLiteral("documentTools"));
    tools->setMovable(false);
    // Makes one tool bar button. The tooltip names the first of its keys, as in "Seitenbreite
    // (Ctrl+0)", so the key to be advertised comes first in the list.
    const auto add = [&](const QString& text, const QList<QKeySequence>& keys, auto slot,
                         const char* name) {
        QAction* a = tools->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcuts(keys);
        a->setToolTip(keys.isEmpty() ? text
                                     : QStringLiteral("%1 (%2)").arg(
                                           text, keys.first().toString(QKeySequence::NativeText)));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("Vergrößern"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        &CDocumentViewer::zoomIn, "zoomIn");
    add(QStringLiteral("Verkleinern"), {QKeySequence::ZoomOut}, &CDocumentViewer::zoomOut,
        "zoomOut");
    add(QStringLiteral("Seitenbreite"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
        &CDocumentViewer::fitWidth, "fitWidth");
    tools->addSeparator();
    // As shortcuts of the window these keys do not reach the scroll area, which is why
    // previousPage and nextPage scroll a photo themselves.
    add(QStringLiteral("Seite zurück"), {QKeySequence(Qt::Key_PageUp)},
        &CDocumentViewer::previousPage, "previousPage");
    add(QStringLiteral("Seite vor"), {QKeySequence(Qt::Key_PageDown)}, &CDocumentViewer::nextPage,
        "nextPage");
    add(QStringLiteral("Drehen"), {QKeySequence(Qt::CTRL | Qt::Key_R)}, &CDocumentViewer::rotate,
        "rotate");
    tools->addSeparator();
    add(QStringLiteral("Speichern unter..."), {QKeySequence::SaveAs, QKeySequence::Save},
        &CDocumentViewer::saveAs, "saveAs");
    add(QStringLiteral("Öffnen mit..."), {}, &CDocumentViewer::openWith, "openWith");
    // closed by its frame's button or the keys, not from the bar: the bar
    // keeps room for its tools on a small screen
    auto* closeViewer = new QAction(QStringLiteral("Schließen"), this);
    closeViewer->setObjectName(QStringLiteral("closeViewer"));
    closeViewer->setShortcuts({QKeySequence::Close, QKeySequence(Qt::Key_Escape)});
    connect(closeViewer, &QAction::triggered, this, &CDocumentViewer::close);
    // An action that sits in no bar or menu must belong to a widget, or its shortcuts would not
    // work.
    addAction(closeViewer);
    FitToScreen(this, QSize(760, 900));
}

// Children left to Qt would be deleted by the base class, after the member bytes_ is gone, while
// the buffer and the PDF still refer to it. Hence the explicit deletes. photo_ is no QObject and
// has no parent that would free it.
CDocumentViewer::~CDocumentViewer() {
    // the view renders its pages in a thread of its own: it goes (and stops
    // rendering) before the document it reads, and the document before its
    // bytes
    delete pdfView_;
    delete pdf_;
    delete buffer_;
    delete photo_;
}

// On failure a message becomes the central widget and the result is false, so the window can be
// shown in either case.
bool CDocumentViewer::load() {
    try {
        bytes_ = DocumentBytes(db_, info_.id);
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("DocumentViewer"),
                       __LINE__);
        showMessage(QStringLiteral("Das Dokument kann nicht gelesen werden."));
        return false;
    }
    // The content decides, not the name: a PDF stored under the name of a picture still opens as a
    // PDF.
    const DocumentType type = RecogniseDocumentType(bytes_);
    if (type == DocumentType::Pdf) {
        // The buffer works on bytes_ itself, not on a copy, so bytes_ must not change from here
        // on.
        buffer_ = new QBuffer(&bytes_, this);
        buffer_->open(QIODevice::ReadOnly);
        pdf_ = new QPdfDocument(this);
        pdf_->load(buffer_);
        // A damaged PDF does not become Ready, and one without pages has nothing to show. pdf_
        // stays set in this case but pdfView_ does not, which is why pageCount tests both.
        if (pdf_->status() != QPdfDocument::Status::Ready || pdf_->pageCount() < 1) {
            showMessage(
                QStringLiteral("Das Dokument \"%1\" lässt sich nicht anzeigen.").arg(info_.name));
            return false;
        }
        pdfView_ = new QPdfView(this);
        pdfView_->setObjectName(QStringLiteral("pdfView"));
        pdfView_->setDocument(pdf_);
        pdfView_->setPageMode(QPdfView::PageMode::MultiPage);
        pdfView_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        setCentralWidget(pdfView_);
        return true;
    }
    if (type == DocumentType::Unknown) {
        showMessage(QStringLiteral("Das Dokument \"%1\" ist kein Dokument, das das Programm "
                                   "anzeigt.")
                        .arg(info_.name));
        return false;
    }
    // a photo: decoded once, no larger than the viewer can use
    buffer_ = new QBuffer(&bytes_, this);
    buffer_->open(QIODevice::ReadOnly);
    QImageReader reader(buffer_);
    // Turns the photo upright by the orientation stored in it.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size is checked before the pixels are decoded, so a huge picture costs no memory. 12000
    // x 10000 is exactly the limit and passes, 12001 x 10000 does not. The product is formed in 64
    // bits because int could overflow.
    if (!size.isValid() || qint64(size.width()) * size.height() > 120LL * 1000 * 1000) {
        showMessage(QStringLiteral("Das Bild \"%1\" lässt sich nicht anzeigen.").arg(info_.name));
        return false;
    }
    // The scaling must be set before read() to take effect while decoding. The bounds are a
    // square, so they hold for a photo turned on its side too. Were the edge 4000, 8000 x 6000
    // would become 4000 x 3000; smaller photos keep their size.
    if (std::max(size.width(), size.height()) > MaxImageEdge)
        reader.setScaledSize(size.scaled(MaxImageEdge, MaxImageEdge, Qt::KeepAspectRatio));
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        showMessage(QStringLiteral("Das Bild \"%1\" lässt sich nicht anzeigen: %2")
                        .arg(info_.name, reader.errorString()));
        return false;
    }
    photo_ = new QImage(std::move(decoded));
    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("image"));
    image_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(image_);
    scroll_->setAlignment(Qt::AlignCenter);
    // applyZoom sets the label's size; a resizable widget would be stretched to the area instead.
    scroll_->setWidgetResizable(false);
    setCentralWidget(scroll_);
    // The window may not have its final width yet, so showEvent and resizeEvent fit the photo
    // again.
    fitWidth();
    return true;
}

void CDocumentViewer::showMessage(const QString& text) {
    message_ = new QLabel(text, this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    setCentralWidget(message_);
}

int CDocumentViewer::pageCount() const {
    return pdf_ && pdfView_ ? pdf_->pageCount() : (photo_ ? 1 : 0);
}

// Pages count from 0, and a photo or a message gives 0 as well.
int CDocumentViewer::currentPage() const {
    return pdfView_ ? pdfView_->pageNavigator()->currentPage() : 0;
}

// A PDF view does its own scaling and just gets the mode and factor. A photo is scaled anew from
// photo_ each time, not from the pixmap on display, so repeated zooming does not add up losses.
void CDocumentViewer::applyZoom() {
    if (pdfView_) {
        pdfView_->setZoomMode(fitted_ ? QPdfView::ZoomMode::FitToWidth
                                      : QPdfView::ZoomMode::Custom);
        if (!fitted_)
            pdfView_->setZoomFactor(zoom_);
        return;
    }
    if (!photo_)
        return;
    QImage shown = rotation_ ? photo_->transformed(QTransform().rotate(rotation_)) : *photo_;
    if (fitted_) {
        // the width beside the vertical scroll bar, which a tall photo brings
        const int width =
            std::max(50, scroll_->width() - scroll_->verticalScrollBar()->sizeHint().width() -
                             2 * scroll_->frameWidth() - 4);
        // Fitting shrinks but does not enlarge: a photo 1000 wide in a room of 500 gets 0.5, one
        // 300 wide stays at 1.0. The result is kept in zoom_, so the next zoom step starts from
        // it.
        zoom_ = std::min(1.0, double(width) / std::max(1, shown.width()));
    }
    // At least one pixel each way: an edge of 8 at 0.05 would round to 0 and leave nothing to
    // scale to.
    const QSize size = (QSizeF(shown.size()) * zoom_).toSize().expandedTo(QSize(1, 1));
    image_->setPixmap(
        QPixmap::fromImage(shown.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    image_->resize(size);
}

void CDocumentViewer::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A zoom chosen by hand survives a change of window size. A PDF needs nothing here, as its
    // FitToWidth mode follows the width.
    if (photo_ && fitted_)
        applyZoom();
}

void CDocumentViewer::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (photo_ && fitted_)
        applyZoom();
}

void CDocumentViewer::zoomIn() {
    // For a photo, zoom_ already holds the fitted factor from applyZoom; for a PDF it is taken
    // from the view.
    if (pdfView_ && fitted_)
        zoom_ = pdfView_->zoomFactor();
    fitted_ = false;
    // Steps multiply, so 1.0 goes to 1.25 and then 1.5625, and zoomOut divides by the same factor
    // to come back. The bounds are 8.0 here and 0.05 there.
    zoom_ = std::min(8.0, zoom_ * 1.25);
    applyZoom();
}

void CDocumentViewer::zoomOut() {
    if (pdfView_ && fitted_)
        zoom_ = pdfView_->zoomFactor();
    fitted_ = false;
    zoom_ = std::max(0.05, zoom_ / 1.25);
    applyZoom();
}

void CDocumentViewer::fitWidth() {
    fitted_ = true;
    applyZoom();
}

// Pages count from 0: with three pages the last is 2, and 2 + 1 < 3 fails. The second branch then
// does nothing, because a PDF has no scroll_; for a photo it scrolls by one screenful.
void CDocumentViewer::nextPage() {
    if (pdfView_ && currentPage() + 1 < pdf_->pageCount())
        pdfView_->pageNavigator()->jump(currentPage() + 1, {}, pdfView_->zoomFactor());
    else if (scroll_)
        scroll_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

void CDocumentViewer::previousPage() {
    if (pdfView_ && currentPage() > 0)
        pdfView_->pageNavigator()->jump(currentPage() - 1, {}, pdfView_->zoomFactor());
    else if (scroll_)
        scroll_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

void CDocumentViewer::rotate() {
    if (!photo_)
        return; // the pages of a PDF stand as printed
    // Four turns come back to 0, as 270 + 90 gives 360 % 360. A turn swaps width and height, so a
    // fitted photo gets a new factor in applyZoom.
    rotation_ = (rotation_ + 90) % 360;
    applyZoom();
}

void CDocumentViewer::saveAs() {
    if (!context_.chooseFile)
        return;
    const QString path = context_.chooseFile(FileDialogKind::SaveDocumentFile, this);
    if (path.isEmpty())
        return;
    try {
        // Written by the stored id, so turning and zooming in the window do not affect the saved
        // file.
        WriteDocumentFile(db_, info_.id, path);
    } catch (const FileError& e) {
        ReportFileError(context_.prompter, context_.app.log(), e, QStringLiteral("DocumentViewer"),
                        __LINE__);
    } catch (const DbError& e) {
        ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("DocumentViewer"),
                       __LINE__);
    } catch (const std::invalid_argument& e) {
        context_.prompter.warning(QString::fromStdString(e.what()));
    }
}

void CDocumentViewer::openWith() {
    const QString copy = PrivateTemporaryCopy(context_, info_.name, bytes_);
    // An empty path means that the copy failed and was reported there, so nothing is opened and no
    // second warning follows.
    if (!copy.isEmpty() && context_.openUrl && !context_.openUrl(QUrl::fromLocalFile(copy)))
        context_.prompter.warning(
            QStringLiteral("Für \"%1\" ist kein Programm zum Anzeigen eingerichtet.")
                .arg(info_.name));
}

CDocumentViewer* ShowDocument(const GuiContext& context, Database& db, qint64 documentId,
                              QWidget* owner) {
    for (auto* open : owner->findChildren<CDocumentViewer*>(QString::fromLatin1(ViewerName),
                                                            Qt::FindDirectChildrenOnly))
        if (open->documentId() == documentId && open->isVisible()) {
            open->raise();
            open->activateWindow();
            return open;
        }
    std::optional<DocumentInfo> info;
    try {
        info = FindDocument(db, documentId);
    } catch (const DbError& e) {
        ReportComError(context.prompter, context.app.log(), e, QStringLiteral("DocumentViewer"),
                       __LINE__);
        return nullptr;
    }
    // The document may have been removed since the caller listed it.
    if (!info) {
        context.prompter.warning(QStringLiteral("Das Dokument gibt es nicht mehr."));
        return nullptr;
    }
    auto* viewer = new CDocumentViewer(context, db, *info, owner);
    // The result is not needed: after a failure the window shows its message. A returned viewer
    // therefore does not mean that the document could be read.
    viewer->load();
    viewer->show();
    return viewer;
}

// Returns the path of the copy, or an empty string after a warning. The folder is made at the
// first call and shared by those that follow.
QString PrivateTemporaryCopy(const GuiContext& context, const QString& name,
                             const QByteArray& bytes) {
    // one folder for the program's run, readable by the user only, removed
    // with everything in it when the program ends
    static QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("trevisto-XXXXXX")));
    if (!folder.isValid()) {
        context.prompter.warning(
            QStringLiteral("Für die Kopie des Dokuments ist kein vorläufiger Ordner frei."));
        return {};
    }
    // A folder needs the execute right to be entered; without it the files below could not be
    // opened.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Any folders in the name are cut off, so "../x.pdf" becomes "x.pdf" and the copy stays in its
    // folder. An empty name, or one starting with a dot such as "..", is replaced by "Dokument"
    // and a suffix chosen by the content.
    QString safe = QFileInfo(name).fileName();
    if (safe.isEmpty() || safe.startsWith(QLatin1Char('.')))
        safe = QStringLiteral("Dokument") + DocumentSuffix(RecogniseDocumentType(bytes));
    // a folder of its own per copy: two documents of one name never meet
    static int copies = 0;
    const QString own = folder.filePath(QString::number(++copies));
    QDir().mkdir(own);
    QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(QDir(own).filePath(safe));
    // The order matters: the file must be new, its rights are narrowed while it is still empty,
    // and then the bytes go in. The flush makes a full disk show up here, where it can still be
    // reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        context.prompter.warning(
            QStringLiteral("Die Kopie des Dokuments kann nicht geschrieben werden: %1")
                .arg(file.errorString()));
        return {};
    }
    // Closed before the path is handed out, so the other program finds a complete file that is not
    // held open here.
    file.close();
    return file.fileName();
}

} // namespace wbq::gui
