/*
 * Runs the application's windows from the outside and checks what the user would see. A typical
 * test writes rows straight into a data file, closes that connection, opens the file through
 * app->openDocument() or a command, and then reads widgets, captions and files. Modal dialogs
 * block the call that opens them, so the answers (whenShown handlers, prompter.answers,
 * fileAnswers) have to be in place before that call. The prompter's texts, the opened URLs and the
 * fixed clock, 15 May 2024 10:30, are shared by the steps of a test, so their order matters. The
 * tests declared with plain TEST need no main window and call the markup, model and printing code
 * directly.
 */
#include "ChartViewer.h"
#include "GuiTestEnvironment.h"
#include "ListPages.h"
#include "PdfOutput.h"
#include "app/AppCore.h"
#include "budget/BudgetView.h"
#include "budget/ChartDlg.h"
#include "budget/ProcessView.h"
#include "calendar/CalNaviDlg.h"
#include "calendar/CalendarDlg.h"
#include "calendar/CalendarView.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "dialogs/LogonDlg.h"
#include "dialogs/StartTipDlg.h"
#include "doc/GuiDocument.h"
#include "exchange/ExportDlg.h"
#include "exchange/ImportDlg.h"
#include "exchange/PrintOutput.h"
#include "exchange/PrintPage.h"
#include "exchange/StatementImportDlg.h"
#include "frame/ChildFrame.h"
#include "frame/CommandRegistry.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/MessageBar.h"
#include "frame/ProgressWait.h"
#include "frame/WindowListDlg.h"
#include "masterdata/Accounts.h"
#include "masterdata/KindDlg.h"
#include "masterdata/StdKindDlg.h"
#include "navigation/NaviView.h"
#include "reconcile/ReconcileDlg.h"
#include "standing/CronExecDlg.h"
#include "tax/TaxYearDlg.h"
#include "vouchers/AdoCombo.h"
#include "vouchers/AdoList.h"
#include "vouchers/Booking.h"
#include "vouchers/GroupByArea.h"
#include "vouchers/SearchDlg.h"
#include "vouchers/SelKtnrDlg.h"
#include "vouchers/VoucherListModel.h"
#include "vouchers/WBQView.h"
#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>

#include "dialogs/DateEdit.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTreeView>
#include <QTreeWidget>

using namespace wbq;
using namespace wbq::gui;
using wbq::test::GuiTestEnvironment;

// Fixture for the tests that need a running main window. The base class supplies app, core, clock,
// prompter, fileAnswers and openedUrls; added here are short ways to the frame and its commands
// and two builders for data files with known contents.
class DocumentWindowTest : public GuiTestEnvironment {
protected:
    // A fatal failure in SetUp() keeps googletest from running the test body, so the tests use app
    // and frame() without asking again whether the start succeeded.
    void SetUp() override {
        agreeBeforehand();
        ASSERT_TRUE(start());
    }
    // Logs nobody on by itself: it leaves a handler behind that fills in the dialog once it
    // appears, so it has to be called before openDocument() or the command that opens a file. The
    // password is captured by value because the handler runs after this function has returned. The
    // tests call it once for each logon they expect, a reopening included.
    void logOnWith(const QString& password) {
        whenShown<CLogonDlg>([password](CLogonDlg* dlg) {
            dlg->passwordEdit()->setText(password);
            dlg->accept();
        });
    }
    CMainFrame* frame() const { return app->mainFrame(); }
    // Goes through the frame's command registry, so trigger(), isEnabled() and toolTip() concern
    // the same action that the main window offers to the user, not a copy made for the test.
    QAction* command(int id) const { return frame()->commands().action(id); }
    // Account 100 with one expense of kind "Lebensmittel" today; the kind's ID.
    qint64 oneVoucher(const QString& file) {
        // A connection of the test's own, local to this function. The rows are written before the
        // application opens the file, so the window reads them as existing data and no refresh is
        // needed.
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        // The IDs returned by appendRow() are what links the rows: the voucher refers to its kind
        // and account by them. INCOME 0 makes both the kind and the voucher an expense, so the
        // amount stays positive here and is shown with a minus sign in the list.
        const qint64 kind = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        db->appendRow("VOUCHER", {{"KIND_ID", kind},
                                  {"ACCOUNT_ID", giro},
                                  {"INCOME", 0},
                                  {"BUDAT", clock.now()},
                                  {"AMOUNT", 3.0}});
        return kind;
    }
    // Account 100 with 'count' expenses of 1,00 of kind "Lebensmittel", "Nr. k"
    // a minute apart back from now, booked in the order k = i * step % count.
    void manyVouchers(const QString& file, int count, int step) {
        // With step 1 the booking order equals the order by date, newest first: ID 1 is "Nr. 0".
        // With count 2100 and step 11 the two differ: i = 1 gives k = 11, i = 190 gives 2090, and
        // i = 191 gives 2101 % 2100 = 1. Step and count must have no common factor, otherwise some
        // numbers would come twice and others not at all, and the tests that look for a single
        // "Nr. 2099" would fail.
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        // One transaction around the whole loop: SQLite would otherwise finish a transaction of
        // its own for each insert, which is slow for thousands of rows. The rows stay in the file
        // through the commit() after the loop.
        Transaction tx(*db);
        for (int i = 0; i < count; ++i) {
            // Widened to 64 bits before the multiplication, so that i * step can't overflow an int
            // for large counts; after the remainder the value is below count and fits an int
            // again.
            const int k = int(qint64(i) * step % count);
            db->appendRow("VOUCHER", {{"KIND_ID", food},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", 0},
                                      {"BUDAT", clock.now().addSecs(-60 * k)},
                                      {"AMOUNT", 1.0},
                                      {"REM", QStringLiteral("Nr. %1").arg(k)}});
        }
        tx.commit();
    }
};

// The dialogs come in a fixed chain: logon, start tips, standard kinds. Each handler registers the
// one for the next dialog before it accepts its own, because accept() lets the program go on to
// the dialog that follows. The file name comes from fileAnswers instead of a file dialog.
TEST_F(DocumentWindowTest, ANewFileAsksForClientAndPasswordTwiceAndStartsWithPanesHidden) {
    const QString file = path("neu.wbq");
    fileAnswers << file;
    whenShown<CLogonDlg>([this](CLogonDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Anmelden an neu.wbq"));
        EXPECT_TRUE(dlg->clientEdit()->isEnabled());
        EXPECT_TRUE(dlg->repeatEdit()->isEnabled());
        dlg->clientEdit()->setText("Familie Müller");
        dlg->passwordEdit()->setText("Ge'heim");
        dlg->repeatEdit()->setText("Geheim");
        dlg->accept();
        // The first repeat lacks just the apostrophe, so accept() has to leave the dialog open and
        // report the mismatch. After the correction below, the second accept() goes through; had
        // the first one closed the dialog, the later steps would act on a finished logon.
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(prompter.texts().last(), QStringLiteral("Passworte stimmen nicht überein !!!"));
        dlg->repeatEdit()->setText("Ge'heim");
        // Registered inside the logon handler, before its last accept(), since the start tips
        // appear in the course of the same ID_FILE_NEW command. Registered after onCommand() it
        // would come too late: that call returns when the whole chain is done.
        whenShown<CStartTipDlg>([this](CStartTipDlg* tips) {
            EXPECT_TRUE(tips->page()->toPlainText().contains("Ersten Schritte im Programm..."));
            tips->dontShowBox()->setChecked(true);
            // then the standard kinds are offered
            whenShown<CStdKindDlg>([](CStdKindDlg* kinds) {
                // The number is that of the standard kinds the program offers, so a change to that
                // list has to be followed here. Two of them are ticked, and the message checked
                // further down, "2 Belegarten erstellt...", counts exactly those two.
                EXPECT_EQ(kinds->list()->topLevelItemCount(), 54);
                kinds->list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
                kinds->list()->topLevelItem(1)->setCheckState(0, Qt::Checked);
                kinds->accept();
            });
            tips->accept();
        });
        dlg->accept();
    });
    app->onCommand(ID_FILE_NEW);
    ASSERT_EQ(app->documents().size(), 1);
    CChildFrame* child = frame()->activeChild();
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->isPaneOpen(CChildFrame::BudgetPane));
    EXPECT_FALSE(child->isPaneOpen(CChildFrame::HistoryPane));
    EXPECT_TRUE(child->isPaneOpen(CChildFrame::NavigationPane));
    EXPECT_FALSE(command(ID_BUDGET_PANE)->isChecked());
    // Read back from the settings rather than from the dialog: it proves that ticking the box in
    // the start tips was stored and not merely shown.
    EXPECT_TRUE(core->settings().read().noStartTip);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("2 Belegarten erstellt..."));
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Familie Müller (neu.wbq)"));
    // the empty list says so at once
    frame()->show();
    // isVisible() is true for a child only when its parents are shown too, and the label gets its
    // width from the layout. So the frame is shown and the pending events are handled before the
    // label is measured.
    QApplication::processEvents();
    const QLabel* empty = child->view()->findChild<QLabel*>("emptyText");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_GT(empty->width(), 100);
    EXPECT_EQ(frame()->windowTitle(), QStringLiteral("Familie Müller (neu.wbq) - WBQ"));

    QComboBox* selector = child->messageBar()->accountSelector();
    // A new file has no account yet, which leaves the entry for all accounts alone in the
    // selector. For the same reason the transfer is disabled below: it needs two accounts.
    ASSERT_EQ(selector->count(), 1);
    EXPECT_EQ(selector->itemText(0), QStringLiteral("[Alle Konten]"));
    EXPECT_TRUE(command(ID_CHANGE_PASSWORD)->isEnabled());
    EXPECT_FALSE(command(ID_TRANSFER)->isEnabled());
}

// The data file's password is "Geheim", as the other tests use it, and "geheim" differs by one
// capital letter. For an existing file the client's name is shown but can't be changed, and there
// is no field to repeat the password, unlike the dialog for a new file.
TEST_F(DocumentWindowTest, AWrongCasePasswordIsRefused) {
    const QString file = dataFile("haus.wbq");
    whenShown<CLogonDlg>([](CLogonDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Anmelden an haus.wbq"));
        EXPECT_FALSE(dlg->clientEdit()->isEnabled());
        EXPECT_EQ(dlg->clientEdit()->text(), QStringLiteral("Familie"));
        EXPECT_FALSE(dlg->repeatEdit()->isVisible());
        dlg->passwordEdit()->setText("geheim");
        dlg->accept();
    });
    EXPECT_FALSE(app->openDocument(file));
    // Compared as a whole list, not by its last entry: the refusal has to be the single message,
    // with no further one about a document that did not open.
    EXPECT_EQ(prompter.texts(), QStringList({"Passwort ungültig !!!"}));
    EXPECT_TRUE(app->documents().isEmpty());
    EXPECT_EQ(frame()->mdiArea()->subWindowList().size(), 0);
}

namespace {

// The document window built, unshown, as a window of its own.
CChildFrame* hiddenDocumentWindow() {
    // topLevelWidgets() also returns windows that are not shown, and a document window counts as
    // one as long as it has no parent. Once it is placed in the MDI area it has a parent and is no
    // longer found here, so a null result means that none is being prepared.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* child = qobject_cast<CChildFrame*>(w))
            return child;
    return nullptr;
}

} // namespace

// Both outcomes run in one test, the refused logon first. The second round then also shows that
// the window thrown away in the first one leaves nothing that disturbs the next opening of the
// same file.
TEST_F(DocumentWindowTest, TheWindowIsBuiltUnseenWhileThePasswordIsTyped) {
    const QString file = dataFile("haus.wbq");
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "right password" : "wrong password");
        // A QPointer turns null when its object is destroyed. That is how the test sees that a
        // refused logon deletes the prepared window, and that an accepted one uses this very
        // window instead of building another.
        QPointer<CChildFrame> built;
        whenShown<CLogonDlg>([&built, right](CLogonDlg* dlg) {
            // the figures are read on another thread, then the window is built
            QTest::qWaitFor([] { return hiddenDocumentWindow() != nullptr; }, 20000);
            // The wait before this line handles events while the logon dialog is still open, which
            // lets the window be finished behind it. It ends as soon as the window is found; the
            // 20 seconds are merely the upper limit.
            built = hiddenDocumentWindow();
            EXPECT_NE(built, nullptr);
            if (built) {
                EXPECT_FALSE(built->isVisible());
            }
            dlg->passwordEdit()->setText(right ? "Geheim" : "geheim");
            dlg->accept();
        });
        EXPECT_EQ(app->openDocument(file), right);
        // Checked after both outcomes: whatever path the opening took, the MDI area must be
        // painting again, or the main window would stay frozen on its old picture.
        EXPECT_TRUE(frame()->mdiArea()->updatesEnabled());
        if (!right) {
            EXPECT_EQ(prompter.texts().last(), QStringLiteral("Passwort ungültig !!!"));
            EXPECT_TRUE(built.isNull());
            EXPECT_TRUE(frame()->mdiArea()->subWindowList().isEmpty());
            continue;
        }
        ASSERT_EQ(frame()->mdiArea()->subWindowList().size(), 1);
        // The active child is the window seen during the logon, and its title now carries the
        // client and the file name. Together with the count of one sub-window this rules out a
        // second window built after the password was accepted.
        EXPECT_EQ(frame()->activeChild(), built.data());
        EXPECT_EQ(built->windowTitle(), QStringLiteral("Familie (haus.wbq)"));
    }
}

