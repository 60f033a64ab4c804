/*
 * Runs the main window: it sets up skin, theme, ribbon, tabbed document area and status bar, and
 * passes each command to the part that handles it. A triggered action arrives in onCommand, which
 * asks the feature handlers first and then follows the command's route to the application, the
 * active document, its window or this frame. updateCommands is the counterpart: it derives enabled
 * state, tooltips and check marks afresh from the active document, and is called after anything
 * that may change them. Both rest on activeDocument, which finds the document through the active
 * sub window. A new document's window can be placed undrawn first and is taken over by addDocument
 * later.
 */
#include "MainFrame.h"

#include "app/ScreenFit.h"
#include "exchange/ExchangeCommands.h"

#include "budget/ProcessView.h"

#include "ChildFrame.h"
#include "CommandHandlers.h"
#include "CommandRegistry.h"
#include "Commands.h"
#include "CustomizeDlg.h"
#include "RibbonBar.h"
#include "UpdateChecker.h"
#include "WindowListDlg.h"
#include "app/AppCore.h"
#include "app/AppOptions.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "app/WBQApp.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/UndoHistory.h"
#include "dialogs/AgreeDlg.h"
#include "doc/GuiDocument.h"
#include "frame/Compaction.h"
#include "frame/ProgressWait.h"
#include "frame/WaitCursor.h"
#include "vouchers/WBQView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QResource>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <optional>

namespace wbq::gui {

// Sets up only what cannot fail. The actions, the ribbon and the menus do not exist until create()
// has run, and the methods that use them rely on that.
CMainFrame::CMainFrame(const GuiContext& context, CWBQApp& app)
    : context_(context), app_(app), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("WBQ"));
    setAcceptDrops(true);
}

CMainFrame::~CMainFrame() {
    // the command pictures go with the window that registered them
    if (!theme_.isEmpty())
        QResource::unregisterResource(theme_);
}

// Returns false when the theme cannot be registered or the agreement is declined. A missing style
// sheet is only reported, and the window then goes on with the default look. The order matters:
// the actions take their pictures from the theme, the menu needs the actions, and the ribbon needs
// both.
bool CMainFrame::create() {
    // Our skin: a style sheet beside the program.
    const QString skin = context_.app.dataDir() + QLatin1String("WBQ.qss");
    QFile skinFile(skin);
    if (skinFile.open(QIODevice::ReadOnly | QIODevice::Text))
        qApp->setStyleSheet(QString::fromUtf8(skinFile.readAll()));
    else
        context_.prompter.error(
            QStringLiteral("Style-Datei\n'%1'\nim Programmverzeichnis nicht vorhanden !!!")
                .arg(skin));

    // The theme: the command pictures as a resource file beside the program.
    const QString theme = context_.app.dataDir() + QLatin1String("WBQTheme.rcc");
    if (!QResource::registerResource(theme)) {
        context_.prompter.error(QStringLiteral("Theme-Dll '%1' not available !!!").arg(theme),
                                QStringLiteral("Error"));
        return false;
    }
    // Remembered only after registering succeeded, so the destructor does not unregister a
    // resource that was never there.
    theme_ = theme;
    RegisterFeatureCommands(handlers_);
    commands_ = new CommandRegistry(this);
    connect(commands_, &CommandRegistry::command, this, &CMainFrame::onCommand);
    // The window itself holds every action, so the keys work even while the ribbon is folded or a
    // menu is closed.
    for (int id : commands_->ids())
        addAction(commands_->action(id));

    buildApplicationMenu();
    ribbon_ = new CRibbonBar(*commands_, appMenu_, this);
    setMenuWidget(ribbon_);
    RestoreCommandBars(*commands_, *ribbon_);
    // folded by a double click on a tab as by Strg+F1, kept for the next run
    connect(ribbon_->tabs()->tabBar(), &QTabBar::tabBarDoubleClicked, this,
            [this] { commands_->action(ID_RIBBON_FOLD)->trigger(); });
    // setChecked does not emit triggered, so no command runs here and the ribbon has to be folded
    // by its own call.
    if (SettingsStore::userSettings().value(QStringLiteral("MainFrame/RibbonFolded")).toBool()) {
        commands_->action(ID_RIBBON_FOLD)->setChecked(true);
        ribbon_->setFolded(true);
    }

    mdi_->setObjectName(QStringLiteral("mdiArea"));
    // Comes before installTabMenu, which looks for the tab bar that the area has only in tabbed
    // view.
    mdi_->setViewMode(QMdiArea::TabbedView);
    mdi_->setTabsClosable(true);
    mdi_->setTabsMovable(true);
    mdi_->setDocumentMode(true);
    // the windows inside never make the main window larger (they scroll)
    mdi_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::updateCommands);
    installTabMenu();

    date_ = new QLabel(context_.app.clock().today().toString(QStringLiteral("dd.MM.yyyy")), this);
    date_->setToolTip(QStringLiteral("Heute"));
    date_->setObjectName(QStringLiteral("pane32796"));
    date_->setMinimumWidth(55);
    version_ = new QLabel(QLatin1String("Version ") + AppCore::versionText(), this);
    version_->setObjectName(QStringLiteral("pane32831"));
    version_->setMinimumWidth(95);
    statusBar()->addPermanentWidget(date_);
    statusBar()->addPermanentWidget(version_);
    statusBar()->setObjectName(QStringLiteral("statusBar"));

    // the size, place and maximised state of the last run
    // (within the screen's available area: a smaller screen, or the last run's
    // size on a larger one, never puts the status bar or the list off-screen)
    FitToScreen(this, QSize(1180, 760));
    const QByteArray geometry =
        SettingsStore::userSettings().value(QStringLiteral("MainFrame/Geometry")).toByteArray();
    if (!geometry.isEmpty()) {
        restoreGeometry(geometry);
        if (!isMaximized() && !isFullScreen())
            FitToScreen(this);
    }
    // The actions were created disabled; this is the first pass that enables those usable without
    // a document.
    updateCommands();

    // Only acceptance is stored. After a refusal create() fails and the option stays unset.
    if (!context_.app.options().agree) {
        CAgreeDlg agree(context_, this);
        if (agree.exec() != QDialog::Accepted)
            return false;
        context_.app.options().agree = true;
        context_.app.settings().writeAgree(true);
    }
    return true;
}

