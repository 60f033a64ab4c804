#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace wbq::gui {

// The program's own help window: the German help pages beside the program
// in a text browser with "Zurück", "Vor" and "Übersicht" (the page index).
// One window for the whole program; a new page request shows that page in it.
class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* parent = nullptr);

    // Shows a page (help/<number>.html or the index) and brings the window up.
    void showPage(const QUrl& page);

    QTextBrowser* browser() const { return browser_; }
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }
    QToolButton* indexButton() const { return index_; }

private:
    QTextBrowser* browser_;
    QToolButton* back_;
    QToolButton* forward_;
    QToolButton* index_;
    QUrl indexPage_;
};

} // namespace wbq::gui