TEST_F(DocumentWindowTest, AWindowThatFailsWhileThePasswordIsTypedIsReportedOnce) {
    const QString file = dataFile("haus.wbq");
    {
        auto db = Database::open(file, core->log(), clock);
        // Without the ACCOUNTS table the document window can't be built, while the password can
        // still be checked. The failure therefore arises in the preparation of the window and not
        // in the logon.
        db->ExecSql("DROP TABLE ACCOUNTS");
    }
    whenShown<CLogonDlg>([this](CLogonDlg* dlg) {
        // Waits for the report of the failed window before the password is typed. The logon then
        // succeeds, and openDocument() has to return false for the failure already reported,
        // without a second message; the exact count of one below checks that.
        QTest::qWaitFor([this] { return !prompter.texts().isEmpty(); }, 20000);
        dlg->passwordEdit()->setText("Geheim");
        dlg->accept();
    });
    EXPECT_FALSE(app->openDocument(file));
    EXPECT_EQ(prompter.texts().size(), 1) << prompter.texts().join(" | ").toStdString();
    EXPECT_TRUE(app->documents().isEmpty());
    EXPECT_TRUE(frame()->mdiArea()->subWindowList().isEmpty());
}

TEST_F(DocumentWindowTest, WhatTheOpeningBooksIsInTheWindowAtOnce) {
    // the window is made while the password is checked, before the due
    // standing orders are booked: it shows them all the same
    const QString file = dataFile("haus.wbq");
    {
        // Written on a connection of the test before the opening. The order is due on 1 May 2024
        // and the clock stands at 15 May 2024, so the opening finds one execution to book: 700,00
        // and one row in the list.
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 rent = db->appendRow("KIND", {{"KNAME", "Miete"}, {"INCOME", 0}});
        db->appendRow("CRON", {{"CNAME", "Wohnung"},
                               {"INCOME", 0},
                               {"KIND_ID", rent},
                               {"ACCOUNT_ID", giro},
                               {"AMOUNT", 700.0},
                               {"SEQUENZE", 0},
                               {"CDAY", 1},
                               {"CMONTH", 1},
                               {"NEXT_EXEC", QDate(2024, 5, 1)},
                               {"ACTIVE", 1}});
    }
    logOnWith("Geheim");
    // The second dialog of the opening, after the logon. post() books the due orders and accept()
    // closes the dialog; both happen before openDocument() returns, so the figures checked below
    // have to contain the booking already.
    whenShown<CCronExecDlg>([](CCronExecDlg* dlg) {
        dlg->post();
        dlg->accept();
    });
    ASSERT_TRUE(app->openDocument(file));
    CChildFrame* child = frame()->activeChild();
    ASSERT_NE(child, nullptr);
    EXPECT_DOUBLE_EQ(child->lastBalance().expense, 700.0);
    const auto* list = child->view()->findChild<QTreeView*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 1);
    frame()->show();
    QApplication::processEvents();
    // The bars are asserted to exist before last() is called, because last() on an empty QList is
    // undefined. The frame is shown first so that the pane with the bars is really laid out and
    // painted.
    ASSERT_FALSE(child->budgetView()->bars().isEmpty());
    EXPECT_TRUE(child->budgetView()->bars().last().tooltip.endsWith("Ausgaben: 700,00 €"));
}

// The two panes end in different states, history hidden and budget hidden and shown again. Had the
// reopening just used the defaults, with both panes open, the history pane would give it away; had
// it kept the first click instead of the last, the budget pane would.
TEST_F(DocumentWindowTest, ReopeningAFileRestoresItsPanes) {
    const QString file = dataFile("haus.wbq");
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CChildFrame* child = frame()->activeChild();
    EXPECT_TRUE(child->isPaneOpen(CChildFrame::BudgetPane));
    command(ID_HISTORY_PANE)->trigger(); // hide
    command(ID_BUDGET_PANE)->trigger();  // hide
    command(ID_BUDGET_PANE)->trigger();  // and show again
    EXPECT_TRUE(command(ID_BUDGET_PANE)->isChecked());
    EXPECT_FALSE(command(ID_HISTORY_PANE)->isChecked());
    command(ID_FILE_CLOSE)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(app->documents().isEmpty());

    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    // The pointer is fetched anew: the window of the first opening was closed with its document,
    // and the old value must not be used any more.
    child = frame()->activeChild();
    EXPECT_TRUE(child->isPaneOpen(CChildFrame::BudgetPane));
    EXPECT_FALSE(child->isPaneOpen(CChildFrame::HistoryPane));
}

// The command and the entry in the tab's menu follow the same rule and are checked side by side.
// The menu is asked for by tab, so "the others" are those beside the tab that was clicked: the
// menu of tab 1 leaves the second file open.
TEST_F(DocumentWindowTest, CloseAllOthersNeedsTwoDocuments) {
    const QString first = dataFile("eins.wbq");
    const QString second = dataFile("zwei.wbq");
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(first));
    EXPECT_FALSE(command(ID_TAB_CLOSE_OTHERS)->isEnabled());
    EXPECT_FALSE(frame()->tabMenu(0)->actions().at(1)->isEnabled());
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(second));
    EXPECT_TRUE(command(ID_TAB_CLOSE_OTHERS)->isEnabled());
    QMenu* menu = frame()->tabMenu(1);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Alle anderen schließen"));
    ASSERT_TRUE(menu->actions().at(1)->isEnabled());
    // The documents are counted after the pending events were handled, since closing a window goes
    // on in the event loop. Counted at once, a window still on its way out could be included.
    menu->actions().at(1)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(app->documents().size(), 1);
    EXPECT_EQ(app->documents().first()->path(), second);
    EXPECT_FALSE(command(ID_TAB_CLOSE_OTHERS)->isEnabled());
}

TEST_F(DocumentWindowTest, TheBalanceFollowsTheSelectedAccount) {
    const QString file = dataFile("haus.wbq");
    {
        // Account 200 is written before account 100, but the selector lists them by number: index
        // 1 is 100 and index 2 is 200, with index 0 for all accounts. Over all accounts the
        // balance is 100 - 150 + 20 = -30; for account 200 alone it is 100 - 150 = -50.
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "200"}, {"BLZ", "370"}});
        const qint64 cash = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "370"}});
        db->appendRow("VOUCHER", {{"ACCOUNT_ID", giro}, {"INCOME", 1}, {"AMOUNT", 100.0}});
        db->appendRow("VOUCHER", {{"ACCOUNT_ID", giro}, {"INCOME", 0}, {"AMOUNT", 150.0}});
        db->appendRow("VOUCHER", {{"ACCOUNT_ID", cash}, {"INCOME", 1}, {"AMOUNT", 20.0}});
    }
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CChildFrame* child = frame()->activeChild();
    QComboBox* selector = child->messageBar()->accountSelector();
    EXPECT_EQ(selector->itemText(1), QStringLiteral("100 (370)"));
    EXPECT_EQ(selector->itemText(2), QStringLiteral("200 (370)"));
    EXPECT_DOUBLE_EQ(child->lastBalance().balance, -30.0);
    EXPECT_TRUE(command(ID_DELETE_ALL)->isEnabled());

    selector->setCurrentIndex(2);
    // setCurrentIndex() doesn't emit activated(), which QComboBox keeps for a choice made by the
    // user. The test emits it by hand, otherwise the window would not learn of the new account and
    // the balance would stay at -30.
    emit selector->activated(2);
    EXPECT_DOUBLE_EQ(child->lastBalance().income, 100.0);
    EXPECT_DOUBLE_EQ(child->lastBalance().expense, 150.0);
    EXPECT_TRUE(child->messageBar()->balanceLabel()->text().contains("Bilanz: -50,00 €"));

    // The answer is laid ready before the command, because the question is asked inside trigger().
    // Without it the deletion would have no Yes to go on with.
    prompter.answers = {PromptAnswer::Yes};
    command(ID_DELETE_ALL)->trigger();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Alle Belege gelöscht..."));
    EXPECT_DOUBLE_EQ(child->lastBalance().expense, 0.0);
}

// The three numbers are income, expense and balance. Income is green and expense red whatever the
// amount; the balance takes its colour from its sign, and zero counts as green, which is the limit
// the second call checks.
TEST(BalanceMarkupTest, ColoursAndAmounts) {
    const QString negative = CWBQMessageBar::balanceMarkup({100, 150, -50});
    EXPECT_TRUE(negative.contains("color:#009900\">&nbsp;&nbsp;&nbsp;&nbsp;Einnahmen: 100,00 €"));
    EXPECT_TRUE(negative.contains("color:#CC0000\">&nbsp;&nbsp;&nbsp;&nbsp;Ausgaben: 150,00 €"));
    EXPECT_TRUE(
        negative.contains("color:#CC0000\">&nbsp;&nbsp;&nbsp;&nbsp;<u>Bilanz: -50,00 €</u>"));
    const QString zero = CWBQMessageBar::balanceMarkup({0, 0, 0});
    EXPECT_TRUE(zero.contains("color:#009900\">&nbsp;&nbsp;&nbsp;&nbsp;<u>Bilanz: 0,00 €</u>"));
}

TEST_F(DocumentWindowTest, HelpFollowsTheFocusedPane) {
    const QString file = dataFile("haus.wbq");
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    // The focus belongs to the active window, so the frame is made active before a pane gets the
    // focus. The help command then takes its page from the focused widget: 4003 for the
    // navigation, 4004 for the voucher list. The addresses land in openedUrls.
    QApplication::setActiveWindow(frame());
    CChildFrame* child = frame()->activeChild();
    child->pane(CChildFrame::NavigationPane)->widget()->setFocus();
    command(ID_HELP)->trigger();
    child->findChild<QWidget*>("voucherList")->setFocus();
    command(ID_HELP)->trigger();
    ASSERT_EQ(openedUrls.size(), 2);
    EXPECT_TRUE(openedUrls[0].toLocalFile().endsWith("help/4003.html"));
    EXPECT_TRUE(openedUrls[1].toLocalFile().endsWith("help/4004.html"));
}

// F1 is a key of the main window and of the calendar at once. Which one answers depends on the
// active window, so the test switches between the two and tells them apart by the help page: 4006
// for the calendar, 4004 for the voucher list.
TEST_F(DocumentWindowTest, AWindowsOwnKeysWinInsideIt) {
    const QString file = dataFile("haus.wbq");
    frame()->show();
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CChildFrame* child = frame()->activeChild();
    command(ID_CALENDAR)->trigger();
    QWidget* calendar = child->calendar();
    ASSERT_TRUE(calendar);
    // Activation and focus are set explicitly and the events handled before the key is pressed,
    // because Qt looks up a shortcut by the active window. Without this the main window could
    // still be the active one and answer the key itself.
    QApplication::setActiveWindow(calendar);
    calendar->activateWindow();
    calendar->setFocus();
    QApplication::processEvents();
    // F1 in the calendar: its own page, not the main window's
    QTest::keyClick(calendar, Qt::Key_F1);
    ASSERT_EQ(openedUrls.size(), 1);
    EXPECT_TRUE(openedUrls[0].toLocalFile().endsWith("help/4006.html"));
    // in the main window F1 is the main window's again
    QApplication::setActiveWindow(frame());
    // The focus goes back to the voucher list, since the page of the main window's help depends on
    // the focused pane, not just on the window. The number of opened pages also shows that one key
    // press opens one page.
    child->findChild<QWidget*>("voucherList")->setFocus();
    QTest::keyClick(child->findChild<QWidget*>("voucherList"), Qt::Key_F1);
    ASSERT_EQ(openedUrls.size(), 2);
    EXPECT_TRUE(openedUrls[1].toLocalFile().endsWith("help/4004.html"));
}

TEST_F(DocumentWindowTest, TheWindowListActivatesAndClosesWindows) {
    const QString first = dataFile("eins.wbq");
    const QString second = dataFile("zwei.wbq");
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(first));
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(second));
    whenShown<CXTWindowListEx>([](CXTWindowListEx* dlg) {
        // A failed ASSERT inside a handler leaves the handler, not the test. The checks after the
        // command therefore look at the documents again instead of relying on what the handler
        // saw.
        ASSERT_EQ(dlg->list()->count(), 2);
        EXPECT_FALSE(dlg->button("save")->isEnabled());
        // The selection is cleared first so that the close button acts on the first entry alone,
        // whatever the dialog had marked when it opened. The dialog stays open after the click and
        // its list shrinks to one entry.
        dlg->list()->clearSelection();
        dlg->list()->item(0)->setSelected(true); // eins.wbq
        dlg->button("close")->click();
        QApplication::processEvents();
        EXPECT_EQ(dlg->list()->count(), 1);
        dlg->accept();
    });
    command(ID_WINDOW_LIST)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(app->documents().size(), 1);
    EXPECT_EQ(app->documents().first()->path(), second);
}

