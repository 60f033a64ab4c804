/*
 * Follows three kinds of change, a booking, a deletion of many vouchers and a statement import,
 * through undo and redo with the real keys. After each change the document is refreshed and a
 * snapshot of the row count, the list count and the balance is taken; each undo or redo must then
 * reach the matching snapshot exactly. The commands' tooltips, the message bar and the account
 * selector are checked along the way, since they have to follow the history too.
 */
#include "GuiTestEnvironment.h"
#include "data/Database.h"
#include "data/SqlValues.h"
#include "data/UndoHistory.h"
#include "dialogs/LogonDlg.h"
#include "doc/GuiDocument.h"
#include "exchange/StatementImportDlg.h"
#include "frame/ChildFrame.h"
#include "frame/CommandRegistry.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/MessageBar.h"
#include "masterdata/Accounts.h"
#include "vouchers/Booking.h"
#include "vouchers/SelKindDlg.h"
#include "vouchers/VoucherList.h"
#include "vouchers/WBQView.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace wbq;
using namespace wbq::gui;
using wbq::test::GuiTestEnvironment;

class UndoRedoTest : public GuiTestEnvironment {
protected:
    // Starts without a data file; the test opens its own once it has been filled.
    void SetUp() override {
        agreeBeforehand();
        ASSERT_TRUE(start());
    }
    CMainFrame* frame() const { return app->mainFrame(); }
    QAction* command(int id) const { return frame()->commands().action(id); }
    // Sends the keys to the voucher list with the main window active, as shortcuts depend on both
    // focus and active window. A document must be open, otherwise there is no active child.
    void press(QKeySequence key) {
        QApplication::setActiveWindow(frame());
        QWidget* list = frame()->activeChild()->findChild<QWidget*>("voucherList");
        list->setFocus();
        QTest::keySequence(list, key);
    }
};