// Needs commands_, and must run before the ribbon is made, because the ribbon is given appMenu_.
void CMainFrame::buildApplicationMenu() {
    appMenu_ = new QMenu(this);
    appMenu_->setObjectName(QStringLiteral("applicationMenu"));
    appMenu_->addAction(commands_->action(ID_FILE_NEW));
    appMenu_->addAction(commands_->action(ID_FILE_OPEN));
    appMenu_->addAction(commands_->action(ID_FILE_CLOSE));
    appMenu_->addSeparator();
    appMenu_->addAction(commands_->action(ID_FILE_PRINT));
    appMenu_->addAction(commands_->action(ID_FILE_PRINT_PREVIEW));
    appMenu_->addAction(commands_->action(ID_FILE_PRINT_SETUP));
    appMenu_->addSeparator();
    recentMenu_ = appMenu_->addMenu(QStringLiteral("Zuletzt geöffnet"));
    recentMenu_->setObjectName(QStringLiteral("recentMenu"));
    // filled whenever the menu opens: files opened in this session are there at once
    connect(appMenu_, &QMenu::aboutToShow, this, &CMainFrame::fillRecentMenu);
    appMenu_->addSeparator();
    appMenu_->addAction(commands_->action(ID_VIEW_TOOLBAR));
    appMenu_->addAction(commands_->action(ID_VIEW_STATUS_BAR));
    appMenu_->addAction(commands_->action(ID_RIBBON_FOLD));
    appMenu_->addAction(commands_->action(ID_CUSTOMIZE));
    appMenu_->addSeparator();
    appMenu_->addAction(commands_->action(ID_APP_ABOUT));
    appMenu_->addAction(commands_->action(ID_APP_EXIT));
    // Toolbar and status bar start visible, so their marks start set. Without this the first click
    // would check the action and show a bar that is already there.
    commands_->action(ID_VIEW_TOOLBAR)->setChecked(true);
    commands_->action(ID_VIEW_STATUS_BAR)->setChecked(true);
    fillRecentMenu();
}