// Four vouchers result: IDs 1 and 2 are the two expenses, 3 and 4 the halves of the transfer. The
// transfer takes 20 from one account and puts it on the other, so it cancels out over all accounts
// and the sum is -10,00 - 5,50 = -15,50.
TEST_F(DocumentWindowTest, TheVoucherListShowsTheStartSelection) {
    const QString file = dataFile("haus.wbq");
    {
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 cash = db->appendRow("ACCOUNTS", {{"KTNR", "200"}, {"BLZ", "1"}});
        const qint64 food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        for (const auto& [account, amount] : {std::pair{giro, 10.0}, std::pair{cash, 5.5}})
            db->appendRow("VOUCHER", {{"KIND_ID", food},
                                      {"ACCOUNT_ID", account},
                                      {"INCOME", 0},
                                      {"BUDAT", clock.now()},
                                      {"AMOUNT", amount}});
        ASSERT_TRUE(BookTransfer(*db, clock, {giro, cash, clock.now(), "20", {}}).saved());
    }
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CChildFrame* child = frame()->activeChild();
    CWBQView* list = child->view();
    EXPECT_EQ(list->GetListVoucherCount(), 4); // Top 100
    EXPECT_TRUE(child->captionMarkup().contains("Top 100"));
    EXPECT_TRUE(child->captionMarkup().contains("- (4 Belege)"));
    EXPECT_TRUE(list->sumLabel()->text().contains("-15,50 €"));
    // the sum row's cells: "Summe" ends where the kinds end, the sum where the
    // amounts end, also after a column was widened
    frame()->resize(1366, 768);
    frame()->show();
    QApplication::processEvents();
    // Both edges are brought into the coordinates of the list widget before they are compared,
    // because the header position counts from the viewport and the label has another parent. Eight
    // pixels of difference are allowed for margins. The lambda reads the header each time, so it
    // can be used again after a column was resized.
    const auto rightEdges = [&](int column, QWidget* label) {
        const QHeaderView* header = list->header();
        const int columnRight = list->itemView()->viewport()->mapTo(list, QPoint(0, 0)).x() +
                                header->sectionViewportPosition(column) +
                                header->sectionSize(column);
        const int labelRight = label->mapTo(list, QPoint(label->width(), 0)).x();
        return std::abs(columnRight - labelRight) <= 8;
    };
    EXPECT_TRUE(rightEdges(VoucherListModel::Kind, list->sumCaption()));
    EXPECT_TRUE(rightEdges(VoucherListModel::Amount, list->sumLabel()));
    list->header()->resizeSection(VoucherListModel::Date, 200);
    EXPECT_TRUE(rightEdges(VoucherListModel::Amount, list->sumLabel()));
    // the newest voucher is the current row
    EXPECT_EQ(list->itemView()->currentIndex().data(VoucherListModel::IdRole).toLongLong(), 4);

    // the account selector narrows the list
    QComboBox* selector = child->messageBar()->accountSelector();
    EXPECT_TRUE(command(ID_TRANSFER)->isEnabled()); // two accounts
    selector->setCurrentIndex(1);
    emit selector->activated(1);
    // Account 100 has its own expense and its half of the transfer, which makes two. Voucher 4
    // belongs to account 200, so the former current row is gone from the narrowed list.
    EXPECT_EQ(list->GetListVoucherCount(), 2);
    // the newest voucher (the transfer's half on the other account) is not among them
    const QAbstractItemModel* rows = list->itemView()->model();
    for (int r = 0; r < rows->rowCount(); ++r)
        EXPECT_NE(rows->index(r, 0).data(VoucherListModel::IdRole).toLongLong(), 4);
    selector->setCurrentIndex(0);
    emit selector->activated(0);

    // deleting one half of the transfer deletes both
    EXPECT_FALSE(command(ID_DELETE)->isEnabled());
    // Marks the current row by hand, as a click would. Enabled commands such as delete follow the
    // selection, not the current index, and the row flag extends the mark over all columns.
    list->itemView()->selectionModel()->select(
        list->itemView()->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(command(ID_DELETE)->isEnabled());
    prompter.answers = {PromptAnswer::Yes};
    command(ID_DELETE)->trigger();
    EXPECT_TRUE(prompter.texts().last().startsWith("Markierte Belege wirklich löschen?"));
    // One row was marked, yet the count falls from four to two: the other half of the transfer
    // goes with it, otherwise one account would keep an amount that no longer left or reached the
    // other.
    EXPECT_EQ(list->GetListVoucherCount(), 2);
}

TEST_F(DocumentWindowTest, TheNavigationTreeSelectsTheList) {
    const QString file = dataFile("haus.wbq");
    {
        // The single voucher lies in July 2009, far from the clock's date. It is what creates the
        // extra node 2009.Q3, while the start selection, the current quarter of 2024, has no rows
        // of its own.
        auto db = Database::open(file, core->log(), clock);
        const qint64 acc = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 food = db->appendRow("KIND", {{"KNAME", "Restaurant"}, {"INCOME", 0}});
        db->appendRow("VOUCHER", {{"KIND_ID", food},
                                  {"ACCOUNT_ID", acc},
                                  {"INCOME", 0},
                                  {"BUDAT", QDateTime(QDate(2009, 7, 3), QTime(12, 0))},
                                  {"AMOUNT", 30.0}});
    }
    // The start selection is written to the settings and read into the core before the file is
    // opened, because the window takes it when it fills its tree for the first time.
    core->settings().writeOptions([] {
        AppOptions o;
        o.startNav = 2; // aktuelles Quartal
        return o;
    }());
    core->readOptions();
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CChildFrame* child = frame()->activeChild();
    QTreeWidget* tree = child->navigation()->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 6); // four fixed nodes, "ohne Beleg" and 2009.Q3
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("aktuelles Quartal"));
    EXPECT_TRUE(child->captionMarkup().contains("aktuelles Quartal"));
    EXPECT_EQ(tree->topLevelItem(4)->text(0), QStringLiteral("ohne Beleg"));
    QTreeWidgetItem* quarter = tree->topLevelItem(5);
    EXPECT_EQ(quarter->text(0), QStringLiteral("2009.Q3"));
    // A quarter lists its three months, also those without a voucher: July 2009 is the first child
    // and the one with the row.
    ASSERT_EQ(quarter->childCount(), 3);
    EXPECT_EQ(quarter->child(0)->text(0), QStringLiteral("2009.07"));
    // Changing the current item is enough to fill the list; no click is needed. The count and the
    // caption below are therefore checked directly after it.
    tree->setCurrentItem(quarter->child(0));
    EXPECT_EQ(child->view()->GetListVoucherCount(), 1);
    EXPECT_TRUE(child->captionMarkup().contains("Juli 2009"));

    command(ID_NAVI_KIND)->trigger();
    EXPECT_EQ(child->navigation()->mode(), NaviMode::ByKind);
    // fixed nodes, both transfer kinds and Restaurant, each with the quarter below
    ASSERT_EQ(tree->topLevelItemCount(), 8);
    // value(0) returns a null pointer when nothing was found, where at(0) would be undefined; the
    // assertion that follows then ends the test in an orderly way.
    QTreeWidgetItem* restaurant = tree->findItems("Restaurant", Qt::MatchExactly).value(0);
    ASSERT_NE(restaurant, nullptr);
    // The child is the quarter below the kind, so the selection combines both: kind and period.
    // The caption has to name the two parts.
    tree->setCurrentItem(restaurant->child(0));
    EXPECT_TRUE(child->captionMarkup().contains("Belegart: Restaurant - Quartal 3.2009"));
    EXPECT_EQ(child->view()->GetListVoucherCount(), 1);
}

TEST(VoucherListModelTest, DatesWithGermanWeekdays) {
    VoucherListModel model;
    VoucherRow row;
    row.bookingDate = QDateTime(QDate(2026, 12, 13), QTime(12, 0)); // a Sunday
    // The model is used alone, without a view. The index taken afterwards stays usable when the
    // weekday is switched off, since that changes the text of the cell and not the rows, so the
    // same index shows both forms.
    model.setRows({row});
    const QModelIndex date = model.index(0, VoucherListModel::Date);
    EXPECT_EQ(date.data().toString(), QStringLiteral("So 13.12.2026"));
    model.setDayName(false);
    EXPECT_EQ(date.data().toString(), QStringLiteral("13.12.2026"));
}

TEST_F(DocumentWindowTest, TheSearchFillsTheList) {
    const QString file = dataFile("haus.wbq");
    {
        // The three vouchers share date, account and amount and differ by kind alone. A result of
        // one row can thus come only from the search text and not from the date range.
        auto db = Database::open(file, core->log(), clock);
        const qint64 acc = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 stay = db->appendRow("KIND", {{"KNAME", "Urlaub Übernachung"}, {"INCOME", 0}});
        const qint64 food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        for (qint64 kind : {stay, food, food})
            db->appendRow("VOUCHER", {{"KIND_ID", kind},
                                      {"ACCOUNT_ID", acc},
                                      {"INCOME", 0},
                                      {"BUDAT", QDateTime(QDate(2024, 5, 10), QTime(8, 0))},
                                      {"AMOUNT", 10.0}});
    }
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CChildFrame* child = frame()->activeChild();
    // The text is typed in small letters while the kind begins with a capital "Ü": the search has
    // to ignore case beyond the ASCII letters. The quick range for the month is worked out from
    // the clock, 1 to 31 May 2024, and the vouchers of 10 May lie within it.
    whenShown<CSearchDlg>([](CSearchDlg* dlg) {
        EXPECT_EQ(dlg->accountList()->currentText(), QStringLiteral("[Alle Konten]"));
        dlg->textEdit()->setText("über");
        dlg->quickRange(QuickRange::Month); // today is 15 May 2024
        EXPECT_EQ(dlg->dateFromEdit()->date(), QDate(2024, 5, 1));
        dlg->accept();
    });
    command(ID_SEARCH)->trigger();
    EXPECT_EQ(child->view()->GetListVoucherCount(), 1);
    // Two spellings are accepted, because the apostrophes around the search text may be written as
    // a character reference or as they are; both look the same on the screen.
    EXPECT_TRUE(child->captionMarkup().contains("gefunde Belege zu &#x27;über&#x27; / --- - --- / "
                                                "01.05.2024 - 31.05.2024 / Konto ---") ||
                child->captionMarkup().contains("gefunde Belege zu 'über'"));
    // The list now shows something no node stands for, so the tree must have no current item. It
    // also lets a later click on the former node count as a change.
    EXPECT_EQ(child->navigation()->tree()->currentItem(), nullptr);
}