TEST_F(UndoRedoTest, BookingDeletingAndAStatementAreTakenBackAndAgainByTheKeys) {
    const QString file = dataFile("haus.wbq");
    qint64 giro = -1, food = -1, salary = -1;
    QList<qint64> marked;
    {
        // This connection is limited to the block, so it is closed before the program opens the
        // same file.
        auto db = Database::open(file, core->log(), clock);
        // The same IBAN stands in the :25: line of the statement below.
        giro = db->appendRow("ACCOUNTS", {{"KTNR", "DE02120300000000202051"}, {"BLZ", "12030000"}});
        food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        salary = db->appendRow("KIND", {{"KNAME", "Gehalt"}, {"INCOME", 1}});
        // 45 vouchers of 10.00 each; the day is 1 + i % 28, so i = 28 starts again on 1 April and
        // all dates stay within the month.
        for (int i = 0; i < 45; ++i)
            marked << db->appendRow("VOUCHER",
                                    {{"KIND_ID", food},
                                     {"ACCOUNT_ID", giro},
                                     {"INCOME", 0},
                                     {"BUDAT", QDateTime(QDate(2024, 4, 1 + i % 28), QTime())},
                                     {"AMOUNT", 10.0}});
    }
    // The first 40 will be deleted and five remain.
    marked = marked.mid(0, 40);
    QFile sta(path("auszug.sta"));
    ASSERT_TRUE(sta.open(QIODevice::WriteOnly));
    // One credit of 1000.00 and one debit of 25.00; with the opening 100.00 this gives the closing
    // balance of 1075.00.
    sta.write(":20:STARTUMSE\n:25:DE02120300000000202051\n:60F:C240501EUR100,00\n"
              ":61:2405020502C1000,00NMSCNONREF//R1\n:86:051?00GEHALT?32Firma\n"
              ":61:2405030503D25,00NMSCNONREF//R2\n:86:005?00KARTE?32Markt\n"
              ":62F:C240503EUR1075,00\n-\n");
    sta.close();
    whenShown<CLogonDlg>([](CLogonDlg* dlg) {
        dlg->passwordEdit()->setText("Geheim");
        dlg->accept();
    });
    ASSERT_TRUE(app->openDocument(file));
    frame()->show();
    GuiDocument* document = app->documents().first();
    Database& db = *document->core().connection();
    CChildFrame* child = frame()->activeChild();
    // Compares the table, the list and the shown balance together, so a list that was not
    // refreshed is noticed even when the data is right.
    const auto state = [&] {
        return QStringList{QString::number(GetSqlCount(db, "*", "VOUCHER", "1=1")),
                           QString::number(child->view()->GetListVoucherCount()),
                           QString::number(child->lastBalance().balance, 'f', 2)};
    };
    const QStringList start = state();
    // 45 expenses of 10.00 make -450.00.
    EXPECT_EQ(start, (QStringList{"45", "45", "-450.00"}));
    EXPECT_FALSE(command(ID_EDIT_UNDO)->isEnabled());
    EXPECT_EQ(command(ID_EDIT_UNDO)->toolTip(),
              "Rückgängig: kein Schritt seit dem Öffnen der Datenbasis (frühere Schritte enden "
              "mit dem Schließen)");

    // a booking, 40 marked vouchers deleted, a statement imported: what the
    // dialogs do, each followed by the window's refresh
    VoucherInput v;
    v.kindId = food;
    v.accountId = giro;
    v.bookingDate = QDateTime(QDate(2024, 5, 14), QTime());
    v.amountText = "5";
    // Adds an expense of 5.00: 46 vouchers, balance -455.00.
    ASSERT_TRUE(BookVoucher(db, clock, v, [] { return true; }).booked());
    document->refreshAfterChange(true, RefreshAll);
    const QStringList booked = state();
    DeleteVouchers(db, marked);
    document->refreshAfterChange(true, RefreshAll);
    const QStringList deleted = state();
    // 46 - 40 = 6 vouchers: five of 10.00 and the booked one of 5.00, together -55.00.
    EXPECT_EQ(deleted, (QStringList{"6", "6", "-55.00"}));
    {
        CStatementImportDlg dlg(*context, db, frame());
        ASSERT_TRUE(dlg.start(path("auszug.sta")));
        dlg.grid()->selectRow(0);
        dlg.assignKind(salary, "Gehalt", 1);
        dlg.assignKind(food, "Lebensmittel", 0);
        prompter.answers = {PromptAnswer::No}; // no rules
        dlg.book();
    }
    document->refreshAfterChange(true, RefreshAll);
    const QStringList imported = state();
    // Two more vouchers: -55.00 + 1000.00 - 25.00 = 920.00.
    EXPECT_EQ(imported, (QStringList{"8", "8", "920.00"}));
    EXPECT_TRUE(command(ID_EDIT_UNDO)->isEnabled());
    // The whole import is one step, named by its number of vouchers; there is nothing to redo
    // until something has been undone.
    EXPECT_EQ(command(ID_EDIT_UNDO)->toolTip(), "Rückgängig: 2 Belege importiert");
    EXPECT_FALSE(command(ID_EDIT_REDO)->isEnabled());

    // Steps go back in reverse order: import, deletion, booking.
    press(QKeySequence("Ctrl+Z"));
    EXPECT_EQ(state(), deleted);
    EXPECT_EQ(child->messageBar()->noteText(), "Rückgängig gemacht: 2 Belege importiert");
    // Once a step is undone, undo names the one before it and redo names the one just taken back.
    EXPECT_EQ(command(ID_EDIT_UNDO)->toolTip(), "Rückgängig: 40 Belege gelöscht");
    EXPECT_EQ(command(ID_EDIT_REDO)->toolTip(), "Wiederholen: 2 Belege importiert");
    press(QKeySequence("Ctrl+Z"));
    EXPECT_EQ(state(), booked);
    press(QKeySequence("Ctrl+Z"));
    EXPECT_EQ(state(), start);
    // The import's own reference rows must go with its vouchers; redo brings both back, as checked
    // further down.
    EXPECT_EQ(GetSqlCount(db, "*", "IMPREF", "1=1"), 0);
    EXPECT_FALSE(command(ID_EDIT_UNDO)->isEnabled());

    // both keys of redo
    press(QKeySequence("Ctrl+Y"));
    EXPECT_EQ(state(), booked);
    press(QKeySequence("Ctrl+Shift+Z"));
    EXPECT_EQ(state(), deleted);
    press(QKeySequence("Ctrl+Y"));
    EXPECT_EQ(state(), imported);
    EXPECT_EQ(child->messageBar()->noteText(), "Wiederholt: 2 Belege importiert");
    EXPECT_EQ(GetSqlCount(db, "*", "IMPREF", "1=1"), 2);

    // the account selector follows: a new account undone is gone from it (and
    // the list, showing it, shows all again), redone it is back
    ASSERT_TRUE(SaveAccount(db, {-1, "4711", "1", {}}).saved());
    document->refreshAfterChange(true, RefreshAll);
    QComboBox* selector = child->messageBar()->accountSelector();
    ASSERT_EQ(child->accountCount(), 2);
    // Searched by its beginning, so text following the number in the entry does not matter.
    selector->setCurrentIndex(selector->findText("4711", Qt::MatchStartsWith));
    ASSERT_GT(child->selectedAccount(), 0);
    press(QKeySequence("Ctrl+Z"));
    EXPECT_EQ(child->accountCount(), 1);
    // 0 stands for all accounts; the selection falls back to it because the selected account no
    // longer exists.
    EXPECT_EQ(child->selectedAccount(), 0);
    EXPECT_EQ(selector->findText("4711", Qt::MatchStartsWith), -1);
    press(QKeySequence("Ctrl+Y"));
    EXPECT_EQ(child->accountCount(), 2);
    EXPECT_GE(selector->findText("4711", Qt::MatchStartsWith), 0);

    // the question before reorganising says what goes
    prompter.answers = {PromptAnswer::No};
    // The queued No stops the reorganisation, so only the wording of the question is checked.
    command(ID_REORGANIZE)->trigger();
    EXPECT_TRUE(prompter.texts().last().endsWith(
        "Die bisherigen Schritte können danach nicht mehr rückgängig gemacht werden."));
}