// Rebuilds the whole list from the application's recent files. The first entry gets the text "&1 "
// and its path, so the digit works as its access key in the menu.
void CMainFrame::fillRecentMenu() {
    recentMenu_->clear();
    const QStringList files = app_.recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
        // The path is captured by value, because the list it comes from ends with this method.
        connect(a, &QAction::triggered, this, [this, path] { app_.openDocument(path); });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

// The two entries borrow only the texts of the commands, not their actions: the actions work on
// the active window, while this menu works on the tab that was clicked, which tabMenu() has noted
// in tabMenuWindow_.
void CMainFrame::installTabMenu() {
    tabMenu_ = new QMenu(this);
    tabMenu_->setObjectName(QStringLiteral("tabMenu"));
    QAction* close = tabMenu_->addAction(commands_->action(ID_TAB_CLOSE)->text());
    close->setData(ID_TAB_CLOSE);
    QAction* others = tabMenu_->addAction(commands_->action(ID_TAB_CLOSE_OTHERS)->text());
    others->setData(ID_TAB_CLOSE_OTHERS);
    connect(close, &QAction::triggered, this, [this] {
        if (tabMenuWindow_)
            tabMenuWindow_->close();
    });
    connect(others, &QAction::triggered, this, [this] { closeOtherWindows(tabMenuWindow_); });
    if (auto* bar = mdi_->findChild<QTabBar*>()) {
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QTabBar::customContextMenuRequested, this, [this, bar](const QPoint& pos) {
            const int index = bar->tabAt(pos);
            if (index >= 0)
                tabMenu(index)->popup(bar->mapToGlobal(pos));
        });
    }
}

// Finds the window belonging to a tab. Without a matching title the index is taken as a position
// in creation order, and an index outside that list gives null.
QMdiSubWindow* CMainFrame::subWindowAt(int tabIndex) const {
    const auto windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (auto* bar = mdi_->findChild<QTabBar*>()) {
        // tabs may have been moved: match by title order on the bar
        if (tabIndex >= 0 && tabIndex < bar->count())
            for (QMdiSubWindow* w : windows)
                if (w->windowTitle() == bar->tabText(tabIndex) ||
                    w->widget()->windowTitle() == bar->tabText(tabIndex))
                    return w;
    }
    return tabIndex >= 0 && tabIndex < windows.size() ? windows.at(tabIndex) : nullptr;
}

// Prepares the shared menu for one tab and has to be called before each popup, since the entries
// act on the window noted here.
QMenu* CMainFrame::tabMenu(int tabIndex) {
    tabMenuWindow_ = subWindowAt(tabIndex);
    const auto actions = tabMenu_->actions();
    // Position 1 is the entry for closing the others, by the order in which installTabMenu adds
    // them. It makes sense only with a second document.
    actions.at(1)->setEnabled(app_.documents().size() > 1);
    return tabMenu_;
}

// Each window is asked to close and may refuse. The loop runs over a copy of the area's list, so
// windows leaving the area do not disturb it. A null keep spares none.
void CMainFrame::closeOtherWindows(QMdiSubWindow* keep) {
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w != keep)
            w->close();
}

namespace {

// The area wraps each added widget in a sub window that becomes its parent. A frame not yet placed
// therefore gives null, which placeUnseen and addDocument use as the test.
QMdiSubWindow* subWindowOf(const CChildFrame* frame) {
    return qobject_cast<QMdiSubWindow*>(frame->parentWidget());
}

} // namespace

// Puts a document's window into the area without drawing it. Does nothing when the document has no
// frame, when another unseen window is still waiting, or when the frame is already placed.
void CMainFrame::placeUnseen(GuiDocument* document) {
    CChildFrame* frame = document->frame();
    if (!frame || unseen_ || subWindowOf(frame))
        return;
    // Stays off after this method returns. One of addDocument, dropUnseenDocument and
    // drawUnseenDocument has to switch it on again, or the area stays frozen.
    mdi_->setUpdatesEnabled(false);
    QMdiSubWindow* sub = mdi_->addSubWindow(frame);
    // A closed window then also leaves the area's list. closeEvent depends on this, as it takes
    // any window still listed for one that refused to close.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(frame->windowTitle());
    sub->setWindowIcon(windowIcon());
    // the tab's menu is the program's (Schließen, Alle anderen schließen),
    // not the window's system menu
    sub->setSystemMenu(nullptr);
    sub->showMaximized();
    unseen_ = sub;
}

// Gives up a window placed by placeUnseen. The frame is a Qt child of the sub window and is
// deleted with it.
void CMainFrame::dropUnseenDocument() {
    delete unseen_;
    mdi_->setUpdatesEnabled(true);
}