TEST_F(DocumentWindowTest, TheListGroupsByAColumnAndTheTreeHasItsMenu) {
    const QString file = dataFile("haus.wbq");
    {
        auto db = Database::open(file, core->log(), clock);
        const qint64 acc = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        const qint64 fuel = db->appendRow("KIND", {{"KNAME", "Tanken"}, {"INCOME", 0}});
        for (qint64 kind : {food, fuel, food})
            db->appendRow("VOUCHER", {{"KIND_ID", kind},
                                      {"ACCOUNT_ID", acc},
                                      {"INCOME", 0},
                                      {"BUDAT", clock.now()},
                                      {"AMOUNT", 10.0}});
    }
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CWBQView* list = frame()->activeChild()->view();
    QAbstractItemView* tree = list->itemView();
    // Grouping puts a level above the vouchers: the top rows are the groups in order of their
    // names, the vouchers are their children. Three vouchers of two kinds give two top rows with 2
    // and 1 children.
    list->groupBy(VoucherListModel::Kind);
    ASSERT_EQ(tree->model()->rowCount(), 2);
    EXPECT_EQ(tree->model()->index(0, 0).data().toString(),
              QStringLiteral("Belegart: Lebensmittel (2)"));
    EXPECT_EQ(tree->model()->rowCount(tree->model()->index(0, 0)), 2);
    EXPECT_EQ(tree->model()->rowCount(tree->model()->index(1, 0)), 1);
    EXPECT_TRUE(list->groupArea()->label()->text().contains("Belegart"));
    // a group row is no voucher
    tree->selectionModel()->select(tree->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(list->selectedIds().isEmpty());
    // The child of the second group is reached through its parent index; with an invalid parent
    // the same numbers would mean the first group row. After this the selection holds a group row
    // and a voucher, and one ID comes back.
    tree->selectionModel()->select(tree->model()->index(0, 0, tree->model()->index(1, 0)),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(list->selectedIds().size(), 1);
    // Counts vouchers and not the rows of the model, so the three stay three although the grouped
    // model has two top rows.
    EXPECT_EQ(list->GetListVoucherCount(), 3);
    // -1 stands for no column and ends the grouping; the vouchers are top rows again.
    list->groupBy(-1);
    EXPECT_EQ(tree->model()->rowCount(), 3);

    QMenu* menu = frame()->activeChild()->navigation()->contextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_EQ(texts.first(), QStringLiteral("&Aktualisieren"));
    EXPECT_EQ(texts.size(), 10);
}

// A kind renamed in its dialog shows with its new name in the list at once.
TEST_F(DocumentWindowTest, TheListFollowsTheKindsDialog) {
    const QString file = dataFile("haus.wbq");
    const qint64 kind = oneVoucher(file);
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CWBQView* list = frame()->activeChild()->view();
    // The index is looked up at each call instead of being kept, since the list may be filled anew
    // after the dialog and an old QModelIndex must not be used across that.
    const auto shownKind = [list] {
        return list->itemView()->model()->index(0, VoucherListModel::Kind).data().toString();
    };
    ASSERT_EQ(shownKind(), QStringLiteral("Lebensmittel"));
    // Capturing by reference is possible because the handler runs inside trigger(), while the
    // locals of the test still exist. The dialog is left with reject() after onSave(): the new
    // name was stored by the save, and leaving the dialog does not take it back.
    whenShown<CKindDlg>([&](CKindDlg* dlg) {
        ASSERT_TRUE(dlg->list()->selectId(kind));
        dlg->onEdit();
        dlg->nameEdit()->setText("Essen");
        dlg->onSave();
        dlg->reject();
    });
    command(ID_KIND)->trigger();
    EXPECT_EQ(shownKind(), QStringLiteral("Essen"));
}

// Every command with work behind it is enabled when its rule holds; every
// command still without work is disabled.
TEST_F(DocumentWindowTest, CommandsAreEnabledByTheirRules) {
    // One row per command with the expected state in three situations: no file open, a file with
    // one account and nothing marked, and two accounts with a voucher marked. The file holds a
    // single voucher in the last two, which is why printing and charts, needing more than one, are
    // false throughout.
    struct Case {
        int id;
        bool withoutDocument;
        bool oneAccountNoSelection;
        bool twoAccountsAndASelection;
    };
    const Case cases[] = {
        {ID_FILE_NEW, true, true, true},
        {ID_FILE_OPEN, true, true, true},
        {ID_FILE_CLOSE, false, true, true},
        {ID_FILE_PRINT_SETUP, true, true, true}, // the page set-up, with or without a file
        {ID_FILE_PRINT, false, false, false},    // more than one voucher
        {ID_FILE_PRINT_PREVIEW, false, true, true},
        {ID_APP_ABOUT, true, true, true},
        {ID_APP_EXIT, true, true, true},
        {ID_NEXT_PANE, false, true, true},
        {ID_PREV_PANE, false, true, true},
        {ID_VIEW_TOOLBAR, true, true, true},
        {ID_VIEW_STATUS_BAR, true, true, true},
        {ID_RIBBON_FOLD, true, true, true},
        {ID_WINDOW_LIST, false, true, true},
        {ID_CUSTOMIZE, true, true, true},
        {ID_REORGANIZE, true, true, true},
        {ID_BACKUP, true, true, true},
        {ID_OPTIONS, true, true, true},
        {ID_SUDOKU, true, true, true},
        {ID_UPDATE, true, true, true},
        {ID_HELP, true, true, true},
        {ID_INCOME, false, true, true},
        {ID_EXPENSE, false, true, true},
        {ID_EDIT, false, false, true},
        {ID_COPY, false, false, true},
        {ID_SEARCH, false, true, true},
        {ID_DELETE, false, false, true},
        {ID_ACCOUNTS, false, true, true},
        {ID_KIND, false, true, true},
        {ID_KIND_GROUP, false, true, true},
        {ID_KIND_TO_GROUP, false, true, true},
        {ID_CRON, false, true, true},
        {ID_BUDGET, false, true, true},
        {ID_PIVOT, false, true, true},
        {ID_PROCESS_SPREAD, false, true, true},
        {ID_PROCESS_CUMULATIVE, false, true, true},
        {ID_PROCESS_DIFF, false, true, true},
        {ID_PROCESS_CURYEAR, false, true, true},
        {ID_PROCESS_FORECAST, false, true, true},
        {ID_REFRESH, false, true, true},
        {ID_CALENDAR, false, true, true},
        {ID_RECONCILE, false, true, true},
        {ID_TAX_SUMMARY, false, true, true},
        {ID_CHARTS, false, false, false}, // more than one voucher
        {ID_NAVI_DATE, false, true, true},
        {ID_NAVI_KIND, false, true, true},
        {ID_NAVI_GROUP, false, true, true},
        {ID_BUDGET_PANE, false, true, true},
        {ID_HISTORY_PANE, false, true, true},
        {ID_CHANGE_PASSWORD, false, true, true},
        {ID_EXPORT, false, true, true},
        {ID_IMPORT, false, true, true},
        {ID_IMPORT_RULES, false, true, true},
        {ID_MOVE_VOUCHERS, false, true, true},
        {ID_TRANSFER, false, false, true}, // more than one account
        {ID_DELETE_ALL, false, true, true},
        {ID_VOUCHERS_OF_KIND, false, false, true},
        {ID_SHOW_DOCUMENT, false, false, false}, // a voucher with a document marked
        {ID_ADD_DOCUMENT, false, false, true},
        {ID_TAB_CLOSE, false, true, true},
        {ID_TAB_CLOSE_OTHERS, false, false, false}, // two documents
        {ID_EDIT_UNDO, false, false, true},         // a step done: the account saved
        {ID_EDIT_REDO, false, false, false},        // a step taken back
    };
    // Ties the table above to the program's own command table: a new command makes the test fail
    // until its rule is entered here. It compares the sizes only, while the loop in check() looks
    // up the individual IDs.
    ASSERT_EQ(std::size(cases), size_t(commandTable().size()));
    // State 0 reads the first column, 1 the second and any other the third. The ID and the state
    // are added to the message, because the failing line is the same for the whole table.
    const auto check = [&](int state) {
        for (const Case& c : cases) {
            const bool expected = state == 0   ? c.withoutDocument
                                  : state == 1 ? c.oneAccountNoSelection
                                               : c.twoAccountsAndASelection;
            EXPECT_EQ(command(c.id)->isEnabled(), expected)
                << "command " << c.id << " state " << state;
        }
    };
    // Has to run before a file is opened, since this state can't be checked later without closing
    // the document again.
    check(0);

    const QString file = dataFile("haus.wbq");
    oneVoucher(file);
    // a disabled command says why
    EXPECT_EQ(command(ID_INCOME)->toolTip(),
              QStringLiteral("Einnahme: zuerst eine Datenbasis öffnen"));
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    check(1);
    EXPECT_EQ(command(ID_TRANSFER)->toolTip(),
              QStringLiteral("Transfer: mindestens zwei Konten nötig"));
    EXPECT_EQ(command(ID_EDIT)->toolTip(),
              QStringLiteral("Bearbeiten: zuerst einen Beleg in der Liste markieren"));
    EXPECT_TRUE(
        command(ID_EDIT_UNDO)->toolTip().contains("frühere Schritte enden mit dem Schließen"));

    // a second account through the accounts dialog's rules, then a marked voucher
    CChildFrame* child = frame()->activeChild();
    // The account is saved on the document's own connection, past the dialog. That counts as a
    // step that can be undone, hence ID_EDIT_UNDO is expected to be enabled in the third state.
    // The selector is refilled by hand, because no dialog does it here.
    ASSERT_TRUE(SaveAccount(*child->document().connection(), {-1, "200", "1", {}}).saved());
    child->fillAccountSelector();
    CWBQView* list = child->view();
    // The current row is marked as a click would do it. Editing, copying, deleting and adding a
    // document depend on this mark, whereas the transfer is enabled by the second account alone.
    list->itemView()->selectionModel()->select(
        list->itemView()->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    check(2);
    EXPECT_EQ(command(ID_TRANSFER)->toolTip(),
              QStringLiteral("Betrag von einem Konto auf ein anderes übertragen"));
}

TEST_F(DocumentWindowTest, TheListOpensWithTodaysVouchersInView) {
    // the highest id is an old voucher: it is the current row, but the list
    // scrolls only as far as needed and keeps its top in view
    const QString file = dataFile("haus.wbq");
    {
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        // Day 12 is taken out of the row 0 to 59 and added at the end. Its voucher is thus written
        // last and gets ID 60, while twelve newer ones (days 0 to 11) stand above it: row 12,
        // counted from 0.
        QList<int> days;
        for (int day = 0; day < 60; ++day)
            if (day != 12)
                days << day;
        days << 12; // the highest id, on the 13th row by date
        for (int day : days)
            db->appendRow("VOUCHER", {{"KIND_ID", food},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", 0},
                                      {"BUDAT", clock.now().addDays(-day)},
                                      {"AMOUNT", 1.0 + day}});
    }
    // The size is set before the file is opened, so that the first layout of the list already has
    // its height. With 800 pixels row 12 fits into the view unscrolled, which is what the scroll
    // bar's value 0 relies on.
    frame()->resize(1000, 800);
    frame()->show();
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    QApplication::processEvents();
    QAbstractItemView* tree = frame()->activeChild()->view()->itemView();
    EXPECT_EQ(tree->currentIndex().data(VoucherListModel::IdRole).toLongLong(), 60);
    EXPECT_EQ(tree->currentIndex().row(), 12);
    EXPECT_EQ(tree->verticalScrollBar()->value(), 0);
    // A value of 0 alone could also mean that the current row lies below the visible part. The
    // rectangle check makes sure that the row can be seen.
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualRect(tree->currentIndex())));

    // the Delete key deletes the marked vouchers after the list's question
    tree->selectionModel()->select(tree->currentIndex(),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    prompter.answers = {PromptAnswer::Yes};
    // Sent straight to the view, so neither the focus nor an active window is needed. sendEvent()
    // handles the event before it returns and does not take it over, hence it can live on the
    // stack.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(tree, &del);
    EXPECT_TRUE(prompter.texts().last().startsWith("Markierte Belege wirklich löschen?"));
    EXPECT_EQ(frame()->activeChild()->view()->GetListVoucherCount(), 59);
}

// Three incomes of 99.999.999,99 add up to 299.999.999,97, a text far wider than usual. The
// message bar may grow to two lines or so but must not ask for more than 400 pixels, or the layout
// would take the width from the navigation pane or widen the main window beyond its 1000.
TEST_F(DocumentWindowTest, AHugeBalanceNeverSqueezesThePanes) {
    const QString file = dataFile("haus.wbq");
    {
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        for (int i = 0; i < 3; ++i)
            db->appendRow("VOUCHER",
                          {{"ACCOUNT_ID", giro}, {"INCOME", 1}, {"AMOUNT", 99999999.99}});
    }
    frame()->resize(1000, 700);
    frame()->show();
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    QApplication::processEvents();
    CChildFrame* child = frame()->activeChild();
    EXPECT_LE(child->messageBar()->sizeHint().height(), 60);
    EXPECT_LE(child->messageBar()->minimumSizeHint().width(), 400);
    EXPECT_GE(child->pane(CChildFrame::NavigationPane)->width(), 150);
    EXPECT_LE(frame()->width(), 1000);
}

TEST_F(DocumentWindowTest, WindowsTileBesideOrAboveEachOtherInsideTheMainWindow) {
    const QString first = dataFile("eins.wbq");
    const QString second = dataFile("zwei.wbq");
    frame()->resize(900, 650);
    frame()->show();
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(first));
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(second));
    // the recent files of this session are offered at once
    QMenu* recent = frame()->findChild<QMenu*>("recentMenu");
    // The application menu brings its list of recent files up to date when it is about to open.
    // The signal is emitted by hand so that no menu has to pop up on the screen.
    emit frame()->findChild<QMenu*>("applicationMenu")->aboutToShow();
    EXPECT_TRUE(recent->isEnabled());
    EXPECT_EQ(recent->actions().size(), 2);

    QMdiArea* area = frame()->findChild<QMdiArea*>("mdiArea");
    // Remembered before the tiling: sub-windows with large minimum sizes could push the main
    // window apart, and the size is compared after each of the two arrangements.
    const QSize before = frame()->size();
    // The names are those of the dialog's buttons. Each round opens the window list afresh, so a
    // handler is registered each time, and it captures the name by value.
    for (const char* button : {"tileVertically", "tileHorizontally"}) {
        whenShown<CXTWindowListEx>([button](CXTWindowListEx* dlg) {
            dlg->button(button)->click();
            dlg->accept();
        });
        command(ID_WINDOW_LIST)->trigger();
        QApplication::processEvents();
        const auto windows = area->subWindowList();
        ASSERT_EQ(windows.size(), 2);
        // Both rectangles are relative to the MDI area's viewport, so they can be compared with
        // each other and with its rectangle without any mapping. Equal tops mean side by side,
        // equal left edges one above the other.
        const QRect a = windows[0]->geometry();
        const QRect b = windows[1]->geometry();
        EXPECT_FALSE(a.intersects(b)) << button;
        EXPECT_TRUE(area->viewport()->rect().contains(a)) << button;
        EXPECT_TRUE(area->viewport()->rect().contains(b)) << button;
        if (QByteArray(button) == "tileVertically")
            EXPECT_EQ(a.top(), b.top()); // side by side
        else
            EXPECT_EQ(a.left(), b.left()); // one above the other
        EXPECT_EQ(frame()->size(), before) << button;
    }
}

