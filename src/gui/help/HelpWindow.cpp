/*
 * Shows HTML pages in a text browser under a row of navigation buttons. The browser holds the page
 * history, and its signals switch the buttons and set the window title, so neither needs updating
 * elsewhere. showPage() is the entry from outside: it works out the index page, loads the
 * requested page and brings the window to the front.
 */
#include "HelpWindow.h"
#include "app/ScreenFit.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace wbq::gui {

CHelpWindow::CHelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)), back_(new QToolButton(this)),
      forward_(new QToolButton(this)), index_(new QToolButton(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("WBQ - Hilfe"));
    setAttribute(Qt::WA_QuitOnClose, false); // the program ends with its main window
    browser_->setObjectName(QStringLiteral("helpPage"));
    browser_->setOpenExternalLinks(true); // web addresses go to the browser
    back_->setText(QStringLiteral("< &Zurück"));
    forward_->setText(QStringLiteral("&Vor >"));
    index_->setText(QStringLiteral("&Übersicht"));
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("&Schließen"));
    // Off until the browser reports a history; from then on its signals below keep both buttons up
    // to date.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    // indexPage_ is read at the click, not here, so the button follows the folder of the page last
    // requested through showPage().
    connect(index_, &QToolButton::clicked, this, [this] { browser_->setSource(indexPage_); });
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        // the page's own title before "WBQ - Hilfe", which the index page
        // already is
        const QString title = browser_->documentTitle();
        // A page titled "Konten" gives "Konten - WBQ - Hilfe"; a page without a title gets the
        // plain window name.
        setWindowTitle(title.isEmpty() || title.contains(QLatin1String("Hilfe"))
                           ? QStringLiteral("WBQ - Hilfe")
                           : QStringLiteral("%1 - WBQ - Hilfe").arg(title));
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto* backKey = new QShortcut(QKeySequence::Back, this);
    connect(backKey, &QShortcut::activated, browser_, &QTextBrowser::backward);
    auto* forwardKey = new QShortcut(QKeySequence::Forward, this);
    connect(forwardKey, &QShortcut::activated, browser_, &QTextBrowser::forward);

    auto* bar = new QHBoxLayout;
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(index_);
    bar->addStretch();
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);
    resize(640, 560);
    FitToScreen(this);
}

void CHelpWindow::showPage(const QUrl& page) {
    // The index is taken to lie beside the page: help/12.html leads to help/index.html. An address
    // that is not a local file leaves the previous index in place.
    if (page.isLocalFile())
        indexPage_ = QUrl::fromLocalFile(
            QFileInfo(page.toLocalFile()).dir().filePath(QStringLiteral("index.html")));
    // A page already on show is not loaded again, so the reader keeps their place in it.
    if (browser_->source() != page)
        browser_->setSource(page);
    // Three steps for three states: the window may be hidden, behind other windows, or without the
    // keyboard focus.
    show();
    raise();
    activateWindow();
}

} // namespace wbq::gui