// Lets the placed window appear while it still counts as unseen, so it can afterwards be either
// adopted by addDocument or dropped.
void CMainFrame::drawUnseenDocument() {
    mdi_->setUpdatesEnabled(true);
}

// Takes the document's window into normal use, whether placeUnseen has placed it already or it is
// placed only now.
void CMainFrame::addDocument(GuiDocument* document) {
    CChildFrame* frame = document->frame();
    QMdiSubWindow* sub = subWindowOf(frame);
    if (!sub) {
        placeUnseen(document);
        sub = subWindowOf(frame);
    }
    // From here on the window belongs to an open document, so a later dropUnseenDocument must not
    // find it, and placeUnseen is free for the next one.
    unseen_ = nullptr;
    connect(frame, &CChildFrame::paneToggled, this, &CMainFrame::updateCommands);
    connect(frame, &CChildFrame::listSelectionChanged, this, &CMainFrame::updateCommands);
    connect(document, &GuiDocument::historyChanged, this, &CMainFrame::updateCommands);
    // Activated before updateCommands runs, because that asks activeDocument for the state to
    // show.
    mdi_->setActiveSubWindow(sub);
    mdi_->setUpdatesEnabled(true);
    updateCommands();
}

// Finds the document by comparing its frame with the widget in the active sub window. Returns null
// without windows, and also when no document in the application's list owns the window.
GuiDocument* CMainFrame::activeDocument() const {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    // The area can have windows but no active one. The most recently created window then stands
    // in, so commands keep a target.
    if (!sub && !mdi_->subWindowList().isEmpty())
        sub = mdi_->subWindowList().last();
    if (!sub)
        return nullptr;
    for (GuiDocument* d : app_.documents())
        if (d->frame() == sub->widget())
            return d;
    return nullptr;
}

CChildFrame* CMainFrame::activeChild() const {
    GuiDocument* d = activeDocument();
    return d ? d->frame() : nullptr;
}

// Document and child may be null. The child is derived from the document, so without a document
// there is no child either. The target is a snapshot and is made anew for each use.
CommandTarget CMainFrame::commandTarget() {
    return {context_, app_, *this, activeDocument(), activeChild()};
}

// Tells whether any code would run for the command, regardless of whether a document is open. It
// asks in the same order as onCommand: feature handlers first, then the owner of the route.
bool CMainFrame::isHandled(const CommandInfo& c) const {
    if (handlers_.find(c.id))
        return true; // a feature folder's command
    switch (c.route) {
    case Route::App:
        return CWBQApp::handles(c.id);
    case Route::Doc:
        return GuiDocument::handles(c.id);
    case Route::Child:
    case Route::List:
    case Route::Navi:
        return CChildFrame::handles(c.id);
    case Route::Frame:
        // These cases have to match the Frame cases in onCommand. A command added there but not
        // here would stay disabled, and one listed only here would be enabled and do nothing.
        switch (c.id) {
        case ID_FILE_CLOSE:
        case ID_WINDOW_LIST:
        case ID_CUSTOMIZE:
        case ID_UPDATE:
        case ID_VIEW_TOOLBAR:
        case ID_VIEW_STATUS_BAR:
        case ID_RIBBON_FOLD:
        case ID_NEXT_PANE:
        case ID_PREV_PANE:
        case ID_TAB_CLOSE:
        case ID_TAB_CLOSE_OTHERS:
        case ID_REORGANIZE:
        case ID_BACKUP:
            return true;
        default:
            return false;
        }
    }
    return false;
}