TEST_F(DocumentWindowTest, ThePrintWindowShowsTheListAndLeavesNothingBehind) {
    const QString file = dataFile("haus.wbq");
    {
        // The two remarks contain characters with a meaning in HTML. In the window they have to
        // read as typed; in the saved page "&" has to appear as "&amp;", which is checked at the
        // end.
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        for (const char* remark : {"Markt <frisch>", "Bäcker & Co"})
            db->appendRow("VOUCHER", {{"KIND_ID", food},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", 0},
                                      {"BUDAT", clock.now()},
                                      {"AMOUNT", 4.5},
                                      {"REM", remark}});
    }
    frame()->show();
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CWBQView* list = frame()->activeChild()->view();
    ASSERT_TRUE(command(ID_FILE_PRINT)->isEnabled()); // two vouchers
    // Strg+P as the command table says, Strg+D as the list's menu does
    const QList<QKeySequence> keys = command(ID_FILE_PRINT)->shortcuts();
    // Both keys belong to one action. The German names of the keys come from the native text of
    // the sequence, so this line also depends on the language the application runs in.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0].toString(QKeySequence::NativeText), QStringLiteral("Strg+P"));
    EXPECT_EQ(keys[1].toString(QKeySequence::NativeText), QStringLiteral("Strg+D"));
    command(ID_FILE_PRINT)->trigger();
    // A QPointer, because the second print below deletes this window and the test then asks
    // whether it is gone; a plain pointer could not tell.
    QPointer<CPrintFrm> first = list->printWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Druckausgabe"));
    EXPECT_EQ(first->view()->contextMenuPolicy(), Qt::NoContextMenu);
    const QString page = first->view()->toPlainText();
    EXPECT_TRUE(page.contains("Familie - Top 100")) << page.toStdString();
    EXPECT_TRUE(page.contains("Markt <frisch>"));
    EXPECT_TRUE(page.contains("Ausgabe vom 15.05.2024 10:30"));
    // The path is copied while the window lives. The document that knows it goes with the window,
    // and the file has to be looked for afterwards.
    const QString firstFile = first->document()->path();
    EXPECT_TRUE(QFile::exists(firstFile));

    // a second print replaces the first; its page file goes with it
    command(ID_FILE_PRINT)->trigger();
    QApplication::processEvents();
    // A deletion by deleteLater() is not carried out by a plain processEvents() outside a running
    // event loop. Sending the deferred deletions explicitly makes the window and its page file
    // disappear at this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_FALSE(QFile::exists(firstFile));
    CPrintFrm* second = list->printWindow();
    ASSERT_NE(second, nullptr);
    // saved as a PDF and as the page itself
    EXPECT_TRUE(second->saveAs(path("liste.pdf")));
    EXPECT_TRUE(readBytes(path("liste.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(second->saveAs(path("liste.html")));
    EXPECT_TRUE(readBytes(path("liste.html")).contains("Bäcker &amp; Co"));
    const QString secondFile = second->document()->path();
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFile::exists(secondFile));
}

TEST_F(DocumentWindowTest, WindowsOfADocumentCloseWithIt) {
    const QString file = dataFile("haus.wbq");
    {
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        // Three vouchers, because printing and charts are enabled only for more than one. With
        // fewer, two of the three windows would not open and the assertion below would end the
        // test.
        for (int i = 0; i < 3; ++i)
            db->appendRow("VOUCHER", {{"KIND_ID", food},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", 0},
                                      {"BUDAT", clock.now()},
                                      {"AMOUNT", 4.5 + i}});
    }
    frame()->show();
    // closed by its own command, and by the reorganisation that closes and reopens it
    for (int closing : {int(ID_FILE_CLOSE), int(ID_REORGANIZE)}) {
        logOnWith("Geheim");
        ASSERT_TRUE(app->openDocument(file));
        CChildFrame* child = frame()->activeChild();
        command(ID_CALENDAR)->trigger();
        command(ID_CHARTS)->trigger();
        command(ID_FILE_PRINT)->trigger();
        QPointer<QWidget> calendar = child->calendar();
        QPointer<QWidget> chart = child->chartWindow();
        QPointer<QWidget> print = child->view()->printWindow();
        ASSERT_TRUE(calendar && chart && print);
        // Reorganising asks first and then opens the file again, so it needs a Yes and a second
        // logon. Both are prepared before the command, which runs through to the reopened
        // document.
        if (closing == ID_REORGANIZE) {
            prompter.answers = {PromptAnswer::Yes};
            logOnWith("Geheim"); // opened again afterwards
        }
        command(closing)->trigger();
        for (QPointer<QWidget> w : {calendar, chart, print})
            EXPECT_TRUE(!w || !w->isVisible());
        // Directly after the command it is enough that the windows are hidden or gone. After the
        // events and the deferred deletions they have to be destroyed, so that none keeps using a
        // document that was closed.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(calendar);
        EXPECT_FALSE(chart);
        EXPECT_FALSE(print);
        // After the reorganisation the file is open again. It is closed here so that either round
        // ends without a document, and the next one starts from the same state.
        if (frame()->activeChild())
            command(ID_FILE_CLOSE)->trigger();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DocumentWindowTest, TheExportDialogWritesTheChosenFormat) {
    const QString file = dataFile("haus.wbq");
    {
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        // The dates are 15 May, 5 April and 25 February 2024, with amounts 1, 2 and 3. Limiting
        // the list to the current month leaves the first, so the export of "the list's vouchers"
        // has to give one row with 1.000000.
        for (int day = 0; day < 3; ++day)
            db->appendRow("VOUCHER", {{"KIND_ID", food},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", 0},
                                      {"BUDAT", clock.now().addDays(-40 * day)},
                                      {"AMOUNT", 1.0 + day}});
    }
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    frame()->activeChild()->view()->FillList(
        NaviSelection({NaviNodeType::CurrentMonth}, NaviMode::ByDate, clock.today()).query);
    const QString out = path("belege.csv");
    fileAnswers << out;
    // The handler goes through the dialog in the order a user might: exporting without a name is
    // refused and leaves the dialog open, the browse button takes the prepared file name, and the
    // choice of a separator opens up with the CSV format alone.
    whenShown<CExportDlg>([&](CExportDlg* dlg) {
        dlg->exportFile();
        EXPECT_EQ(prompter.texts().last(),
                  QStringLiteral("Bitte zuerst einen Dateiamen angeben !!!"));
        dlg->findChild<QPushButton*>("browse")->click();
        EXPECT_EQ(dlg->fileEdit()->text(), out);
        EXPECT_FALSE(dlg->separatorList()->isEnabled());
        dlg->formatGroup()->button(1)->click(); // CSV
        EXPECT_TRUE(dlg->separatorList()->isEnabled());
        dlg->separatorList()->setCurrentIndex(2); // tab
        dlg->typeGroup()->button(1)->click();     // the list's vouchers
        dlg->namesBox()->setChecked(false);
        dlg->exportFile();
    });
    command(ID_EXPORT)->trigger();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("1 Beleg exportiert !!!"));
    const QByteArray csv = readBytes(out);
    // The column names are switched off and the last row has no line end, so a single exported row
    // means no line break at all. With the names there would be one.
    EXPECT_EQ(csv.count('\n'), 0); // one row, no line end after it
    EXPECT_TRUE(csv.contains("\t1.000000\t")) << csv.toStdString();

    // a name without an ending gets the format's; an ending of another
    // format is asked about, and No writes nothing
    whenShown<CExportDlg>([&](CExportDlg* dlg) {
        dlg->formatGroup()->button(2)->click(); // XML
        dlg->fileEdit()->setText(path("liste.csv"));
        // The No answers the question about the ending ".csv" for an XML export. The export stops
        // there, and the dialog stays open for the second name, "liste", which becomes
        // "liste.xml".
        prompter.answers = {PromptAnswer::No};
        dlg->exportFile();
        EXPECT_TRUE(prompter.texts().last().startsWith(
            QStringLiteral("Die Datei \"liste.csv\" endet auf \".csv\"")));
        EXPECT_FALSE(QFileInfo::exists(path("liste.csv")));
        dlg->fileEdit()->setText(path("liste"));
        dlg->exportFile();
    });
    command(ID_EXPORT)->trigger();
    EXPECT_TRUE(readBytes(path("liste.xml")).startsWith("<?xml"));
    EXPECT_FALSE(QFileInfo::exists(path("liste")));
}

// Every voucher of a large household takes a while to export: the window
// says how far it is, and the user can stop it, the file then not written.
TEST_F(DocumentWindowTest, ALongExportShowsHowFarItIsAndCanBeStopped) {
    const QString file = dataFile("haus.wbq");
    manyVouchers(file, 2100, 1);
    const int shownAfter = ProgressWait::ShownAfterMs;
    // ShownAfterMs is static and shared with the tests that follow. The guard puts it back on
    // every way out, also when an ASSERT leaves the test early. The value is captured by copy,
    // before it is changed.
    const auto restore = qScopeGuard([shownAfter] { ProgressWait::ShownAfterMs = shownAfter; });
    // Without a delay the progress window appears at once. With the normal delay a quick machine
    // could finish the export before there is anything to cancel.
    ProgressWait::ShownAfterMs = 0;
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    const QString out = path("alle.csv");
    QString told;
    whenShown<CExportDlg>([&](CExportDlg* dlg) {
        dlg->formatGroup()->button(1)->click(); // CSV
        dlg->fileEdit()->setText(out);
        // Queued before exportFile(), which doesn't return until the export is over. The timer
        // fires when the export handles events in between, and that is the one moment at which the
        // progress window exists and can be cancelled.
        QTimer::singleShot(0, [&] {
            auto* progress = dlg->findChild<QProgressDialog*>();
            ASSERT_NE(progress, nullptr);
            EXPECT_TRUE(progress->isVisible());
            told = progress->labelText();
            progress->cancel();
        });
        dlg->exportFile();
        dlg->reject(); // stays open after a stopped export
    });
    command(ID_EXPORT)->trigger();
    // 2.100 vouchers with a first report after 2.000: the export is then still 100 rows from its
    // end, so cancelling has something left to stop. With a count up to 2.000 this text would not
    // be a stop halfway.
    EXPECT_EQ(told, QStringLiteral("2.000 Belege exportiert …"));
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Der Export wurde abgebrochen, die Datei \"alle.csv\" nicht "
                             "geschrieben."));
    EXPECT_FALSE(QFileInfo::exists(out));
    // No override cursor may be left: each wait cursor set during the export has to be taken back,
    // on the cancelled way too.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Deleting every voucher of a large household says how far it is; stopped,
// every voucher stays, and the list shows them.
TEST_F(DocumentWindowTest, DeletingEveryVoucherShowsHowFarItIsAndCanBeStopped) {
    const QString file = dataFile("haus.wbq");
    manyVouchers(file, 50, 1);
    const int shownAfter = ProgressWait::ShownAfterMs;
    const int portion = CWBQDoc::DeletePortion;
    // Two static values are changed here, and one guard restores both. It stands before the
    // changes, so an assertion that fails later can't leave the small portion to other tests.
    const auto restore = qScopeGuard([shownAfter, portion] {
        ProgressWait::ShownAfterMs = shownAfter;
        CWBQDoc::DeletePortion = portion;
    });
    ProgressWait::ShownAfterMs = 0;
    // Portions of 20 out of 50 make the first report come at "20 von 50", with 30 vouchers still
    // to go. Fifty rows are then enough to stop a deletion in the middle.
    CWBQDoc::DeletePortion = 20;
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CWBQView* list = frame()->activeChild()->view();
    // An empty search has no conditions and selects every voucher. The count of 50 is asserted
    // before the deletion, so that the same number afterwards means something.
    list->FillList(SearchSelection({}).query);
    ASSERT_EQ(list->GetListVoucherCount(), 50);
    QString told;
    // Runs while the deletion handles its events. Here the progress window is a child of the main
    // frame, not of a dialog, hence the search starts at the frame.
    QTimer::singleShot(0, [&] {
        auto* progress = frame()->findChild<QProgressDialog*>();
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        told = progress->labelText();
        progress->cancel();
    });
    prompter.answers = {PromptAnswer::Yes};
    command(ID_DELETE_ALL)->trigger();
    EXPECT_EQ(told, QStringLiteral("20 von 50 Belegen gelöscht …"));
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Das Löschen wurde abgebrochen, es wurden keine Belege gelöscht."));
    EXPECT_EQ(frame()->findChild<QProgressDialog*>(), nullptr);
    // Twenty vouchers had already been deleted when it was stopped. That the list still shows 50
    // means the whole deletion was taken back, not just its remainder skipped.
    EXPECT_EQ(list->GetListVoucherCount(), 50);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DocumentWindowTest, AVeryLongListShowsItsBeginningAndPrintsEverything) {
    const QString file = dataFile("haus.wbq");
    const int count = 2100; // more rows than the page writes in one portion
    manyVouchers(file, count, 1);
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CWBQView* list = frame()->activeChild()->view();
    // The opening shows the Top 100, which would be too short for this test. The empty search
    // replaces it by all 2.100 vouchers, and printList() has to write them all, although the list
    // may still be reading its rest.
    list->FillList(SearchSelection({}).query);
    ASSERT_TRUE(list->printList());
    CPrintFrm* print = list->printWindow();
    ASSERT_NE(print, nullptr);
    // The window shows the first ShownPrintRows rows with a notice, because a very long text
    // document is slow to lay out. "Nr. 2099" is the oldest voucher and therefore the last row, so
    // it must be missing from the window but present in the file.
    EXPECT_TRUE(print->isShortened());
    EXPECT_TRUE(print->view()->toPlainText().contains(
        QStringLiteral("Angezeigt werden die ersten %1 von 2.100 Zeilen")
            .arg(CWBQView::ShownPrintRows)));
    EXPECT_FALSE(print->view()->toPlainText().contains("Nr. 2099"));
    // the whole page in its file, every row once and the page closed
    const QByteArray page = readBytes(print->document()->path());
    // The "<" after the number closes the match: "Nr. 500" alone would be a part of no other
    // number here, but "Nr. 0<" or "Nr. 499<" have to be whole cells. Counting exactly 1 finds
    // rows lost as well as rows written twice where two portions meet.
    for (const int n : {0, 499, 500, 1000, 2099})
        EXPECT_EQ(page.count(QStringLiteral("Nr. %1<").arg(n).toUtf8()), 1) << n;
    EXPECT_EQ(page.count("<tr"), count + 2); // the header and the sum
    EXPECT_TRUE(page.trimmed().endsWith("</HTML>"));
    // the PDF painted row by row: every row on its sheets
    ASSERT_TRUE(print->saveAs(path("alle.pdf")));
    // The page tree of a PDF holds its number of pages as "/Count n". With at most 80 rows on a
    // sheet, 2100 rows need at least 2100 / 80 = 26 sheets in integer division.
    const QRegularExpressionMatch sheets =
        QRegularExpression("/Count (\\d+)").match(QString::fromLatin1(readBytes(path("alle.pdf"))));
    ASSERT_TRUE(sheets.hasMatch());
    EXPECT_GE(sheets.captured(1).toInt(), count / 80);
    // the preview shows the same sheets
    int previewSheets = 0;
    // preview() is modal and returns when its window is closed. The timer is therefore started
    // before it; it reads the number of pages, closes the dialog and so lets the test go on. If no
    // preview appeared, the number would stay 0 and the comparison below would fail.
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            if (const auto* sheetsShown = preview->findChild<QPrintPreviewWidget*>())
                previewSheets = sheetsShown->pageCount();
            preview->close();
        }
    });
    print->preview();
    EXPECT_EQ(previewSheets, sheets.captured(1).toInt());
    print->close();
}

