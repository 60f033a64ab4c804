/*
 * Starts the whole program in a temporary folder and checks what it asks, reports, opens and
 * remembers. A test prepares the settings and files first and registers callbacks for expected
 * dialogs, because start() does not return while a modal dialog is open. A second run within one
 * test is made by destroying the app and calling start() again; the core and its settings live on
 * in between, which is how one run sees what the last one stored.
 */
#include "GuiTestEnvironment.h"
#include "app/ScreenFit.h"
#include "dialogs/AgreeDlg.h"
#include "dialogs/DialogEx.h"
#include "dialogs/LogonDlg.h"
#include "doc/GuiDocument.h"
#include "frame/ChildFrame.h"
#include "frame/CommandRegistry.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace wbq;
using namespace wbq::gui;
using wbq::test::GuiTestEnvironment;

using StartupTest = GuiTestEnvironment;

TEST_F(StartupTest, DecliningTheAgreementEndsTheProgram) {
    whenShown<CAgreeDlg>([](CAgreeDlg* dlg) {
        // Enter without the tick does nothing
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Sent straight to the dialog, so the result does not depend on which widget has the
        // focus.
        QApplication::sendEvent(dlg, &enter);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(dlg->continueButton()->isEnabled());
        // The button follows the tick in both directions, not just the first time it is set.
        dlg->agreeBox()->setChecked(true);
        EXPECT_TRUE(dlg->continueButton()->isEnabled());
        dlg->agreeBox()->setChecked(false);
        EXPECT_FALSE(dlg->continueButton()->isEnabled());
        dlg->reject();
    });
    EXPECT_FALSE(start());
    // A refusal is not stored, so the question would come again at the next start.
    EXPECT_FALSE(core->settings().read().agree);
}

TEST_F(StartupTest, AcceptingTheAgreementIsAskedOnlyOnce) {
    whenShown<CAgreeDlg>([](CAgreeDlg* dlg) {
        dlg->agreeBox()->setChecked(true);
        dlg->continueButton()->click();
    });
    ASSERT_TRUE(start());
    EXPECT_TRUE(core->settings().read().agree);
    // Ends the first run. Only the app goes; the settings written by it are read again below, as a
    // new process would do.
    app.reset();

    core->readOptions();
    ASSERT_TRUE(start()); // no dialog now: the test would hang otherwise
    EXPECT_TRUE(app->mainFrame()->isVisible());
}

TEST_F(StartupTest, TheMainWindowShowsItsCommandsAndPanes) {
    agreeBeforehand();
    ASSERT_TRUE(start());
    CMainFrame* frame = app->mainFrame();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(frame->datePane()->text(), QStringLiteral("15.05.2024"));
    EXPECT_EQ(frame->versionPane()->text(), QStringLiteral("Version ") + AppCore::versionText());

    // every command exists once, with its text, tooltip, caption and key
    CommandRegistry& commands = frame->commands();
    // Goes through the command table, so a command added there without an action fails here with
    // its id.
    for (const CommandInfo& c : commandTable())
        ASSERT_NE(commands.action(c.id), nullptr) << c.id;
    QAction* income = commands.action(ID_INCOME);
    EXPECT_EQ(income->text(), QStringLiteral("&Einnahme"));
    // A disabled command's tooltip says what is needed first, while an enabled one describes what
    // it does.
    EXPECT_EQ(income->toolTip(), QStringLiteral("Einnahme: zuerst eine Datenbasis öffnen"));
    EXPECT_EQ(commands.action(ID_FILE_NEW)->toolTip(), QStringLiteral("Neue Datenbasis erstellen"));
    // The caption is the text without the "&" that marks the access key.
    EXPECT_EQ(CommandRegistry::caption(income), QStringLiteral("Einnahme"));
    EXPECT_EQ(income->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));

    // without a document the document commands are off; so is everything not built yet
    for (int id : {ID_CHANGE_PASSWORD, ID_DELETE_ALL, ID_BUDGET_PANE, ID_FILE_CLOSE, ID_WINDOW_LIST,
                   ID_TAB_CLOSE_OTHERS, ID_INCOME, ID_BUDGET})
        EXPECT_FALSE(commands.action(id)->isEnabled()) << id;
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_OPTIONS, ID_UPDATE, ID_APP_ABOUT, ID_HELP,
                   ID_SUDOKU, ID_REORGANIZE, ID_BACKUP})
        EXPECT_TRUE(commands.action(id)->isEnabled()) << id;
}

TEST_F(StartupTest, AMissingSkinIsReportedAndAMissingThemeEndsTheProgram) {
    agreeBeforehand();
    // Removes the copy in the test's own folder; the build's file is untouched.
    QFile::remove(path("bin/WBQ.qss"));
    // A missing skin costs one message and the program goes on, whereas the missing theme below
    // makes start() return false.
    ASSERT_TRUE(start());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("Style-Datei\n'%1'\nim Programmverzeichnis nicht vorhanden !!!")
                  .arg(path("bin/WBQ.qss")));
    app.reset();

    // Emptied so that messages of the first run cannot be mistaken for those of the second.
    prompter.shown.clear();
    QFile::remove(path("bin/WBQTheme.rcc"));
    EXPECT_FALSE(start());
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Theme-Dll '%1' not available !!!").arg(path("bin/WBQTheme.rcc")));
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Error"));
}