// Recomputes everything from the current state and remembers nothing, so it can be called at any
// time after create() has made the actions, and as often as needed. A command starts from
// isHandled and each later condition can take it away again.
void CMainFrame::updateCommands() {
    const bool hasDocument = activeDocument() != nullptr;
    for (const CommandInfo& c : commandTable()) {
        QAction* a = commands_->action(c.id);
        bool enabled = isHandled(c);
        if (c.route == Route::Doc || c.route == Route::Child || c.route == Route::List ||
            c.route == Route::Navi || c.id == ID_FILE_CLOSE || c.id == ID_WINDOW_LIST ||
            c.id == ID_TAB_CLOSE)
            enabled = enabled && hasDocument;
        // With one document there are no others to close, so at least two are needed.
        if (c.id == ID_TAB_CLOSE_OTHERS)
            enabled = enabled && app_.documents().size() > 1;
        if (c.id == ID_NEXT_PANE || c.id == ID_PREV_PANE)
            enabled = hasDocument;
        // what the feature's command asks for beyond its route's target
        const CommandHandler* h = handlers_.find(c.id);
        // The handler is asked only while the command is still enabled. For the routes Doc, Child,
        // List and Navi its check can therefore count on a document; for App and Frame the
        // target's document may be null.
        if (enabled && h && h->enabled)
            enabled = h->enabled(commandTarget());
        a->setEnabled(enabled);
        // the tooltip: the target's own, or why the command cannot be used now
        QString tip = enabled && h && h->tooltip ? h->tooltip(commandTarget()) : QString();
        if (!enabled) {
            const bool needsDocument = c.route == Route::Doc || c.route == Route::Child ||
                                       c.route == Route::List || c.route == Route::Navi;
            // The missing document is named first, so whyDisabled is not asked for these routes
            // until one is open. A command with the caption "Export" would show "Export: zuerst
            // eine Datenbasis öffnen".
            const QString why = needsDocument && !hasDocument
                                    ? QStringLiteral("zuerst eine Datenbasis öffnen")
                                : h && h->whyDisabled ? h->whyDisabled(commandTarget())
                                                      : QString();
            if (!why.isEmpty())
                tip = QStringLiteral("%1: %2").arg(QString::fromUtf8(c.caption), why);
        }
        // The table's tooltip is put back when there is nothing special to say; otherwise an old
        // reason would remain after the command became usable.
        a->setToolTip(tip.isEmpty() ? QString::fromUtf8(c.tooltip) : tip);
    }
    CChildFrame* child = activeChild();
    // the main window names the active document, as desktop programs do
    setWindowTitle(child ? QStringLiteral("%1 - WBQ").arg(child->windowTitle())
                         : QStringLiteral("WBQ"));
    // Setting a mark emits toggled but not triggered, and the registry listens to triggered only.
    // Updating the marks therefore cannot run the commands.
    commands_->action(ID_BUDGET_PANE)
        ->setChecked(child && child->isPaneOpen(CChildFrame::BudgetPane));
    commands_->action(ID_HISTORY_PANE)
        ->setChecked(child && child->isPaneOpen(CChildFrame::HistoryPane));
    const CProcessView* history = child ? child->history() : nullptr;
    // Spread and cumulative show two sides of one flag: with a history view exactly one of them is
    // marked, without one neither is.
    commands_->action(ID_PROCESS_SPREAD)->setChecked(history && !history->cumulative());
    commands_->action(ID_PROCESS_CUMULATIVE)->setChecked(history && history->cumulative());
    commands_->action(ID_PROCESS_DIFF)->setChecked(history && history->differences());
    commands_->action(ID_PROCESS_CURYEAR)->setChecked(history && history->currentYear());
    commands_->action(ID_PROCESS_FORECAST)->setChecked(history && history->forecast());
}