// A long list shows its newest rows at once and the rest once it is read,
// the user's place in it kept; a window closed while it reads is gone safely.
TEST_F(DocumentWindowTest, ALongListShowsItsNewestRowsAtOnceAndTheRestWhenRead) {
    const QString file = dataFile("haus.wbq");
    const int count = 2100;
    // Step 11 makes the order of the IDs differ from that of the dates. A list put together by ID
    // would show other first rows than one sorted by date, and the comparisons below would notice.
    manyVouchers(file, count, 11); // booked in another order than their dates
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CChildFrame* child = frame()->activeChild();
    CWBQView* list = child->view();
    list->FillList(SearchSelection({}).query);
    ASSERT_FALSE(list->isListComplete());
    // One row more than FirstRows is read. This extra row is what tells the window that there are
    // further ones, and the caption then says "mehr als 300" instead of a count it doesn't know
    // yet.
    EXPECT_EQ(list->GetListVoucherCount(), CWBQView::FirstRows + 1);
    EXPECT_TRUE(child->captionMarkup().contains(QStringLiteral("mehr als 300 Belege …")))
        << child->captionMarkup().toStdString();
    const auto remarks = [list](int from, int to) {
        QStringList texts;
        for (int r = from; r < to; ++r)
            texts
                << list->itemView()->model()->index(r, VoucherListModel::Remark).data().toString();
        return texts;
    };
    const QStringList first = remarks(0, CWBQView::FirstRows + 1);
    const QModelIndex fifth = list->itemView()->model()->index(4, VoucherListModel::Remark);
    list->itemView()->setCurrentIndex(fifth);
    // The text is kept rather than the index: the model grows when the rest arrives, and a plain
    // QModelIndex is not meant to be held across such a change.
    const QString chosen = fifth.data().toString();
    // The rest is taken over through events, so they are handled until the list reports itself
    // complete. The limit of 100 rounds keeps a list that never completes from hanging the test;
    // the assertion after the loop then fails.
    for (int i = 0; i < 100 && !list->isListComplete(); ++i)
        QApplication::processEvents();
    ASSERT_TRUE(list->isListComplete());
    EXPECT_EQ(list->GetListVoucherCount(), count);
    EXPECT_TRUE(child->captionMarkup().contains(QStringLiteral("(2100 Belege)")))
        << child->captionMarkup().toStdString();
    EXPECT_TRUE(list->sumLabel()->text().contains(QStringLiteral("-2.100,00")));
    // The rows already shown have to keep their places when the others are added, so the first
    // part is compared as a whole and not by its length.
    EXPECT_EQ(remarks(0, CWBQView::FirstRows + 1), first);
    EXPECT_EQ(list->itemView()->currentIndex().data().toString(), chosen);
    // the whole list in the order of its statement
    QStringList all;
    // The same statement is run directly on the document's connection, as a second way to the
    // expected order. Each remark is unique, "Nr. 0" to "Nr. 2099", so equal lists mean equal rows
    // in equal places.
    for (Statement st = app->documents().first()->core().connection()->ExecSql(
             SearchSelection({}).query.sql());
         !st.eof(); st.moveNext())
        all << st.value("REM").toString();
    EXPECT_EQ(remarks(0, count), all);

    // read again, and the window closed before the rest is read
    list->FillList();
    ASSERT_FALSE(list->isListComplete());
    command(ID_FILE_CLOSE)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(app->documents().isEmpty());
}

// A list of very many rows holds their IDs only and reads the rows it shows;
// the data file sorts it, and it is not grouped.
TEST_F(DocumentWindowTest, AVeryLongListReadsItsRowsAsTheyAreShown) {
    const int lazyFrom = CWBQView::LazyFrom;
    const auto restore = qScopeGuard([lazyFrom] { CWBQView::LazyFrom = lazyFrom; });
    // The limit is lowered below the 2.100 rows of the test, so that the reading by need sets in
    // without a file of the size it is meant for. The guard above restores it.
    CWBQView::LazyFrom = 1000;
    const QString file = dataFile("haus.wbq");
    const int count = 2100;
    manyVouchers(file, count, 11);
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CChildFrame* child = frame()->activeChild();
    CWBQView* list = child->view();
    list->FillList(SearchSelection({}).query);
    const QModelIndex fifth = list->itemView()->model()->index(4, VoucherListModel::Remark);
    list->itemView()->setCurrentIndex(fifth);
    const QString chosen = fifth.data().toString();
    list->header()->resizeSection(VoucherListModel::Date, 150);
    // Kept to compare the pointers: above the limit the list switches to another view, and at the
    // end of the test a short list has to bring back this same one.
    const QAbstractItemView* firstView = list->itemView();
    // Reads the rest at once instead of waiting for events. After this the model holds the IDs,
    // and lazyRows() is no longer null.
    list->completeList();
    ASSERT_NE(list->model()->lazyRows(), nullptr);
    // shown in a table, which holds nothing for each row; the columns as they were
    EXPECT_NE(list->itemView(), firstView);
    // The width was set on the header of the first view. The table that replaces it has a header
    // of its own, so the widths have to be carried over.
    EXPECT_EQ(list->header()->sectionSize(VoucherListModel::Date), 150);
    EXPECT_EQ(list->header()->sectionSize(VoucherListModel::Direction), 30);
    EXPECT_EQ(list->GetListVoucherCount(), count);
    EXPECT_TRUE(list->sumLabel()->text().contains(QStringLiteral("-2.100,00")));
    EXPECT_EQ(list->itemView()->currentIndex().data().toString(), chosen);
    const auto remarks = [list] {
        QStringList texts;
        for (int r = 0; r < list->itemView()->model()->rowCount(); ++r)
            texts
                << list->itemView()->model()->index(r, VoucherListModel::Remark).data().toString();
        return texts;
    };
    QStringList all;
    for (Statement st = app->documents().first()->core().connection()->ExecSql(
             SearchSelection({}).query.sql());
         !st.eof(); st.moveNext())
        all << st.value("REM").toString();
    EXPECT_TRUE(remarks() == all); // (a failure would print every row)

    // the oldest first: sorted by the data file, every row read again
    list->header()->setSortIndicator(VoucherListModel::Date, Qt::AscendingOrder);
    QStringList reversed(all.crbegin(), all.crend());
    EXPECT_TRUE(remarks() == reversed);
    // back in its own order: read anew
    list->header()->setSortIndicator(-1, Qt::AscendingOrder);
    list->completeList();
    ASSERT_NE(list->model()->lazyRows(), nullptr);
    EXPECT_TRUE(remarks() == all);
    list->groupBy(VoucherListModel::Kind);
    ASSERT_FALSE(prompter.texts().isEmpty());
    EXPECT_TRUE(prompter.texts().last().contains("wird nicht gruppiert"));
    // the marked rows' vouchers, without reading the rows
    QAbstractItemView* table = list->itemView();
    // Marks the rows 2 to 4, counted from 0. The selection names just the two corner cells, and
    // the row flag extends it; the three IDs come from the model's list of IDs.
    table->selectionModel()->select(
        QItemSelection(table->model()->index(2, 0), table->model()->index(4, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(list->selectedIds(),
              QList<qint64>({list->model()->id(2), list->model()->id(3), list->model()->id(4)}));
    // printed whole, in the list's order
    ASSERT_TRUE(list->printList());
    ASSERT_NE(list->printWindow(), nullptr);
    const QByteArray page = readBytes(list->printWindow()->document()->path());
    EXPECT_EQ(page.count("<tr"), count + 2); // the header and the sum
    // Looks for the first, the middle and the last remark and demands a growing position each
    // time. That shows the order of the printed page without comparing 2.100 rows.
    qsizetype at = 0;
    for (const QString& remark : {all.first(), all.at(count / 2), all.last()}) {
        const qsizetype found = page.indexOf((remark + "<").toUtf8());
        EXPECT_GT(found, at) << remark.toStdString();
        at = found;
    }
    // a short list is shown by the tree again, with the columns as they were
    list->FillList(NaviSelection({NaviNodeType::Top100}, NaviMode::ByDate, QDate()).query);
    EXPECT_EQ(list->itemView(), firstView);
    EXPECT_EQ(list->header()->sectionSize(VoucherListModel::Date), 150);
    EXPECT_EQ(list->itemView()->model()->rowCount(), 100);
    list->groupBy(VoucherListModel::Kind);
    EXPECT_LT(list->itemView()->model()->rowCount(), 100);
    command(ID_FILE_CLOSE)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(app->documents().isEmpty());
}

TEST_F(DocumentWindowTest, ReorganisingAnOpenFileClosesAndReopensIt) {
    const QString file = dataFile("haus.wbq");
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    // The first round refuses the question. No logon is prepared, because with a No the file is
    // not closed and therefore not opened again.
    prompter.answers = {PromptAnswer::No};
    command(ID_REORGANIZE)->trigger();
    EXPECT_EQ(app->documents().size(), 1); // No: nothing happens

    prompter.answers = {PromptAnswer::Yes};
    // The reorganisation closes the document, works on the file and opens it again, and that
    // opening asks for the password like any other. The handler is registered before the command
    // for this reason.
    logOnWith("Geheim"); // reopened afterwards
    command(ID_REORGANIZE)->trigger();
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("Datenbasis reorganisiert...")));
    ASSERT_EQ(app->documents().size(), 1);
    EXPECT_EQ(app->documents().first()->path(), file);

    // stopped while it runs (the small file told as often as a large one):
    // the file opens again as it was
    {
        const int steps = Database::ProgressSteps;
        const int shownAfter = ProgressWait::ShownAfterMs;
        // Captures the two old values by copy and restores them at the end of the inner block, so
        // that the backup below already runs with the normal settings.
        const auto restore = qScopeGuard([=] {
            Database::ProgressSteps = steps;
            ProgressWait::ShownAfterMs = shownAfter;
        });
        Database::ProgressSteps = 100;
        ProgressWait::ShownAfterMs = 0;
        QTimer stop;
        // A repeating timer and not a single shot, since the progress window appears some time
        // after the start of the command, following the question. Each tick looks for it; once it
        // is found the window is cancelled and the timer stopped.
        QObject::connect(&stop, &QTimer::timeout, [&] {
            if (auto* progress = app->mainFrame()->findChild<QProgressDialog*>()) {
                progress->cancel();
                stop.stop();
            }
        });
        stop.start(0);
        prompter.answers = {PromptAnswer::Yes};
        logOnWith("Geheim");
        command(ID_REORGANIZE)->trigger();
        // A stopped timer is the proof that the progress window was found and cancelled. Otherwise
        // the reorganisation would have run to its end unnoticed.
        EXPECT_FALSE(stop.isActive());
        EXPECT_EQ(prompter.texts().last(),
                  QStringLiteral("Die Reorganisation wurde abgebrochen, die Datenbasis ist "
                                 "unverändert."));
        ASSERT_EQ(app->documents().size(), 1);
        EXPECT_EQ(app->documents().first()->path(), file);
    }

    // a backup without an open window: the file is chosen, the copy named
    app->mainFrame()->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    // With no document open the backup asks for the file, and the prepared answer supplies it. The
    // name of the copy is made of the file's name and the clock: 15 May 2024 10:30:00 becomes
    // 20240515_103000.
    fileAnswers << file;
    prompter.answers = {PromptAnswer::No}; // not anonymised
    command(ID_BACKUP)->trigger();
    const QString shown = prompter.texts().last();
    EXPECT_TRUE(shown.startsWith("Sicherungskopie erstellt...\n")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("/Sicherungen/haus_20240515_103000Sik.wbq")) << shown.toStdString();
}

TEST_F(DocumentWindowTest, TheCalendarShowsTheMonthAndFollowsItsBar) {
    const QString file = dataFile("haus.wbq");
    {
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        // Two vouchers on the 15th make that week taller by a line, and the one of 2 April must
        // not appear in the view of May. The voucher's amount becomes "-12.50" in the cell and its
        // remark the tooltip.
        for (const QDate& day : {QDate(2024, 5, 15), QDate(2024, 5, 15), QDate(2024, 4, 2)})
            db->appendRow("VOUCHER", {{"KIND_ID", food},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", 0},
                                      {"BUDAT", QDateTime(day, QTime(8, 0))},
                                      {"AMOUNT", 12.5},
                                      {"REM", "Markt"}});
    }
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CChildFrame* child = frame()->activeChild();
    command(ID_CALENDAR)->trigger();
    QPointer<CCalendarDlg> first = qobject_cast<CCalendarDlg*>(child->calendar());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("haus.wbq - Kalenderansicht"));
    CCalendarView* view = first->view();
    EXPECT_EQ(view->navigation()->title()->text(), QStringLiteral("Mai 2024"));
    QTableWidget* grid = view->grid();
    // May 2024: Monday 29 April to Sunday 2 June, five weeks; the 15th (a
    // Wednesday, week 20) has two vouchers
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("18"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral(" 29."));
    int wednesday = -1;
    // The height of a week depends on its vouchers, so the row of week 20 is searched for by its
    // number instead of being computed. The 15th is a Wednesday and stands in column 3, its two
    // vouchers one and two rows below.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == QLatin1String("20"))
            wednesday = r;
    ASSERT_GE(wednesday, 0);
    EXPECT_EQ(grid->item(wednesday + 1, 3)->text(), QStringLiteral("-12.50"));
    EXPECT_EQ(grid->item(wednesday + 2, 3)->text(), QStringLiteral("-12.50"));
    EXPECT_EQ(grid->item(wednesday + 1, 3)->toolTip(), QStringLiteral("Markt"));
    EXPECT_EQ(grid->item(wednesday + 1, 3)->foreground().color(), QColor(204, 0, 0));
    const int rows = grid->rowCount();
    first->sumRowsAction()->trigger();
    // Compared with the count from before the switch: May 2024 covers five weeks in the grid, and
    // one more row for each of them makes five, however many vouchers there are.
    EXPECT_EQ(grid->rowCount(), rows + 5); // a "Sum" row per week
    view->navigation()->previousMonth();
    EXPECT_EQ(view->navigation()->title()->text(), QStringLiteral("April 2024"));
    // a second calendar of the window replaces the first
    command(ID_CALENDAR)->trigger();
    // The replaced calendar is deleted later, not on the spot. The deferred deletions are sent
    // here, so that the QPointer of the first one can turn null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    ASSERT_NE(child->calendar(), nullptr);
    child->calendar()->close();
}

