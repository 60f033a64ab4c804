#pragma once

#include "documents/Documents.h"

#include <QMainWindow>

class QBuffer;
class QLabel;
class QPdfDocument;
class QPdfView;
class QScrollArea;

namespace wbq {
class Database;
}

namespace wbq::gui {

struct GuiContext;

// "Dokument": shows one receipt in a window of its owner (the document
// window or the voucher dialog), which closes with it. PDF pages through
// Qt PDF, photos through Qt's image readers within their limits; zoom, fit
// to width, page up/down, rotate, "Speichern unter..." and "Öffnen mit...".
class CDocumentViewer : public QMainWindow {
    Q_OBJECT
public:
    // The edge a photo is decoded to at the most (its memory stays bounded
    // whatever the picture claims).
    static constexpr int MaxImageEdge = 3072;

    CDocumentViewer(const GuiContext& context, Database& db, const DocumentInfo& document,
                    QWidget* owner);
    ~CDocumentViewer() override;

    // Reads the bytes and shows the first page; a document that cannot be
    // shown shows why in the window instead. False then.
    bool load();
    qint64 documentId() const { return info_.id; }
    int pageCount() const;
    int currentPage() const;
    double zoom() const { return zoom_; }
    QPdfView* pdfView() const { return pdfView_; }
    QPdfDocument* pdfDocument() const { return pdfView_ ? pdf_ : nullptr; }
    QLabel* imageLabel() const { return image_; }
    QLabel* messageLabel() const { return message_; }

public slots:
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void nextPage();
    void previousPage();
    void rotate();
    void saveAs();
    void openWith();

protected:
    // A photo fitted to the width follows the window's width.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showMessage(const QString& text);
    void applyZoom();

    const GuiContext& context_;
    Database& db_;
    DocumentInfo info_;
    QByteArray bytes_;
    QBuffer* buffer_ = nullptr;
    QPdfDocument* pdf_ = nullptr;
    QPdfView* pdfView_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* message_ = nullptr;
    QImage* photo_ = nullptr;
    double zoom_ = 1.0;
    int rotation_ = 0;
    bool fitted_ = true;
};

// Shows the document in a viewer of 'owner' (one per document: a second
// call raises it).
CDocumentViewer* ShowDocument(const GuiContext& context, Database& db, qint64 documentId,
                              QWidget* owner);

// A private copy of the document's bytes for the desktop's own viewer: in a
// folder only the user can read (mode 0600), removed when the program ends.
// Empty after a reported failure.
QString PrivateTemporaryCopy(const GuiContext& context, const QString& name,
                             const QByteArray& bytes);

} // namespace wbq::gui