// Receives every triggered action. An id without a table row is ignored. A feature handler takes
// precedence over the built-in handling of the same id.
void CMainFrame::onCommand(int id) {
    const CommandInfo* info = findCommand(id);
    if (!info)
        return;
    // the feature folders' commands, given their route's target
    if (const CommandHandler* h = handlers_.find(id)) {
        const CommandTarget target = commandTarget();
        const bool needsDocument = info->route == Route::Doc;
        const bool needsWindow =
            info->route == Route::Child || info->route == Route::List || info->route == Route::Navi;
        // Checked again although updateCommands disables such actions: a handler of route Doc may
        // use target.document, and one of the window routes target.child, without a null test.
        // Handlers of the routes App and Frame get no such promise.
        if ((!needsDocument || target.document) && (!needsWindow || target.child))
            h->run(target);
        // Leaves without the updateCommands call at the end. After a feature's command the refresh
        // has to come from elsewhere, for example from the signals connected in addDocument.
        return;
    }
    switch (info->route) {
    case Route::App:
        app_.onCommand(id);
        break;
    case Route::Doc:
        if (GuiDocument* d = activeDocument())
            d->onCommand(id);
        break;
    case Route::Child:
    case Route::List:
    case Route::Navi:
        if (CChildFrame* c = activeChild())
            c->onCommand(id);
        break;
    case Route::Frame:
        switch (id) {
        case ID_FILE_CLOSE:
            if (QMdiSubWindow* sub = mdi_->activeSubWindow())
                sub->close();
            break;
        case ID_WINDOW_LIST: {
            CXTWindowListEx dlg(context_, *mdi_, this);
            dlg.exec();
            break;
        }
        case ID_CUSTOMIZE: {
            CCustomizeDlg dlg(context_, *commands_, *ribbon_, this);
            dlg.exec();
            break;
        }
        case ID_UPDATE:
            UpdateChecker(context_).run();
            break;
        case ID_REORGANIZE:
        case ID_BACKUP:
            // Both commands share one method, as both need the data file closed first; the flag
            // selects the backup.
            compactDataFile(id == ID_BACKUP);
            break;
        case ID_VIEW_TOOLBAR:
            // The action has already flipped when its command arrives, so isChecked() is the
            // wanted new state. The same holds for the status bar and for folding the ribbon.
            ribbon_->quickAccess()->setVisible(commands_->action(id)->isChecked());
            break;
        case ID_VIEW_STATUS_BAR:
            statusBar()->setVisible(commands_->action(id)->isChecked());
            break;
        case ID_RIBBON_FOLD:
            ribbon_->setFolded(commands_->action(id)->isChecked());
            // Saved at once rather than on exit; create() reads the value at the next start.
            SettingsStore::userSettings().setValue(QStringLiteral("MainFrame/RibbonFolded"),
                                                   ribbon_->folded());
            break;
        case ID_NEXT_PANE:
        case ID_PREV_PANE:
            // These two are routed to the frame but carried out by the document's window, which
            // knows its panes.
            if (CChildFrame* c = activeChild())
                c->onCommand(id);
            break;
        case ID_TAB_CLOSE:
            if (QMdiSubWindow* sub = mdi_->activeSubWindow())
                sub->close();
            break;
        case ID_TAB_CLOSE_OTHERS:
            closeOtherWindows(mdi_->activeSubWindow());
            break;
        default:
            break;
        }
        break;
    }
    // The command may have opened or closed a window or changed panes, so all states are derived
    // again.
    updateCommands();
}