TEST_F(DocumentWindowTest, ImportierenLeadsFromTheSourceToTheStatement) {
    const QString file = dataFile("haus.wbq");
    qint64 giro = 0;
    {
        auto db = Database::open(file, core->log(), clock);
        giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
    }
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    // The expectations sit in the innermost handler and would be skipped without a sound if a
    // dialog of the chain did not appear. The flag makes that a failure.
    bool reached = false;
    whenShown<CImpSrcDlg>([&](CImpSrcDlg* source) {
        EXPECT_EQ(source->source(), 0); // CSV preset
        // Each dialog opens after the one before was accepted, so each handler registers the next
        // and then accepts. The last one rejects: nothing is imported, the test ends at the window
        // title with the chosen account.
        whenShown<CSelKtnrDlg>([&](CSelKtnrDlg* account) {
            ASSERT_TRUE(account->list()->selectId(giro));
            whenShown<CImportDlg>([&](CImportDlg* import) {
                reached = true;
                EXPECT_EQ(import->windowTitle(), QStringLiteral("Import Belege zu Konto 100 (1)"));
                import->reject();
            });
            account->accept();
        });
        source->accept();
    });
    command(ID_IMPORT)->trigger();
    EXPECT_TRUE(reached);
}

TEST_F(DocumentWindowTest, ImportierenTakesABankStatementStraightToItsAccount) {
    const QString file = dataFile("haus.wbq");
    {
        auto db = Database::open(file, core->log(), clock);
        // The account number is the IBAN that the statement below names. The import can find the
        // account by it, which is why no handler for the choice of an account is registered,
        // unlike in the test above.
        db->appendRow("ACCOUNTS", {{"KTNR", "DE02120300000000202051"}, {"BLZ", "12030000"}});
    }
    QFile xml(path("auszug.xml"));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    // The smallest statement that still has what the import needs: the account's IBAN and one
    // booked entry with amount, direction and date. One entry gives one row in the grid and "1
    // Umsätze" in the title.
    xml.write("<Document><BkToCstmrStmt><Stmt><Id>1</Id><Acct><Id><IBAN>DE02120300000000202051"
              "</IBAN></Id></Acct><Ntry><Amt Ccy=\"EUR\">3.50</Amt><CdtDbtInd>DBIT</CdtDbtInd>"
              "<Sts>BOOK</Sts><BookgDt><Dt>2024-05-02</Dt></BookgDt></Ntry></Stmt>"
              "</BkToCstmrStmt></Document>");
    // Closing writes the buffered bytes to the disk. The import opens the file by its name and
    // would otherwise find it empty or cut short.
    xml.close();
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    fileAnswers = {path("auszug.xml")};
    bool reached = false;
    whenShown<CImpSrcDlg>([&](CImpSrcDlg* source) {
        source->statementChoice()->setChecked(true);
        whenShown<CStatementImportDlg>([&](CStatementImportDlg* import) {
            reached = true;
            EXPECT_EQ(import->grid()->rowCount(), 1);
            EXPECT_EQ(import->windowTitle(),
                      QStringLiteral("Kontoauszug importieren (CAMT, 1 Umsätze)"));
            import->reject();
        });
        source->accept();
    });
    command(ID_IMPORT)->trigger();
    EXPECT_TRUE(reached);
}

// The bank's balances beside the program's: in the message bar for the
// chosen account, and day by day in the window "Abgleich" with the first day
// on which they part; an account the standing orders will take below its
// limit is named when the file opens.
TEST_F(DocumentWindowTest, TheBankBesideTheProgramInTheBarTheReconcileWindowAndAtOpening) {
    const QString file = dataFile("haus.wbq");
    qint64 giro = 0;
    {
        auto db = Database::open(file, core->log(), clock);
        giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        // The account opens with 100,00 and may go down to -50,00. The program's side is then
        // 80,00 after the 2nd and 75,00 after the 3rd, against 80,00 from the bank on both days:
        // equal on the 2nd, 5,00 apart from the 3rd on.
        db->appendRow("ACCSTART", {{"ACCOUNT_ID", giro},
                                   {"OPENDAY", "2024-05-01 00:00:00"},
                                   {"OPENING", 100.0},
                                   {"CREDITLIMIT", 50.0}});
        for (const auto& [day, amount] :
             {std::pair{"2024-05-02 00:00:00", 20.0}, std::pair{"2024-05-03 00:00:00", 5.0}})
            db->appendRow("VOUCHER", {{"KIND_ID", food},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", 0},
                                      {"BUDAT", day},
                                      {"AMOUNT", amount}});
        // the bank confirmed the 20,00 of the 2nd
        db->appendRow(
            "IMPREF",
            {{"VOUCHER_ID", 1}, {"ACCOUNT_ID", giro}, {"REF", ""}, {"DAY", "2024-05-02 00:00:00"}});
        // the bank: 80,00 after the 2nd, 80,00 after the 3rd (it never booked the 5,00)
        for (const char* day : {"2024-05-02 00:00:00", "2024-05-03 00:00:00"})
            db->appendRow("BANKBAL", {{"ACCOUNT_ID", giro}, {"DAY", day}, {"BALANCE", 80.0}});
        // The bank's row for the 2nd, in cents and with its sign: -2000 stands for -20,00 and so
        // matches the first voucher. There is none for the 3rd, hence the "(kein Umsatz der Bank)"
        // further down.
        db->appendRow("BANKROW", {{"ACCOUNT_ID", giro},
                                  {"DAY", "2024-05-02 00:00:00"},
                                  {"N", 1},
                                  {"CENTS", -2000},
                                  {"REF", ""},
                                  {"TXT", "KARTE Markt"}});
        // the rent on the 1st of June takes the account below its limit of 50,00
        db->appendRow("CRON", {{"CNAME", "Miete"},
                               {"INCOME", 0},
                               {"KIND_ID", food},
                               {"ACCOUNT_ID", giro},
                               {"AMOUNT", 200.0},
                               {"SEQUENZE", 0},
                               {"CDAY", 1},
                               {"CMONTH", 1},
                               {"NEXT_EXEC", "2024-06-01 00:00:00"},
                               {"ACTIVE", 1}});
    }
    frame()->resize(1366, 768);
    frame()->show();
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    // The rent of 200,00 on 1 June takes the 75,00 to -125,00, below the limit of -50,00. The 1st
    // of June lies within the 30 days after 15 May, so the opening has to report it.
    EXPECT_TRUE(prompter.texts().contains(
        "Konto 100 unterschreitet am 01.06.2024 voraussichtlich -50,00 €\n\n"
        "(aus den Daueraufträgen der nächsten 30 Tage)"))
        << prompter.texts().join('|').toStdString();
    CChildFrame* child = frame()->activeChild();
    QComboBox* selector = child->messageBar()->accountSelector();
    // The entry is looked up by the account's ID, which the selector keeps as the data of its
    // items, so the test does not depend on the position. activated() is emitted by hand, as the
    // program waits for the user's choice.
    selector->setCurrentIndex(selector->findData(int(giro)));
    emit selector->activated(selector->currentIndex());
    QApplication::processEvents();
    const QLabel* bank = child->messageBar()->bankLabel();
    EXPECT_TRUE(bank->isVisible());
    EXPECT_TRUE(bank->text().contains("laut Bank am 03.05.2024: 80,00 € – im Programm: 75,00 € "
                                      "(Differenz -5,00 €)"))
        << bank->text().toStdString();
    EXPECT_TRUE(bank->text().contains("#CC0000"));
    // the list marks what the bank confirmed
    const auto* list = child->findChild<QAbstractItemView*>("voucherTree");
    ASSERT_NE(list, nullptr);
    QStringList marks;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        marks << list->model()->index(r, VoucherListModel::Confirmed).data().toString();
    // Sorted, because the test asks how many vouchers carry the mark and not on which row: of the
    // two, one is confirmed and one is not.
    marks.sort();
    EXPECT_EQ(marks, QStringList({"", "✓"}));
    // the history pane's forecast, from the ribbon's "Vorschau", follows the chosen account
    command(ID_PROCESS_FORECAST)->trigger();
    ASSERT_TRUE(child->isPaneOpen(CChildFrame::HistoryPane));
    EXPECT_TRUE(command(ID_PROCESS_FORECAST)->isChecked());
    EXPECT_EQ(child->history()->course().title, QStringLiteral("Kontostand 100 mit Vorschau"));
    EXPECT_EQ(child->history()->course().firstBelow, QDate(2024, 6, 1));
    selector->setCurrentIndex(0); // [Alle Konten]
    emit selector->activated(0);
    EXPECT_EQ(child->history()->course().title,
              QStringLiteral("Kontostand aller Konten mit Vorschau"));
    // The command is a switch: the first trigger turned the forecast on, this one turns it off.
    // The account is then chosen again, because the steps below are about that account.
    command(ID_PROCESS_FORECAST)->trigger();
    EXPECT_FALSE(child->history()->forecast());
    selector->setCurrentIndex(selector->findData(int(giro)));
    emit selector->activated(selector->currentIndex());
    // the navigation lists what the bank has not confirmed
    QTreeWidget* tree = child->navigation()->tree();
    const QList<QTreeWidgetItem*> unconfirmed =
        tree->findItems("nicht bestätigt", Qt::MatchExactly);
    ASSERT_EQ(unconfirmed.size(), 1);
    tree->setCurrentItem(unconfirmed[0]);
    // The voucher of 5,00 is the one without an entry in IMPREF; the one of 20,00 has its
    // confirmation and is left out.
    EXPECT_EQ(child->view()->GetListVoucherCount(), 1);
    EXPECT_TRUE(child->captionMarkup().contains("nicht von der Bank bestätigt"));

    // the account selector's menu leads there too
    ASSERT_NE(child->accountMenu(), nullptr);
    EXPECT_TRUE(child->accountMenu()->actions().contains(command(ID_RECONCILE)));
    command(ID_RECONCILE)->trigger();
    auto* window = child->findChild<CReconcileDlg*>("ReconcileDlg");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->days()->rowCount(), 2);
    // The window opens on the day that needs attention and not on the first row. Rows are counted
    // from 0, so the 3rd, second of the two days, is row 1.
    EXPECT_EQ(window->days()->currentRow(), 1); // the 3rd: the first day they part
    EXPECT_TRUE(window->summary()->text().contains("Erster Unterschied am 03.05.2024"));
    ASSERT_EQ(window->vouchers()->rowCount(), 1);
    EXPECT_EQ(window->vouchers()->item(0, 3)->text(), QStringLiteral("–")); // not confirmed
    EXPECT_EQ(window->vouchers()->item(0, 6)->text(), QStringLiteral("(kein Umsatz der Bank)"));
    // the 2nd: the voucher beside the bank's row that stands for it
    window->days()->setCurrentCell(0, 0);
    ASSERT_EQ(window->vouchers()->rowCount(), 1);
    EXPECT_EQ(window->vouchers()->item(0, 2)->text(), QStringLiteral("-20,00 €"));
    EXPECT_EQ(window->vouchers()->item(0, 5)->text(), QStringLiteral("-20,00 €"));
    EXPECT_EQ(window->vouchers()->item(0, 6)->text(), QStringLiteral("KARTE Markt"));
    window->unconfirmedButton()->click();
    EXPECT_EQ(window->vouchers()->rowCount(), 1);
    // the window goes with its document
    QPointer<CReconcileDlg> alive(window);
    child->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(DocumentWindowTest, ABudgetBarListsItsVouchersAndTheChartsWindowSavesItsPicture) {
    const QString file = dataFile("haus.wbq");
    {
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        const qint64 fuel = db->appendRow("KIND", {{"KNAME", "Tanken"}, {"INCOME", 0}});
        // The budget reaches its vouchers through a group: BUDGET names the group "Essen" and
        // GRP2KIND puts the kind for food into it. The kind for fuel belongs to no group, so its
        // voucher of 40,00 must not be counted.
        const qint64 essen = db->appendRow("GRP", {{"GNAME", "Essen"}});
        db->appendRow("GRP2KIND", {{"GRP_ID", essen}, {"KIND_ID", food}});
        db->appendRow("BUDGET", {{"GROUP_ID", essen},
                                 {"SC", "ESSEN"},
                                 {"BFROM", QDateTime(QDate(2024, 1, 1), QTime())},
                                 {"BTO", QDateTime(QDate(2024, 12, 31), QTime())},
                                 {"BUDGET", 1200.0}});
        for (const auto& [kind, amount] :
             {std::pair{food, 12.5}, std::pair{fuel, 40.0}, std::pair{food, 7.5}})
            db->appendRow("VOUCHER", {{"KIND_ID", kind},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", 0},
                                      {"BUDAT", QDateTime(QDate(2024, 5, 2), QTime())},
                                      {"AMOUNT", amount}});
        // Switches the two panes on in the data file itself, before it is opened; the clicks below
        // need the budget's bars and the history beside them.
        db->execute("UPDATE IDVALUES SET IDVAL='1' WHERE ID IN ('SHOW_BUDGET', 'SHOW_PROCESS')");
    }
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CChildFrame* child = frame()->activeChild();
    ASSERT_TRUE(child->budgetView()->Refresh());
    const QList<BudgetBar> bars = child->budgetView()->bars();
    // One bar for the budget and one for the overall balance. The budget's comes first and carries
    // its ID; the balance goes by -1.
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars[0].label, QStringLiteral("ESSEN"));

    // a click on the budget's bar: its vouchers and its history
    child->budgetView()->viewer()->clickPoint(QVariant(bars[0].id));
    EXPECT_EQ(child->caption(), QStringLiteral("Belege Budget ESSEN"));
    EXPECT_EQ(child->view()->GetListVoucherCount(), 2);
    EXPECT_EQ(child->history()->shownBudget(), bars[0].id);
    EXPECT_EQ(child->pane(CChildFrame::HistoryPane)->windowTitle(),
              QStringLiteral("Verlauf Bilanz 'ESSEN'"));
    // the balance bar: back to the overall history
    child->budgetView()->viewer()->clickPoint(QVariant(qint64(-1)));
    EXPECT_EQ(child->history()->shownBudget(), -1);
    EXPECT_EQ(child->pane(CChildFrame::HistoryPane)->windowTitle(),
              QStringLiteral("Verlauf Gesamtbilanz"));

    // the charts window of the list; a picture without extension becomes a JPEG
    child->budgetView()->viewer()->clickPoint(QVariant(bars[0].id));
    frame()->updateCommands();
    ASSERT_TRUE(command(ID_CHARTS)->isEnabled());
    command(ID_CHARTS)->trigger();
    auto* charts = qobject_cast<CChartDlg*>(child->chartWindow());
    ASSERT_TRUE(charts);
    EXPECT_EQ(charts->kind(), CChartDlg::Pie);
    charts->kindAction(CChartDlg::Trend)->trigger();
    EXPECT_EQ(charts->kind(), CChartDlg::Trend);
    charts->saveAs(path("bild"));
    // The content is checked and not just the name: a JPEG starts with the bytes FF D8 and a GIF
    // with "GIF8". The picture without an ending got ".jpg", while a given ending is kept and
    // decides the format.
    EXPECT_TRUE(readBytes(path("bild.jpg")).startsWith("\xFF\xD8"));
    charts->saveAs(path("bild.gif"));
    EXPECT_TRUE(readBytes(path("bild.gif")).startsWith("GIF8"));
    charts->close();
}