TEST_F(StartupTest, TheFirstNewOfARunIsIgnored) {
    agreeBeforehand();
    // started without a file: the start-up's own "Neu" was the ignored one
    ASSERT_TRUE(start());
    app->onCommand(ID_FILE_NEW);
    // Counts the file dialogs opened. One here means that the command really asked, so nothing was
    // ignored this time.
    EXPECT_EQ(fileDialogs, 1);
    app.reset();

    // started with a file: the user's first "Neu" is ignored, the second asks
    const QString file = dataFile("haus.wbq");
    // The counter belongs to the fixture and not to the app, so it still holds the 1 from the
    // first run.
    fileDialogs = 0;
    whenShown<CLogonDlg>([](CLogonDlg* dlg) {
        dlg->passwordEdit()->setText("Geheim");
        dlg->accept();
    });
    ASSERT_TRUE(start({file}));
    EXPECT_EQ(app->documents().size(), 1);
    app->onCommand(ID_FILE_NEW);
    EXPECT_EQ(fileDialogs, 0);
    app->onCommand(ID_FILE_NEW);
    EXPECT_EQ(fileDialogs, 1);
}

TEST_F(StartupTest, TheLastFileIsReopenedOnlyWithoutAFileOnTheCommandLine) {
    agreeBeforehand();
    const QString last = dataFile("zuletzt.wbq");
    const QString other = dataFile("andere.wbq");
    AppOptions options;
    options.openLastFile = true;
    // No callback answers a password dialog in this test, so one appearing would block it.
    options.logOn = false;
    core->settings().writeOptions(options);
    core->settings().writeLastFile(last);

    ASSERT_TRUE(start());
    ASSERT_EQ(app->documents().size(), 1);
    EXPECT_EQ(app->documents().first()->path(), last);
    // The window is closed first, then ExitInstance() ends the run, and only then is the app
    // destroyed; the last file and the recent files checked below are read after that call.
    app->mainFrame()->close();
    app->ExitInstance();
    app.reset();

    ASSERT_TRUE(start({other}));
    ASSERT_EQ(app->documents().size(), 1);
    EXPECT_EQ(app->documents().first()->path(), other);
    app->mainFrame()->close();
    app->ExitInstance();
    EXPECT_EQ(core->settings().read().lastFile, other);
    // Newest first, and the file of the first run is still in the list.
    EXPECT_EQ(app->recentFiles(), QStringList({other, last}));
}

TEST_F(StartupTest, TheWindowsSizeAndStateAreKeptBetweenRuns) {
    agreeBeforehand();
    ASSERT_TRUE(start());
    // An unusual size that is unlikely to match a default, so finding it again shows that it was
    // restored.
    app->mainFrame()->resize(712, 504);
    app->mainFrame()->close();
    app->ExitInstance();
    app.reset();

    ASSERT_TRUE(start());
    EXPECT_EQ(app->mainFrame()->size(), QSize(712, 504));
    // The state is checked in a third run, separately from the size.
    app->mainFrame()->showMaximized();
    app->mainFrame()->close();
    app->ExitInstance();
    app.reset();

    ASSERT_TRUE(start());
    EXPECT_TRUE(app->mainFrame()->isMaximized());
}

// On a small screen (1024 x 560, run so by the tests' own screen set-up):
// the main window, larger than that by default, and a dialog that needs
// more than the screen's height both lie within it, and every button stays
// reachable.
TEST_F(StartupTest, WindowsFitASmallScreen) {
    agreeBeforehand();
    ASSERT_TRUE(start());
    CMainFrame* frame = app->mainFrame();
    const QRect area = frame->screen()->availableGeometry();
    // On an ordinary screen the window fits anyway and the checks would show nothing.
    if (area.height() >= 760)
        GTEST_SKIP() << "run on the small screen only (tests/gui/small-screen.json)";
    EXPECT_TRUE(area.contains(frame->frameGeometry())) << area.height();

    CDialogEx tall(*context, 0, nullptr);
    auto* layout = new QVBoxLayout(&tall);
    auto* field = new QLineEdit(&tall);
    // The field alone is 400 pixels taller than the usable screen, so the OK button below it can
    // only be reached by scrolling.
    field->setMinimumHeight(area.height() + 400);
    layout->addWidget(field);
    auto* ok = new QPushButton(QStringLiteral("OK"), &tall);
    layout->addWidget(ok);
    tall.resize(500, area.height() + 500);
    tall.show();
    // Handles the pending show and layout events before the geometry is read.
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(tall.frameGeometry()));
    auto* scroll = tall.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The button was put into the dialog's own layout, yet must now lie inside the scroll area's
    // content.
    EXPECT_TRUE(scroll->widget()->isAncestorOf(ok));
    scroll->ensureWidgetVisible(ok);
    // The button's centre is converted to viewport coordinates; lying within the viewport means it
    // can be clicked.
    EXPECT_TRUE(
        scroll->viewport()->rect().contains(ok->mapTo(scroll->viewport(), ok->rect().center())));
}
