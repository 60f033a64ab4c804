#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTextBrowser>
#include <functional>
#include <memory>

namespace wbq {
struct ListPages;
}

namespace wbq::gui {

struct GuiContext;

// The page of one print: its temporary file in the program's temporary
// folder, deleted when the document goes (with its window).
class CPrintDoc : public QObject {
    Q_OBJECT
public:
    CPrintDoc(const QString& title, QObject* parent) : QObject(parent), title_(title) {}
    ~CPrintDoc() override;
    const QString& title() const { return title_; }
    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }

private:
    QString title_;
    QString path_;
};

// The page as it will be printed; no context menu.
class CPrintView : public QTextBrowser {
    Q_OBJECT
public:
    explicit CPrintView(QWidget* parent);
};

// "Druckausgabe": the page with the menu "Druckmenü" — Drucken, Druckvorschau,
// Speichern unter... (HTML or PDF), Schließen, Hilfe.
class CPrintFrm : public QMainWindow {
    Q_OBJECT
public:
    CPrintFrm(const GuiContext& context, const QString& title, QWidget* parent);

    CPrintDoc* document() const { return doc_; }
    CPrintView* view() const { return view_; }

    void print();
    // The preview of a voucher list shows its first sheets: it records
    // every sheet it shows (a year of a large household is hundreds).
    void preview();
    static constexpr int PreviewSheets = 100;
    // The window shows only the beginning of a very long page (laying out
    // 100,000 rows would stop the program for minutes); printing and saving
    // use the whole page from the page file.
    void setShortened(bool on) { shortened_ = on; }
    bool isShortened() const { return shortened_; }
    // Saves the page as HTML or, for a name ending in ".pdf", as PDF; false
    // after a reported failure.
    bool saveAs(const QString& path);
    // The open data file, which saving never overwrites.
    void setDataFile(const QString& path) { dataFile_ = path; }

    // A further format of "Speichern unter..." beside HTML and PDF: its
    // filter ("Excel-Arbeitsmappe (*.xlsx)"), its ending and what writes it
    // (the error text, empty when written).
    struct SaveFormat {
        QString filter;
        QString ending;
        std::function<QString(const QString& path)> write;
    };
    void addSaveFormat(const SaveFormat& format) { formats_ << format; }
    // A voucher list: printed and saved as PDF row by row onto the sheets
    // (a year of vouchers in about a second) instead of through the page.
    void setListPages(std::shared_ptr<const ListPages> list) { list_ = std::move(list); }

private:
    // The page to print: the shown one, or the whole page when shortened.
    QTextDocument* pageToPrint(std::unique_ptr<QTextDocument>& whole);

    const GuiContext& context_;
    CPrintDoc* doc_;
    CPrintView* view_;
    bool shortened_ = false;
    QString dataFile_;
    QList<SaveFormat> formats_;
    std::shared_ptr<const ListPages> list_;
};

// Fills the print template with the caller's header and list, writes the
// page to a temporary file and shows it in a print window placed over the
// caller's window and kept above it, closed with the caller's window. 'previous' is the caller's
// last print window, which is closed first (one per printing view). Returns whether the page is
// shown; failures are reported (module of the caller). 'shownListHtml', when given, is what the
// window shows instead of the whole list (the beginning of a very long one).
bool ShowPrintOutput(const GuiContext& context, QPointer<CPrintFrm>& previous, QWidget* caller,
                     const QString& header, const QString& listHtml, const QString& clientName,
                     const QString& dataFile, const QString& module,
                     const QString& shownListHtml = QString());
// The same with a list too long to be held as one text: 'writeList' hands
// it in portions, which go straight into the page file.
using ListHtmlWriter = std::function<void(const std::function<void(const QString&)>& portion)>;
bool ShowPrintOutput(const GuiContext& context, QPointer<CPrintFrm>& previous, QWidget* caller,
                     const QString& header, const ListHtmlWriter& writeList,
                     const QString& clientName, const QString& dataFile, const QString& module,
                     const QString& shownListHtml = QString());

} // namespace wbq::gui