// Works on the active document's file, or on a file chosen by the user when none is open. An open
// document is closed first and opened again at the end.
void CMainFrame::compactDataFile(bool backup) {
    QString path;
    bool reopen = false;
    if (GuiDocument* document = activeDocument()) {
        Database* db = document->core().connection();
        // Undo steps do not survive the closing, so the question mentions their loss, but only
        // when there are steps to undo or redo. The connection may be null and then counts as
        // having none.
        const bool steps = db && (db->history().canUndo() || db->history().canRedo());
        if (!context_.prompter.askYesNo(
                (backup
                     ? QStringLiteral("Zur Sicherung der Datenbasis muss diese nun geschlossen "
                                      "werden.\nJetzt schließen und sichern?")
                     : QStringLiteral("Zur Reorganisation der Datenbasis muss diese nun "
                                      "geschlossen werden.\nJetzt schließen und reorganisieren?")) +
                (steps ? QStringLiteral("\n\nDie bisherigen Schritte können danach nicht mehr "
                                        "rückgängig gemacht werden.")
                       : QString())))
            return;
        // Copied before closing, because the document may no longer exist afterwards.
        path = document->path();
        for (QMdiSubWindow* sub : mdi_->subWindowList())
            if (sub->widget() == document->frame())
                sub->close();
        // Handles what the closing has posted, so that the check below sees the result.
        QApplication::processEvents();
        // Only the pointer is compared, never followed, since the document may be gone by now. If
        // it is still the active one, its window refused to close and the file is left alone.
        if (activeDocument() == document)
            return; // the window stayed open
        // Set only for a document that was closed here; a file chosen in the dialog is not opened
        // afterwards.
        reopen = true;
    } else {
        if (!context_.chooseFile)
            return;
        // An empty path means that the user chose nothing.
        path = context_.chooseFile(FileDialogKind::ChooseDataFile, this);
        if (path.isEmpty())
            return;
    }
    // a large file takes seconds: the work shows that it goes on and can be
    // stopped, the file then as it was
    bool stopped = false;
    try {
        WaitCursor wait;
        // Held in an optional so that it can be taken down before the success message appears. If
        // an exception is thrown, it goes during unwinding, before the catch blocks show their
        // messages.
        std::optional<ProgressWait> progress(
            std::in_place, backup ? QStringLiteral("Sicherung") : QStringLiteral("Reorganisieren"),
            this);
        // Called by the running work. Returning false asks it to stop, and stopped keeps that
        // answer for the catch block below.
        const CompactProgress tell = [&] {
            stopped =
                !progress->tell(backup ? QStringLiteral("Die Sicherungskopie wird angelegt …")
                                       : QStringLiteral("Die Datenbasis wird reorganisiert …"));
            return !stopped;
        };
        if (backup) {
            const QString copy = MakeBackupCopy(
                path, BackupFolder(), context_.app.log(), context_.app.clock(),
                [this] {
                    // Only an explicit Yes asks for an anonymised copy; any other answer leaves
                    // the contents as they are.
                    return context_.prompter.show(
                               {QStringLiteral("Eingabe"),
                                QStringLiteral("Sicherungskopie für Debugging anonymisieren?\n"
                                               "(Kontonummern und alle textlichen Angabe werden "
                                               "anonymisiert)"),
                                PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No}) ==
                           PromptAnswer::Yes;
                },
                {}, tell);
            progress.reset();
            context_.prompter.information(QStringLiteral("Sicherungskopie erstellt...\n%1")
                                              .arg(QDir::toNativeSeparators(copy)));
        } else {
            CompactDataFile(path, context_.app.log(), context_.app.clock(), {}, tell);
            progress.reset();
            context_.prompter.information(QStringLiteral("Datenbasis reorganisiert..."));
        }
    } catch (const DataFileInUseError& e) {
        context_.prompter.error(e.description());
    } catch (const DbError& e) {
        // A stop requested by the user arrives as a DbError too. The flag separates it from a real
        // failure, so the user gets a plain message instead of an error report.
        if (stopped)
            context_.prompter.information(
                backup ? QStringLiteral("Die Sicherung wurde abgebrochen, keine Sicherungskopie "
                                        "angelegt.")
                       : QStringLiteral("Die Reorganisation wurde abgebrochen, die Datenbasis ist "
                                        "unverändert."));
        else
            ReportComError(context_.prompter, context_.app.log(), e, QStringLiteral("MainFrm"),
                           __LINE__);
    } catch (const FileError& e) {
        ReportFileError(context_.prompter, context_.app.log(), e, QStringLiteral("MainFrm"),
                        __LINE__);
    }
    // Reached after success, a stop or one of the errors caught above, so the user gets the
    // document back in each of these cases.
    if (reopen)
        app_.openDocument(path);
}

// The program closes only if every document window does. One that refuses, for instance because
// the user cancelled, stays in the list and keeps the main window open. Windows that did close
// before it stay closed.
void CMainFrame::closeEvent(QCloseEvent* event) {
    mdi_->closeAllSubWindows();
    if (!mdi_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    // Written only once the closing is certain; create() restores it.
    SettingsStore::userSettings().setValue(QStringLiteral("MainFrame/Geometry"), saveGeometry());
    event->accept();
}

// Qt delivers a drop only when the drag was accepted here, so drags without URLs never reach
// dropEvent.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Handles the dropped files one after another, in the order given. URLs that are not local files
// are skipped without a message.
void CMainFrame::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        // a data file opens; a bank statement is imported into the open one
        // (only a regular file is opened to look: a pipe would block)
        QFile file(url.toLocalFile());
        // The first 16 bytes decide, not the file's extension: 15 characters and a closing zero
        // byte, which is why the length is given explicitly. A shorter or empty file does not
        // match. Anything that is not a regular file counts as a data file here, so it is not
        // opened for reading in this check.
        const bool dataFile =
            !QFileInfo(file).isFile() || (file.open(QIODevice::ReadOnly) &&
                                          file.read(16) == QByteArray("SQLite format 3\0", 16));
        file.close();
        // Asked anew for each file, because an earlier one in the same drop may have opened a
        // document. Without an open document there is nothing to import into, so every file goes
        // to openDocument.
        if (!dataFile && activeDocument())
            ImportStatementFile(commandTarget(), url.toLocalFile());
        else
            app_.openDocument(url.toLocalFile());
    }
}

} // namespace wbq::gui
