#pragma once

#include "CommandHandlers.h"

#include "Commands.h"

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace wbq::gui {

struct GuiContext;
class CChildFrame;
class CommandRegistry;
class CRibbonBar;
class CWBQApp;
class GuiDocument;

// The program's main window: ribbon with every command, quick access
// toolbar, the document windows as tabs, and the status bar.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(const GuiContext& context, CWBQApp& app);
    ~CMainFrame() override;

    // Skin, theme resource, ribbon, saved command bars and, at the first
    // start, the agreement. False when the program must end.
    bool create();

    CommandRegistry& commands() const { return *commands_; }
    CRibbonBar* ribbon() const { return ribbon_; }
    QMdiArea* mdiArea() const { return mdi_; }
    QMenu* applicationMenu() const { return appMenu_; }
    QLabel* datePane() const { return date_; }
    QLabel* versionPane() const { return version_; }

    // Shows the document's window as the active tab.
    void addDocument(GuiDocument* document);
    // Places the window of a document being opened in its tab, laid out but
    // not drawn (the area stops drawing), while its password is checked;
    // addDocument then shows it, or dropUnseenDocument takes it away.
    void placeUnseen(GuiDocument* document);
    void dropUnseenDocument();
    void drawUnseenDocument();
    GuiDocument* activeDocument() const;
    CChildFrame* activeChild() const;

    // The tab context menu ("Schließen", "Alle anderen schließen") for the
    // document window at tab index.
    QMenu* tabMenu(int tabIndex);

    void onCommand(int id);
    // Whether the command has work behind it where its route sends it.
    bool isHandled(const CommandInfo& command) const;
    // "Reorganisieren" and "Sicherungskopie": an open file is closed first
    // (after the question) and opened again afterwards.
    void compactDataFile(bool backup);
    void updateCommands();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString theme_; // the registered resource file of the command pictures
    CommandTarget commandTarget();
    void buildApplicationMenu();
    void fillRecentMenu();
    void installTabMenu();
    QMdiSubWindow* subWindowAt(int tabIndex) const;
    void closeOtherWindows(QMdiSubWindow* keep);

    const GuiContext& context_;
    CWBQApp& app_;
    CommandRegistry* commands_ = nullptr;
    CommandHandlers handlers_; // the feature folders' commands
    CRibbonBar* ribbon_ = nullptr;
    QMdiArea* mdi_;
    QPointer<QMdiSubWindow> unseen_; // placed by placeUnseen, not yet shown
    QMenu* appMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* tabMenu_ = nullptr;
    QMdiSubWindow* tabMenuWindow_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* version_ = nullptr;
};

} // namespace wbq::gui