// The printed list takes the page's width, and a long word in a remark is
// moved whole to the next line, never cut.
TEST(PrintPagesTest, TheListFillsThePageAndWordsStayWhole) {
    QTemporaryDir folder;
    QPdfWriter writer(folder.filePath("seite.pdf"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    const QString word = QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmütze");
    QTextDocument document;
    // One voucher is enough, as long as its remark holds a word that does not fit beside the
    // others in the column. The nested braces are a single row of the list, with the remark as its
    // last value.
    document.setHtml(VoucherListPrintHtml(
        {"E/A", "Datum", "Belegart", "Betrag (EUR)", "Konto", "Bemerkung"},
        {false, false, false, true, false, false}, "EUR", "-5,00 €",
        {{false,
          {},
          0,
          "Fr 05.03.2021",
          "Miete",
          -5,
          "100",
          QStringLiteral("eine lange Bemerkung mit ") + word + QStringLiteral(" darin")}}));
    PrintPages(document, writer);
    const QSizeF page = document.pageSize();
    // A4 is 210 mm wide, and 10 mm of margin on either side leave 190. At 25.4 mm to the inch and
    // 96 units to the inch that is about 718, which the laid-out page has to match to within one
    // unit.
    EXPECT_NEAR(page.width(), 190 / 25.4 * 96, 1);
    QTextTable* table = nullptr;
    // Qt keeps a table as a special kind of frame, so it is found among the frames below the root
    // by its type. If there are several the last one is taken; the assertion covers the case of
    // none.
    for (QTextFrame* f : document.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            table = t;
    ASSERT_NE(table, nullptr);
    EXPECT_GT(document.documentLayout()->frameBoundingRect(table).width(), page.width() * 0.95);
    // the remark's cell: the long word on a line of its own, whole
    const QTextBlock remark = table->cellAt(table->rows() - 1, 5).firstCursorPosition().block();
    const QTextLayout* layout = remark.layout();
    bool whole = false;
    // Each line of the layout is cut out of the paragraph's text by its start and length. The word
    // counts as whole if one line contains all of it; broken over two lines it would be found in
    // neither.
    for (int i = 0; i < layout->lineCount(); ++i)
        whole = whole || remark.text()
                             .mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength())
                             .contains(word);
    EXPECT_TRUE(whole);
}

// The list painted onto sheets: every row on a sheet below the repeated
// header, a remark too long for its column on further lines of its row.
TEST(ListPagesTest, RowsFillTheSheetsAndLongRemarksTakeMoreLines) {
    QTemporaryDir folder;
    // Writes a list of count equal rows and one group row and returns the number of sheets in the
    // PDF, or 0 if none can be read. With maxSheets 0 the whole list is written by WriteListPdf(),
    // otherwise PaintListPages() stops at the given number.
    const auto sheets = [&](int count, const QString& remark, const QString& kind,
                            int maxSheets = 0) {
        ListPages list{"Familie",
                       "Top 100",
                       "05.03.2021 12:00",
                       {"E/A", "Datum", "Belegart", "Betrag (EUR)", "Konto", "Bemerkung"},
                       {false, false, false, true, false, false},
                       "EUR",
                       "-5,00 €",
                       {}};
        for (int i = 0; i < count; ++i)
            list.rows.append({false, {}, i % 2, "Fr 05.03.2021", kind, -5, "100", remark});
        list.rows.append({true, "Gruppe", 0, {}, {}, 0, {}, {}});
        const QString file = folder.filePath("liste.pdf");
        if (maxSheets == 0) {
            EXPECT_EQ(WriteListPdf(list, file), QString());
        } else {
            // The writer lives in this block alone, so it is gone and the file complete before the
            // bytes are read back below.
            QPdfWriter writer(file);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
            PaintListPages(list, writer, maxSheets);
        }
        QFile written(file);
        EXPECT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray pdf = written.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        // the sheets the PDF's page tree counts
        const QRegularExpressionMatch pages =
            QRegularExpression("/Count (\\d+)").match(QString::fromLatin1(pdf));
        return pages.hasMatch() ? pages.captured(1).toInt() : 0;
    };
    const QString shortRemark = QStringLiteral("Wochenmarkt");
    EXPECT_EQ(sheets(1, shortRemark, "Miete"), 1);
    const int plain = sheets(600, shortRemark, "Miete");
    // The bounds are wide on purpose, as fonts differ between machines: between 30 and 80 rows on
    // a sheet, which is 7 to 20 sheets for the 600 rows.
    EXPECT_GE(plain, 600 / 80);
    EXPECT_LE(plain, 600 / 30);
    // three lines and more for each remark: more than twice the sheets
    const QString longRemark = QString("eine lange Bemerkung ").repeated(12);
    EXPECT_GT(sheets(600, longRemark, "Miete"), 2 * plain);
    // a kind wider than the sheet is cut, the rows keep their height
    EXPECT_EQ(sheets(600, shortRemark, QString("Belegart ").repeated(40)), plain);
    // a preview's sheets end where it is told
    EXPECT_EQ(sheets(600, shortRemark, "Miete", 3), 3);
    // A limit beyond the end adds no empty sheets; the list ends where its rows do.
    EXPECT_EQ(sheets(600, shortRemark, "Miete", plain + 5), plain);
}

// "Steuer" in the ribbon: the year asked for, its summary in a print window
// of the document window, saved as the package for the adviser; the window
// goes with the document.
TEST_F(DocumentWindowTest, TheTaxSummaryOfAYearIsShownSavedAndClosedWithItsDocument) {
    const QString file = dataFile("haus.wbq");
    {
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 craftsman =
            db->appendRow("KIND", {{"KNAME", "Handwerker"}, {"INCOME", 0}, {"TAXLINE", "35a-3"}});
        // Both vouchers lie in 2023 and add up to 920,00. Only the first gets its share of labour,
        // 500,00, and a fifth of that is the 100,00 looked for below. The second has none, so the
        // summary has to name it as incomplete, with its date of 03.11.2023.
        for (const auto& [day, amount] :
             {std::pair{"2023-03-02 00:00:00", 800.0}, std::pair{"2023-11-03 00:00:00", 120.0}})
            db->appendRow("VOUCHER", {{"KIND_ID", craftsman},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", 0},
                                      {"BUDAT", day},
                                      {"AMOUNT", amount}});
        db->appendRow("VOUCHERTAX", {{"VOUCHER_ID", 1}, {"LABOUR", 500.0}});
    }
    frame()->resize(1366, 768);
    frame()->show();
    logOnWith("Geheim");
    ASSERT_TRUE(app->openDocument(file));
    CChildFrame* child = frame()->activeChild();
    // The year is preset from the clock, which stands in 2024. The dialog is accepted unchanged,
    // so the window's title and its contents show that the preset year was really used.
    whenShown<CTaxYearDlg>([](CTaxYearDlg* dlg) {
        EXPECT_EQ(dlg->yearBox()->value(), 2023); // the year before the clock's
        dlg->accept();
    });
    command(ID_TAX_SUMMARY)->trigger();
    auto* window = child->findChild<CPrintFrm*>("TaxSummaryFrm");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Steuerübersicht 2023"));
    const QString text = window->view()->toPlainText();
    for (const char* shown : {"Handwerkerleistungen (Abs. 3)", "920,00", "500,00", "100,00",
                              "Arbeitskostenanteil fehlt", "03.11.2023"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    const QString zip = path("Steuer.zip");
    ASSERT_TRUE(window->saveAs(zip));
    // A ZIP archive keeps the names of its members uncompressed, so the workbook's name can be
    // found in the raw bytes without unpacking it.
    EXPECT_TRUE(readBytes(zip).contains(QStringLiteral("Steuerübersicht 2023.xlsx").toUtf8()));
    // never onto the data file
    EXPECT_FALSE(window->saveAs(file));
    // Looks at the data file itself and not just at the refused call: the first bytes are still
    // those of an SQLite database, so nothing was written over it before the refusal.
    EXPECT_TRUE(readBytes(file).startsWith("SQLite format 3"));

    QPointer<CPrintFrm> open = window;
    command(ID_FILE_CLOSE)->trigger();
    QApplication::processEvents();
    // Either state will do here, hidden or already destroyed, because the deferred deletions are
    // not sent in this test.
    EXPECT_TRUE(open.isNull() || !open->isVisible());
}
