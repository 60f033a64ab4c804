/*
 * Runs the application from start-up to exit and owns the main frame, the symbol library and the
 * list of open documents. InitInstance() prepares options and symbols, creates the frame and then
 * opens a first file, if there is one. Menu commands arrive in onCommand() and lead to
 * openDocument() or newDocument(), which both end in adopt(). From there a document stays in the
 * list until its closed signal removes it.
 */
#include "WBQApp.h"

#include "GuiContext.h"
#include "app/AppCore.h"
#include "app/CommandLineInfoEx.h"
#include "app/Prompter.h"
#include "data/DocumentHooks.h"
#include "doc/GuiDocument.h"
#include "frame/ChildFrame.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"

#include "app/AppOptions.h"
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <QSettings>

namespace wbq::gui {

namespace {

constexpr int RecentCount = 4;

} // namespace

CWBQApp::CWBQApp(GuiContext& context)
    : context_(context), icons_(context.prompter, context.app.log()) {
    // The context then points into this object, so it must not be used for icons after this object
    // is gone.
    context_.icons = &icons_;
}

CWBQApp::~CWBQApp() {
    // The documents go while the main frame still exists; the frame is a member and is destroyed
    // only after this body.
    qDeleteAll(documents_);
    documents_.clear();
}

bool CWBQApp::InitInstance(const QStringList& arguments) {
    AppCore& app = context_.app;
    app.readOptions();
    // The symbols come before the frame, so that iconLibraryLoaded is already right when the frame
    // is created from the context.
    icons_.load(app.moduleDir());
    context_.iconLibraryLoaded = icons_.isLoaded();

    frame_ = std::make_unique<CMainFrame>(context_, *this);
    if (!frame_->create())
        return false;

    CCommandLineInfoEx commandLine;
    commandLine.parse(arguments);
    app.applyCommandLine(commandLine);
    frame_->show();

    // A file named on the command line takes precedence; the last file is then not opened.
    if (!commandLine.fileName().isEmpty()) {
        openDocument(QFileInfo(commandLine.fileName()).absoluteFilePath());
    } else {
        // The start-up sends one "Neu"; it is the one the program ignores.
        onCommand(ID_FILE_NEW);
        if (app.options().openLastFile && !app.options().lastFile.isEmpty())
            openDocument(app.options().lastFile);
    }
    app.log().WriteLog(QStringLiteral("INFO: Application started..."));
    return true;
}

void CWBQApp::ExitInstance() {
    AppCore& app = context_.app;
    app.log().WriteLog(QStringLiteral("INFO: Application closed..."));
    icons_.unload();
    app.settings().writeLastFile(app.options().lastFile);
}

// Must list the same ids as the switch in onCommand(); a command added to one belongs in the other
// too.
bool CWBQApp::handles(int id) {
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_HELP:
    case ID_APP_EXIT:
        return true;
    default:
        return false;
    }
}

void CWBQApp::onCommand(int id) {
    switch (id) {
    case ID_FILE_NEW:
        onFileNew();
        break;
    case ID_FILE_OPEN:
        onFileOpen();
        break;
    case ID_HELP: {
        // In a pane its own page, else the program's help.
        CChildFrame* child = frame_->activeChild();
        // Without an active child window the number is 0, which leads to the start page of the
        // help.
        context_.showHelp(child ? child->helpContextOfFocus() : 0);
        break;
    }
    case ID_APP_EXIT:
        frame_->close();
        break;
    default:
        break;
    }
}

void CWBQApp::onFileNew() {
    // The first "Neu" of a run does nothing.
    if (!firstNewSeen_) {
        firstNewSeen_ = true;
        return;
    }
    // An empty path means that the user cancelled the dialog.
    const QString path = context_.chooseFile(FileDialogKind::NewDataFile, frame_.get());
    if (!path.isEmpty())
        newDocument(path);
}

void CWBQApp::onFileOpen() {
    const QString path = context_.chooseFile(FileDialogKind::OpenDataFile, frame_.get());
    if (!path.isEmpty())
        openDocument(path);
}

bool CWBQApp::openDocument(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Both sides are compared as absolute paths, so a relative path still finds its open window.
    // This compares text: two links to one file count as different files.
    for (GuiDocument* d : documents_)
        if (QFileInfo(d->path()).absoluteFilePath() == absolute) {
            frame_->mdiArea()->setActiveSubWindow(
                qobject_cast<QMdiSubWindow*>(d->frame()->parentWidget()));
            return true;
        }
    auto* document = new GuiDocument(context_, frame_.get());
    // Connected before open(), so that signals sent while the file is being opened already reach
    // the frame.
    connect(document, &GuiDocument::windowBuilt, frame_.get(), &CMainFrame::placeUnseen);
    connect(document, &GuiDocument::windowMayShow, frame_.get(), &CMainFrame::drawUnseenDocument);
    if (!document->open(absolute)) {
        delete document;
        // The frame may already have taken in a window for the failed document through the signals
        // above, so it is told to drop it.
        frame_->dropUnseenDocument();
        return false;
    }
    adopt(document);
    return true;
}

bool CWBQApp::newDocument(const QString& path) {
    auto* document = new GuiDocument(context_, frame_.get());
    if (!document->newFile(QFileInfo(path).absoluteFilePath())) {
        delete document;
        return false;
    }
    adopt(document);
    return true;
}

void CWBQApp::adopt(GuiDocument* document) {
    documents_ << document;
    // The document leaves the list first, so updateCommands() no longer counts it. It is the
    // sender of this signal, therefore deleteLater() and not delete: it has to live until the
    // signal has been handled.
    connect(document, &GuiDocument::closed, this, [this](GuiDocument* d) {
        documents_.removeAll(d);
        d->deleteLater();
        frame_->updateCommands();
    });
    addRecentFile(document->path());
    frame_->addDocument(document);
}

QStringList CWBQApp::recentFiles() const {
    QSettings s = SettingsStore::userSettings();
    QStringList files;
    for (int i = 1; i <= RecentCount; ++i) {
        const QString f = s.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        if (!f.isEmpty())
            files << f;
    }
    return files;
}

void CWBQApp::addRecentFile(const QString& path) {
    QStringList files = recentFiles();
    // Removing before prepending keeps the list free of duplicates: with A, B, C, D stored,
    // opening C gives C, A, B, D, and opening E gives E, A, B, C, as the loop below writes just
    // RecentCount entries.
    files.removeAll(path);
    files.prepend(path);
    QSettings s = SettingsStore::userSettings();
    // Unused places are overwritten with empty strings, which recentFiles() skips.
    for (int i = 1; i <= RecentCount; ++i)
        s.setValue(QStringLiteral("Recent File List/File%1").arg(i),
                   i <= files.size() ? files.at(i - 1) : QString());
}

} // namespace wbq::gui
