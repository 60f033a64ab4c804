/*
 * Runs the voucher, transfer, standing order and import dialogs against a real data file, with a
 * test clock and a prompter in place of the system date and the user. A test typically stores
 * master data, starts a dialog, fills its fields, calls its methods and compares messages, widgets
 * and VOUCHER rows. Answers to questions and handlers for nested dialogs are set before the call
 * that raises them, because the question comes up inside that call. The fixture gives each test
 * its own data file, so no rows pass from one to another.
 */
#include "GuiTestEnvironment.h"
#include "data/Amount.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "dialogs/DateEdit.h"
#include "exchange/ImpRuleDlg.h"
#include "exchange/ImpWBQDlg.h"
#include "exchange/ImportDlg.h"
#include "exchange/StatementImportDlg.h"
#include "extras/CalcDlg.h"
#include "extras/CalculatorCtrl.h"
#include "standing/CronDlg.h"
#include "standing/CronExecDlg.h"
#include "standing/Schedule.h"
#include "vouchers/AdoCombo.h"
#include "vouchers/AdoList.h"
#include "vouchers/InOutDlg.h"
#include "vouchers/SelKindDlg.h"
#include "vouchers/SelKtnrDlg.h"
#include "vouchers/SplitDlg.h"
#include "vouchers/TransDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace wbq;
using namespace wbq::gui;
using wbq::test::GuiTestEnvironment;

// The data file starts without accounts, and masterData() is a separate step, because some tests
// check what a dialog does when no account exists. Until that call the id members are 0.
class VoucherDialogsTest : public GuiTestEnvironment {
protected:
    void SetUp() override {
        const QString file = path("haus.wbq");
        CreateDataFile(file, core->log(), clock);
        db = Database::open(file, core->log(), clock);
    }
    // One kind per direction (INCOME 0 is expense, 1 is income) suits the tests that expect
    // exactly one kind in a list; another kind here would change those counts. Call it before
    // starting a dialog that needs an account, since start() checks for one.
    void masterData() {
        giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        cash = db->appendRow("ACCOUNTS", {{"KTNR", "200"}, {"BLZ", "1"}});
        food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        pay = db->appendRow("KIND", {{"KNAME", "Gehalt"}, {"INCOME", 1}});
    }
    long vouchers(const QString& where = {}, const QVariantList& params = {}) {
        return GetSqlCount(*db, "*", "VOUCHER", where, params);
    }
    std::unique_ptr<Database> db;
    qint64 giro = 0, cash = 0, food = 0, pay = 0;
};

TEST_F(VoucherDialogsTest, EntryNeedsAnAccount) {
    CInOutDlg dlg(*context, *db, VoucherMode::NewExpense, -1, nullptr);
    // start() makes the checks that may keep a dialog from opening, and false means it is not to
    // be shown. Comparing the complete list of texts also proves that exactly one message came.
    EXPECT_FALSE(dlg.start());
    EXPECT_EQ(prompter.texts(), QStringList({"Bitte zuerst mind. ein Konto anlegen !!!"}));
}

TEST_F(VoucherDialogsTest, BookingSeveralVouchersInARow) {
    masterData();
    CInOutDlg dlg(*context, *db, VoucherMode::NewExpense, -1, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Buchungsbeleg Ausgaben"));
    EXPECT_EQ(dlg.toggleButton()->text(), QStringLiteral("Einnahmen"));
    EXPECT_EQ(dlg.kindList()->count(), 1); // expense kinds only, no transfer kinds

    dlg.book();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Bitte zuerst eine Belegart auswählen !!!"));
    dlg.kindList()->SelectEntry(food);
    dlg.accountList()->SelectEntry(giro);
    // The sign typed is dropped: -12,50 is stored as 12.5, because the direction of a voucher is
    // in INCOME and not in the amount.
    dlg.amountEdit()->setText("-12,50");
    dlg.remarkBox()->setEditText("Markt");
    dlg.book();
    EXPECT_TRUE(dlg.booked());
    EXPECT_EQ(dlg.statusLine()->text(), QStringLiteral(" Buchung gespeichert..."));
    EXPECT_EQ(GetSqlValue(*db, "AMOUNT", "VOUCHER", {}), QVariant(12.5));
    // entries cleared, account and date kept, the remark now suggested
    EXPECT_EQ(dlg.kindList()->currentIndex(), -1);
    EXPECT_TRUE(dlg.amountEdit()->text().isEmpty());
    EXPECT_EQ(dlg.accountList()->selectedId(), giro);
    EXPECT_EQ(dlg.remarkBox()->findText("Markt"), 0);

    // the same once more: asked, declined
    dlg.kindList()->SelectEntry(food);
    // 12,5 is written differently from the first entry and has no sign, yet it is recognised as
    // the same amount, so the comparison works on values and not on the text. The declined
    // question leaves the count at 1.
    dlg.amountEdit()->setText("12,5");
    dlg.multipleBox()->setChecked(true);
    prompter.answers = {PromptAnswer::No};
    dlg.book();
    EXPECT_TRUE(prompter.texts().last().startsWith("Ein gleicher Buchungsbetrag"));
    EXPECT_EQ(vouchers(), 1);
    // "Beleg mehrfach buchen" keeps the entries after booking
    prompter.answers = {PromptAnswer::Yes};
    dlg.book();
    EXPECT_EQ(vouchers(), 2);
    EXPECT_EQ(dlg.amountEdit()->text(), QStringLiteral("12,5"));
    EXPECT_EQ(dlg.kindList()->selectedId(), food);

    // a later day is refused
    dlg.dateEdit()->setDate(clock.today().addDays(1));
    dlg.book();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Buchungsdatum liegt in der Zukunft !!!"));

    dlg.toggle();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Buchungsbeleg Einnahmen"));
    EXPECT_EQ(dlg.kindList()->itemText(0), QStringLiteral("Gehalt"));
    EXPECT_EQ(dlg.accountList()->selectedId(), giro);
}

TEST_F(VoucherDialogsTest, EditingAndTheCalculator) {
    masterData();
    const qint64 id =
        db->appendRow("VOUCHER", {{"KIND_ID", food},
                                  {"ACCOUNT_ID", giro},
                                  {"INCOME", 0},
                                  {"BUDAT", QDateTime(QDate(2024, 5, 1), QTime(9, 15))},
                                  {"AMOUNT", 7.0},
                                  {"CREDAT", QDateTime(QDate(2024, 5, 1), QTime(9, 15))},
                                  {"SPEZIAL", 0}});
    CInOutDlg dlg(*context, *db, VoucherMode::Edit, id, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Buchungsbeleg bearbeiten"));
    EXPECT_FALSE(dlg.toggleButton()->isVisible());
    EXPECT_FALSE(dlg.splitBox()->isEnabled());
    // The program writes a loaded amount with a point and two places, while typed amounts may use
    // a comma. The calculator's result arrives in the same form, 68.00.
    EXPECT_EQ(dlg.amountEdit()->text(), QStringLiteral("7.00"));
    EXPECT_EQ(dlg.dateEdit()->date(), QDate(2024, 5, 1));

    // openCalculator() runs the calculator before it returns, so the handler is registered first.
    // The digits are pressed one by one: 2 x 34 = 68.
    whenShown<CCalcDlg>([](CCalcDlg* calc) {
        for (int c : {Calc2, CalcMultiply, Calc3, Calc4, CalcEquals})
            calc->calculator()->press(c);
        calc->accept();
    });
    dlg.openCalculator();
    EXPECT_EQ(dlg.amountEdit()->text(), QStringLiteral("68.00"));
    dlg.book();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    Statement st = db->ExecSql("SELECT AMOUNT, CREDAT, BUDAT FROM VOUCHER WHERE ID=?", {id});
    EXPECT_EQ(st.value(0), QVariant(68.0));
    // Saving stamps CREDAT with the current time. BUDAT keeps its 9:15 although the test sees just
    // a day in the date field, so an edit must not reset the time to midnight.
    EXPECT_EQ(st.value(1), QVariant(clock.now()));
    EXPECT_EQ(st.value(2), QVariant(QDateTime(QDate(2024, 5, 1), QTime(9, 15))));
}

TEST_F(VoucherDialogsTest, SplittingOverAccounts) {
    masterData();
    CInOutDlg dlg(*context, *db, VoucherMode::NewExpense, -1, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.kindList()->SelectEntry(food);
    dlg.accountList()->SelectEntry(giro);
    dlg.amountEdit()->setText("100");
    dlg.splitBox()->setChecked(true);
    // The split dialog opens inside book(). An ASSERT in the handler ends the handler, not the
    // test. The first row comes with the chosen account and the whole amount, the second without
    // an account, ready for the other share.
    whenShown<CSplitDlg>([this](CSplitDlg* split) {
        QTableWidget* grid = split->grid();
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(static_cast<QComboBox*>(grid->cellWidget(0, 0))->currentText(),
                  QStringLiteral("100 (1)"));
        EXPECT_DOUBLE_EQ(static_cast<QDoubleSpinBox*>(grid->cellWidget(0, 1))->value(), 100.0);
        EXPECT_EQ(static_cast<QComboBox*>(grid->cellWidget(1, 0))->currentIndex(), -1);
        // 100 + 10 = 110 differs from the voucher's 100, so accept() gives a message and leaves
        // the dialog open with its rows.
        split->setRow(1, cash, 10.0);
        split->accept(); // 110 is not 100
        EXPECT_TRUE(split->isVisible());
        split->addRow();
        split->setRow(2, giro, 0);
        // Three equal parts of 100,00 leave one cent over (3 x 33.33 = 99.99). It goes to the
        // first row, so the sum is exact and the next accept() goes through.
        split->equalShares(); // 33.34 + 33.33 + 33.33
        EXPECT_DOUBLE_EQ(static_cast<QDoubleSpinBox*>(grid->cellWidget(0, 1))->value(), 33.34);
        split->accept();
    });
    dlg.book();
    EXPECT_TRUE(prompter.texts().contains(
        QStringLiteral("Die Anteile ergeben zusammen 110,00 €, der Beleg lautet auf 100,00 € !!!\n"
                       "Bitte die Anteile anpassen.")));
    EXPECT_TRUE(dlg.booked());
    EXPECT_EQ(vouchers(), 3);
    // Account giro has rows 0 and 2: 33.34 + 33.33 = 66.67; the remaining 33.33 is on cash. The
    // three vouchers share one CREDAT, as parts of one booking.
    EXPECT_EQ(GetSqlValue(*db, "SUM(AMOUNT)", "VOUCHER", "ACCOUNT_ID=?", {giro}), QVariant(66.67));
    EXPECT_EQ(GetSqlCount(*db, "DISTINCT CREDAT", "VOUCHER", {}), 1);
}

TEST_F(VoucherDialogsTest, TransferBooksAPair) {
    masterData();
    CTransDlg dlg(*context, *db, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.amountEdit()->setText("50");
    // Each refused accept() leaves the dialog usable, so the test can repair one field at a time:
    // first no source account, then the same account on both sides.
    dlg.accept();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Bitte zuerst von Konto auswählen !!!"));
    dlg.fromList()->SelectEntry(giro);
    dlg.toList()->SelectEntry(giro);
    dlg.accept();
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Bitte unterschiedliche Konten auswählen !!!"));
    dlg.toList()->SelectEntry(cash);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // A transfer is two vouchers with reserved kinds: -1 on the account the money leaves, -2 on
    // the one it reaches. The test has put no such rows into KIND.
    EXPECT_EQ(vouchers("KIND_ID=-1 AND ACCOUNT_ID=?", {giro}), 1);
    EXPECT_EQ(vouchers("KIND_ID=-2 AND ACCOUNT_ID=?", {cash}), 1);
}

// The labour share only for kinds of § 35a, "nicht steuerrelevant" only for
// kinds on a line; a share above the amount is refused at its field.
TEST_F(VoucherDialogsTest, TheTaxFieldsFollowTheKindsLine) {
    masterData();
    const qint64 craftsman =
        db->appendRow("KIND", {{"KNAME", "Handwerker"}, {"INCOME", 0}, {"TAXLINE", "35a-3"}});
    const qint64 church =
        db->appendRow("KIND", {{"KNAME", "Kirchensteuer"}, {"INCOME", 0}, {"TAXLINE", "SA-KIST"}});
    CInOutDlg dlg(*context, *db, VoucherMode::NewExpense, -1, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.show();
    struct Case {
        qint64 kind;
        bool labour, noTax;
    };
    // No TAXLINE shows neither field, the 35a line shows both, the other line shows just the tax
    // box. The order matters a little: craftsman brings the labour field up and church must take
    // it away again.
    for (const Case& c :
         {Case{food, false, false}, Case{craftsman, true, true}, Case{church, false, true}}) {
        dlg.kindList()->SelectEntry(c.kind);
        EXPECT_EQ(dlg.labourEdit()->isVisible(), c.labour) << c.kind;
        EXPECT_EQ(dlg.noTaxBox()->isVisible(), c.noTax) << c.kind;
    }
    dlg.kindList()->SelectEntry(craftsman);
    dlg.accountList()->SelectEntry(giro);
    dlg.amountEdit()->setText("1.000,00");
    dlg.labourEdit()->setText("1.200,00");
    // Focus is given only inside the active window; without this line focusWidget() would not
    // report the field that book() points to.
    QApplication::setActiveWindow(&dlg);
    dlg.book();
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Der Arbeitskostenanteil ist größer als der Betrag !!!"));
    EXPECT_EQ(QApplication::focusWidget(), dlg.labourEdit());
    EXPECT_EQ(vouchers(), 0);
    dlg.labourEdit()->setText("450,00");
    dlg.noTaxBox()->setChecked(true);
    dlg.book();
    ASSERT_EQ(vouchers(), 1);
    const qint64 id = GetSqlValue(*db, "MAX(ID)", "VOUCHER", {}).toLongLong();
    Statement st = db->ExecSql("SELECT LABOUR, NOTAX FROM VOUCHERTAX WHERE VOUCHER_ID=?", {id});
    ASSERT_FALSE(st.eof());
    EXPECT_EQ(st.value(0).toDouble(), 450.0);
    EXPECT_EQ(st.value(1).toInt(), 1);
    EXPECT_TRUE(dlg.labourEdit()->text().isEmpty()); // cleared for the next voucher

    CInOutDlg edit(*context, *db, VoucherMode::Edit, id, nullptr);
    ASSERT_TRUE(edit.start());
    edit.show();
    EXPECT_TRUE(edit.labourEdit()->isVisible());
    // Comparing cents (450.00 is 45000) leaves the notation in the field open. The dereference
    // relies on the text being readable as an amount.
    EXPECT_EQ(*ReadAmountCents(edit.labourEdit()->text()), 45000);
    EXPECT_TRUE(edit.noTaxBox()->isChecked());
}

TEST_F(VoucherDialogsTest, TabGoesThroughTheFieldsInTypingOrder) {
    masterData();
    CInOutDlg dlg(*context, *db, VoucherMode::NewExpense, -1, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.dateEdit()->setFocus();
    QWidget* expected[] = {dlg.kindList(), dlg.accountList(), dlg.amountEdit()};
    // Each Tab goes to whatever has the focus at that moment, so the chain is followed from field
    // to field and a wrong stop shifts the ones after it.
    for (QWidget* next : expected) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    EXPECT_EQ(dlg.dateEdit()->date(), clock.today()); // Tab did not change the date
}

// Dates typed as Germans write them, key by key into the real field: the
// focus stays in the field until Tab, and the day booked is the day typed.
TEST_F(VoucherDialogsTest, TypedDatesStayInTheirFieldAndAreBookedAsTyped) {
    masterData();
    CInOutDlg dlg(*context, *db, VoucherMode::NewExpense, -1, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    struct Case {
        const char* typed;
        QDate day; // invalid: unreadable
    };
    // A missing year is taken from the test clock (5.3. is 5 March 2024), a two-digit one is put
    // into this century (23 is 2023), and comma, hyphen or no separator at all read like points.
    // 31.02. has the right form but names no day, so it counts as unreadable, just like a word.
    const Case cases[] = {
        {"05.11.2023", QDate(2023, 11, 5)},
        {"5.11.2023", QDate(2023, 11, 5)},
        {"24.04.2024", QDate(2024, 4, 24)},
        {"5.11.23", QDate(2023, 11, 5)},
        {"5.3.", QDate(2024, 3, 5)},
        {"5,3,24", QDate(2024, 3, 5)},
        {"5-3-24", QDate(2024, 3, 5)},
        {"05032024", QDate(2024, 3, 5)},
        {"31.02.", {}},
        {"gestern", {}},
    };
    for (const Case& c : cases) {
        dlg.dateEdit()->setFocus();
        QApplication::processEvents(); // the whole text selected: typing replaces it
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typed));
        EXPECT_EQ(QApplication::focusWidget(), dlg.dateEdit()) << c.typed;
        EXPECT_EQ(dlg.dateEdit()->text(), QString::fromUtf8(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dlg.kindList()) << c.typed;
        EXPECT_EQ(dlg.dateEdit()->date(), c.day) << c.typed;
        // A readable date is rewritten in full on leaving the field, 5.3. as 05.03.2024. For an
        // unreadable one date() returns an invalid QDate, which equals the empty one in the table.
        if (c.day.isValid())
            EXPECT_EQ(dlg.dateEdit()->text(), c.day.toString("dd.MM.yyyy"));
    }
    // an unreadable date is named when booking, and the field has the focus
    dlg.kindList()->SelectEntry(food);
    dlg.accountList()->SelectEntry(giro);
    dlg.amountEdit()->setText("3,20");
    // The last case left its word in the date field, so this booking meets an unreadable date
    // while kind, account and amount are complete.
    dlg.book();
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Datum ungültig (z. B. 05.11.2025 oder 5.11.25) !!!"));
    EXPECT_EQ(QApplication::focusWidget(), dlg.dateEdit());
    EXPECT_EQ(vouchers(), 0);
    // Up and Down step a day; the day typed is the day booked
    QApplication::processEvents();
    QTest::keyClicks(dlg.dateEdit(), "1.5.");
    // 1.5. is 1 May 2024 and Up makes it the 2nd, so stepping works on text that no Tab has
    // confirmed yet.
    QTest::keyClick(dlg.dateEdit(), Qt::Key_Up);
    EXPECT_EQ(dlg.dateEdit()->date(), QDate(2024, 5, 2));
    dlg.book();
    EXPECT_EQ(vouchers("BUDAT LIKE '2024-05-02%'"), 1);
}

TEST_F(VoucherDialogsTest, DueStandingOrdersAreOfferedForPosting) {
    masterData();
    clock.set(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    // The orders are alike in kind, account, amount and day 5 and differ in name and next date.
    // How many vouchers one yields depends on how far that date lies before the clock's 10 April.
    auto order = [&](const char* name, const QDate& next) {
        return db->appendRow("CRON", {{"CNAME", name},
                                      {"INCOME", 0},
                                      {"KIND_ID", food},
                                      {"ACCOUNT_ID", giro},
                                      {"AMOUNT", 50.0},
                                      {"SEQUENZE", 0},
                                      {"CDAY", 5},
                                      {"CMONTH", 1},
                                      {"NEXT_EXEC", next},
                                      {"ACTIVE", 1}});
    };
    {
        // 5 May is after 10 April, so this order is not due and stays out of the later list as
        // well. Its dialog is gone with the block, before the due orders are added.
        db->appendRow("CRON",
                      {{"CNAME", "Künftig"}, {"NEXT_EXEC", QDate(2024, 5, 5)}, {"ACTIVE", 1}});
        CCronExecDlg nothing(*context, *db, nullptr);
        EXPECT_FALSE(nothing.start()); // nothing due: not shown
    }
    order("Zeitung", QDate(2024, 1, 5));
    order("Verein", QDate(2024, 4, 5));
    CCronExecDlg dlg(*context, *db, nullptr);
    ASSERT_TRUE(dlg.start());
    ASSERT_EQ(dlg.list()->topLevelItemCount(), 2);
    // Verein is listed first although it was added second; the test relies on this when it takes
    // item 1 as Zeitung.
    EXPECT_EQ(dlg.list()->topLevelItem(0)->text(0), QStringLiteral("Verein"));

    dlg.setAllChecked(false);
    dlg.post();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Bitte mind. einen Eintrag markieren !!!"));
    // "ohne Beleg buchen" moves the selected order by one period
    dlg.list()->setCurrentItem(dlg.list()->topLevelItem(1)); // Zeitung
    // Zeitung moves from 5 January to 5 February without a voucher. That is still before 10 April,
    // so it stays in the list.
    dlg.postWithoutVoucher();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Dauerauftrag ohne Beleg gebucht..."));
    ASSERT_EQ(dlg.list()->topLevelItemCount(), 2); // still due (5 February)
    dlg.setAllChecked(true);
    // Verein's voucher of 5 April has the same kind and amount: asked, and taken
    prompter.answers = {PromptAnswer::Yes};
    // Posting catches up on the missed periods: Zeitung for 5 February, 5 March and 5 April,
    // Verein for 5 April, so 3 + 1 = 4. The two orders meet on 5 April alone, hence a single
    // queued answer.
    dlg.post();
    EXPECT_TRUE(prompter.texts().contains(
        QStringLiteral("Ein gleicher Buchungsbetrag zu diesem Datum ist bereits vorhanden !!!\n"
                       "(Zeitung, 05.04.2024, 50.00)\nDennoch importieren?")));
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("4 Beleg(e) gebucht...")); // vouchers, not orders
    EXPECT_EQ(vouchers("REM='Zeitung'"), 3);            // February, March, April
    EXPECT_EQ(vouchers("REM='Verein'"), 1);
}

TEST_F(VoucherDialogsTest, StandingOrderMaintenance) {
    {
        CCronDlg none(*context, *db, nullptr);
        EXPECT_FALSE(none.start());
        EXPECT_EQ(prompter.texts().last(),
                  QStringLiteral("Bitte zuerst mind. ein Konto anlegen !!!"));
    }
    masterData();
    CCronDlg dlg(*context, *db, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.show();
    dlg.onNew();
    EXPECT_TRUE(dlg.expenseButton()->isChecked());
    EXPECT_TRUE(dlg.activeBox()->isChecked());
    EXPECT_EQ(dlg.nameEdit()->maxLength(), 50);
    dlg.nameEdit()->setText("Miete");
    dlg.kindList()->SelectEntry(food);
    dlg.accountList()->SelectEntry(giro);
    dlg.amountEdit()->setText("12,50");
    // A quarterly order counts its month inside the quarter, so the limit is 3 and not 12.
    dlg.sequenceButton(CronQuarterly)->click();
    EXPECT_EQ(dlg.monthSpin()->maximum(), 3);
    // day and month are typed (within their limits) as well as stepped
    EXPECT_FALSE(dlg.monthSpin()->findChild<QLineEdit*>()->isReadOnly());
    dlg.monthSpin()->findChild<QLineEdit*>()->setText("3");
    // Text put into the inner line edit is not yet the value of the spin box; interpretText()
    // takes it over, and the limits apply there.
    dlg.monthSpin()->interpretText();
    dlg.daySpin()->findChild<QLineEdit*>()->setText("20");
    dlg.daySpin()->interpretText();
    EXPECT_EQ(dlg.monthSpin()->value(), 3);
    EXPECT_EQ(dlg.daySpin()->value(), 20);
    // Month 3 of the quarter April to June is June, and the 20th is still ahead, so the first date
    // falls into the running quarter.
    dlg.onSave(); // today is 15 May 2024: 20 June
    ASSERT_FALSE(dlg.isEditing()) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(GetSqlValue(*db, "NEXT_EXEC", "CRON", {}),
              QVariant(QDateTime(QDate(2024, 6, 20), QTime(0, 0))));
    EXPECT_EQ(GetSqlValue(*db, "AMOUNT", "CRON", {}), QVariant(12.5));
    EXPECT_EQ(dlg.list()->topLevelItem(0)->text(1), QStringLiteral("12,50"));
    EXPECT_EQ(dlg.list()->topLevelItem(0)->text(2), QStringLiteral("20.06.2024"));

    // the same name in other letters is refused
    dlg.onNew();
    dlg.nameEdit()->setText("MIETE");
    dlg.kindList()->SelectEntry(food);
    dlg.accountList()->SelectEntry(giro);
    dlg.amountEdit()->setText("1");
    dlg.onSave();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Dauerauftrag bereits vorhanden !!!"));
    dlg.onCancel();

    // edit: the order's values come back
    dlg.list()->topLevelItem(0)->setSelected(true);
    dlg.onEdit();
    EXPECT_EQ(dlg.amountEdit()->text(), QStringLiteral("12.50"));
    EXPECT_TRUE(dlg.sequenceButton(CronQuarterly)->isChecked());
    EXPECT_EQ(dlg.monthSpin()->value(), 3);
    EXPECT_EQ(dlg.kindList()->selectedId(), food);
}

TEST_F(VoucherDialogsTest, AStatementIsReadKindsAssignedAndBookedOnce) {
    masterData();
    QFile csv(path("auszug.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // The literal is cut after \xe4 because a hex escape takes every hex digit that follows, and
    // the c of the next part is one. The byte is ä in Latin-1, not in UTF-8. The lines also bring
    // a separator inside quotes, a day that does not exist and a closing note.
    csv.write("Buchungstag;Text;Betrag\n02.05.2024;\"B\xe4"
              "cker; Markt\";-12,50\n"
              "31.02.2024;kaputt;-1,00\n03.05.2024;Lohn;2.000,00\nEnde der Liste;;\n");
    csv.close();
    CImportDlg dlg(*context, *db, giro, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.fileEdit()->setText(path("auszug.csv"));
    dlg.readFile();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Spaltenzuordnung Zeile 1 ungültig !!!"));
    // the column numbers are typed into the assignment list
    dlg.columnList()->setCurrentItem(dlg.columnList()->topLevelItem(0));
    // A digit typed on the list goes to its current row: row 0, the date, is read from file column
    // 1. Row 1 is the amount (column 3) and row 2 the text (column 2); file columns count from 1.
    QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
    QApplication::sendEvent(dlg.columnList(), &one);
    dlg.setColumn(1, 3);
    dlg.setColumn(2, 2);
    dlg.skipSpin()->setValue(1);
    dlg.quoteList()->setCurrentIndex(1); // "Daten"
    dlg.saveSettings();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Einstellungen gespeichert..."));
    dlg.readFile();
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("3 Belege eingelesen...\n(1 Zeilen ohne Beleg ausgelassen, grau am "
                             "Ende der Liste)"));
    // the line left out is shown greyed with its reason, and cannot be chosen
    ASSERT_EQ(dlg.grid()->rowCount(), 4);
    // Lines left out follow the ones read, so the note is row 3 after rows 0 to 2. The line with
    // the impossible date is not left out: it has an amount and stays, with a tooltip on its date.
    EXPECT_EQ(dlg.grid()->item(3, 3)->text(), QStringLiteral("weder Datum noch Betrag"));
    EXPECT_EQ(dlg.grid()->item(3, 4)->text(), QStringLiteral("Ende der Liste;;"));
    EXPECT_EQ(dlg.grid()->item(3, 4)->flags(), Qt::NoItemFlags);
    EXPECT_EQ(dlg.grid()->item(0, 4)->text(), QStringLiteral("Bäcker; Markt"));
    // a remark corrected in the grid stays when a kind is then given
    dlg.grid()->item(0, 4)->setText(QStringLiteral("Bäckerei Korn"));
    EXPECT_EQ(dlg.grid()->item(1, 1)->toolTip(), QStringLiteral("ungültiges Datumsformat"));
    // a kind for the first two rows; the third stays without one
    dlg.grid()->selectRow(0);
    dlg.grid()->selectionModel()->select(dlg.grid()->model()->index(1, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The kind goes to the selected rows 0 and 1, then the selection moves on to row 2, so a user
    // can work down the list.
    dlg.assignKind(food, "Lebensmittel", 0);
    EXPECT_EQ(dlg.grid()->item(0, 2)->text(), QStringLiteral("Lebensmittel"));
    EXPECT_EQ(dlg.grid()->item(0, 4)->text(), QStringLiteral("Bäckerei Korn"));
    EXPECT_TRUE(dlg.grid()->selectionModel()->isRowSelected(2, {})); // the next row
    // Of the three rows just the first is booked: the second has a kind but no valid date, the
    // third has no kind.
    dlg.book();
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("1 Beleg von 3 importiert...")));
    EXPECT_EQ(dlg.result(), QDialog::Accepted); // booked: the dialog closes
    // the payee chosen by hand is offered as a rule once; No keeps it from asking again
    EXPECT_EQ(prompter.count("Sollen diese von Hand zugeordneten Empfänger als Regeln "
                             "gespeichert werden?\n(Künftige Kontoauszüge erhalten dann die "
                             "Belegart automatisch.)\n\nBäcker; Markt → Lebensmittel"),
              1);
    EXPECT_TRUE(dlg.imported());
    // The voucher takes the corrected remark, while the rule offered above uses the payee as read
    // from the file.
    EXPECT_EQ(vouchers("REM='Bäckerei Korn' AND AMOUNT=12.5 AND INCOME=0"), 1);
    // booking again asks about the duplicate; No books nothing
    prompter.answers = {PromptAnswer::No};
    dlg.book();
    EXPECT_TRUE(prompter.texts().contains(
        "Ein gleicher Buchungsbetrag zu diesem Datum ist bereits vorhanden !!!\n"
        "(Lebensmittel, 02.05.2024, -12.50)\nDennoch importieren?"));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("0 Belege von 3 importiert..."));
    // "Erkennen" proposes the layout from the file (here without the note below)
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly | QIODevice::Truncate));
    csv.write("Buchungstag;Text;Betrag\n02.05.2024;Markt;-12,50\n03.05.2024;Lohn;2.000,00\n");
    csv.close();
    // Column 0 means not assigned. Clearing date and amount first makes sure that the values
    // checked below come from the detection.
    dlg.setColumn(0, 0);
    dlg.setColumn(1, 0);
    dlg.findChild<QPushButton*>("detect")->click();
    EXPECT_EQ(dlg.columnList()->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(dlg.columnList()->topLevelItem(1)->text(0), QStringLiteral("3"));
    // the settings are there for the next statement of this account
    CImportDlg again(*context, *db, giro, nullptr);
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.columnList()->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(again.skipSpin()->value(), 1);
}

// A row whose counterparty is another account of the household is offered
// as an account transfer; a kind declines it, the row's menu offers it again.
TEST_F(VoucherDialogsTest, AStatementRowToAnOwnAccountIsBookedAsTransfer) {
    masterData();
    // The own account is known by its IBAN in KTNR. Subfield ?31 of the statement carries the same
    // IBAN, and this match makes the row a transfer.
    const qint64 savings = db->appendRow("ACCOUNTS", {{"KTNR", "DE89370400440532013000"}});
    QFile sta(path("giro.sta"));
    ASSERT_TRUE(sta.open(QIODevice::WriteOnly));
    // 1/100 is the bank code and number of giro. The debit of 200,00 takes the opening 300,00 down
    // to the closing 100,00, so the statement is consistent in itself.
    sta.write(":20:X\n:25:1/100\n:60F:C240501EUR300,00\n"
              ":61:2405020502D200,00NTRFNONREF//U1\n:86:166?00UEBERWEISUNG?20Sparen"
              "?31DE89370400440532013000?32Ich\n:62F:C240502EUR100,00\n-\n");
    sta.close();
    CStatementImportDlg dlg(*context, *db, nullptr);
    ASSERT_TRUE(dlg.start(path("giro.sta")));
    ASSERT_EQ(dlg.grid()->rowCount(), 1);
    EXPECT_EQ(dlg.grid()->item(0, 2)->text(),
              QStringLiteral("Kontentransfer an DE89370400440532013000"));
    dlg.grid()->selectRow(0);
    dlg.assignKind(food, "Lebensmittel", 0);
    EXPECT_EQ(dlg.grid()->item(0, 2)->text(), QStringLiteral("Lebensmittel"));
    QAction* transfer = dlg.grid()->findChild<QAction*>(QStringLiteral("asTransfer"));
    ASSERT_NE(transfer, nullptr);
    transfer->trigger();
    EXPECT_EQ(dlg.grid()->item(0, 2)->text(),
              QStringLiteral("Kontentransfer an DE89370400440532013000"));
    dlg.book();
    // The debit on giro gives the pair its directions: INCOME 0 there and INCOME 1 on the savings
    // account.
    EXPECT_EQ(vouchers("KIND_ID=-1 AND ACCOUNT_ID=? AND INCOME=0", {giro}), 1);
    EXPECT_EQ(vouchers("KIND_ID=-2 AND ACCOUNT_ID=? AND INCOME=1", {savings}), 1);
    EXPECT_EQ(dlg.grid()->item(0, 4)->text().left(9), QStringLiteral("vorhanden"));
    EXPECT_TRUE(dlg.movementLabel()->text().contains(QStringLiteral("#1a7f1a")));
}

TEST_F(VoucherDialogsTest, ABankStatementShowsItsRowsStatesAndTheMovementsAfterBooking) {
    masterData();
    // an MT940 statement of account 100 at bank 1: a rent, a pending line
    // follows in a second message (MT942), and a day that does not exist
    QFile sta(path("auszug.sta"));
    ASSERT_TRUE(sta.open(QIODevice::WriteOnly));
    // 100,00 - 80,00 + 5,00 gives the closing 25,00. 240231 would be 31 February; the dialog shows
    // the last day of that month, 29 February 2024, with a hint. The second message has no opening
    // or closing balance, and its line counts as pending.
    sta.write(":20:STARTUMSE\n:25:1/100\n:60F:C240501EUR100,00\n"
              ":61:2405020502D80,00NMSCNONREF//R1\n:86:005?00DAUERAUFTRAG?20Miete Mai?32Vermieter\n"
              ":61:240231C5,00NMSCNONREF\n:86:166?00GUTSCHRIFT?20Zinsen\n"
              ":62F:C240502EUR25,00\n-\n"
              ":20:VORMERK\n:25:1/100\n:34F:EURD0,\n:61:240510D9,99NMSCNONREF\n-\n");
    sta.close();
    CStatementImportDlg dlg(*context, *db, nullptr);
    ASSERT_TRUE(dlg.start(path("auszug.sta")));
    // The list has one entry per message in the file: both name 1/100, so giro appears twice.
    EXPECT_EQ(dlg.statementImport().accounts, QList<qint64>({giro, giro}));
    ASSERT_EQ(dlg.grid()->rowCount(), 3);
    EXPECT_EQ(dlg.grid()->item(0, 5)->text(), QStringLiteral("Vermieter Miete Mai"));
    // the bank's amounts in German notation
    EXPECT_EQ(dlg.grid()->item(0, 3)->text(), QStringLiteral("\u221280,00"));
    EXPECT_EQ(dlg.grid()->item(1, 3)->text(), QStringLiteral("5,00"));
    EXPECT_EQ(dlg.grid()->item(0, 4)->text(), QStringLiteral("neu"));
    EXPECT_EQ(dlg.grid()->item(1, 1)->text(), QStringLiteral("29.02.2024"));
    EXPECT_TRUE(dlg.grid()->item(1, 1)->toolTip().contains(QStringLiteral("gibt es nicht")));
    EXPECT_EQ(dlg.grid()->item(2, 4)->text(), QStringLiteral("vorgemerkt"));
    // Without the flags for selecting and editing, the pending row can be read but not worked on;
    // a kind given to it further down must leave its cell empty.
    EXPECT_EQ(dlg.grid()->item(2, 4)->flags(), Qt::ItemIsEnabled);
    // the bank's direction stands: for the credit the kind window offers
    // income kinds only, and an expense kind is not taken
    dlg.grid()->selectRow(1);
    ASSERT_NE(dlg.kindWindow(), nullptr);
    // itemImage() is 1 for income kinds. The check works both ways: a visible expense kind fails
    // it as well as a hidden income kind.
    for (int i = 0; i < dlg.kindWindow()->list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = dlg.kindWindow()->list()->topLevelItem(i);
        EXPECT_EQ(item->isHidden(), CAdoList::itemImage(item) != 1) << i;
    }
    dlg.assignKind(food, "Lebensmittel", 0);
    EXPECT_TRUE(dlg.grid()->item(1, 2)->text().isEmpty());
    EXPECT_TRUE(dlg.statusLine()->text().contains("anderen Richtung"));
    // kinds row after row; the pending line takes none
    dlg.grid()->selectRow(0);
    dlg.assignKind(food, "Lebensmittel", 0);
    EXPECT_TRUE(dlg.grid()->selectionModel()->isRowSelected(1, {}));
    dlg.assignKind(pay, "Gehalt", 1);
    dlg.grid()->selectRow(2);
    dlg.assignKind(food, "Lebensmittel", 0);
    EXPECT_TRUE(dlg.grid()->item(2, 2)->text().isEmpty());
    dlg.book();
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("2 Belege von 3 importiert...")));
    EXPECT_EQ(vouchers(), 2);
    // a row that is there names the voucher that stands for it
    EXPECT_EQ(dlg.grid()->item(0, 4)->text(),
              QStringLiteral("vorhanden – Beleg vom 02.05.2024, Lebensmittel -80,00 €"));
    // the payees chosen by hand are offered as rules (declined here)
    ASSERT_TRUE(prompter.texts().last().startsWith(
        QStringLiteral("Sollen diese von Hand zugeordneten Empfänger als Regeln")));
    EXPECT_TRUE(prompter.texts().last().contains(QStringLiteral("Vermieter → Lebensmittel")));
    EXPECT_EQ(GetSqlCount(*db, "*", "IMPRULE", "1=1"), 0);
    // -80,00 + 5,00 = -75,00 on both sides; the pending 9,99 is in neither sum.
    EXPECT_TRUE(dlg.movementLabel()->text().contains(
        QStringLiteral("Umsätze laut Bank -75,00 € – im Programm -75,00 €")))
        << dlg.movementLabel()->text().toStdString();
    EXPECT_TRUE(dlg.movementLabel()->text().contains(QStringLiteral("#1a7f1a")));
    // booking again books nothing: every row is there
    dlg.book();
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("0 Belege von 3 importiert...")));
    EXPECT_EQ(vouchers(), 2);

    // a statement of an unknown account asks for one; a refused file opens nothing
    QFile other(path("fremd.sta"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(":20:X\n:25:DE02120300000000202051\n:61:2405020502D1,00NMSCNONREF\n-\n");
    other.close();
    // The first question offers to create the account. No leads on to the choice among existing
    // ones, so a handler for that dialog is needed as well.
    prompter.answers = {PromptAnswer::No}; // not made: one of the program's
    whenShown<CSelKtnrDlg>([&](CSelKtnrDlg* account) {
        ASSERT_TRUE(account->list()->selectId(cash));
        account->accept();
    });
    CStatementImportDlg unknown(*context, *db, nullptr);
    ASSERT_TRUE(unknown.start(path("fremd.sta")));
    EXPECT_EQ(unknown.statementImport().accounts, QList<qint64>({cash}));
    // remembered: the next statement of that IBAN goes there without a question
    const qsizetype asked = prompter.shown.size();
    // Neither an answer nor a handler is set for this start; the unchanged number of prompts shows
    // that the stored assignment was used.
    CStatementImportDlg again(*context, *db, nullptr);
    ASSERT_TRUE(again.start(path("fremd.sta")));
    EXPECT_EQ(again.statementImport().accounts, QList<qint64>({cash}));
    EXPECT_EQ(prompter.shown.size(), asked);
    // ACCIBAN holds the remembered IBAN. Emptying it makes the next start ask again, this time
    // with Yes.
    db->ExecSql("DELETE FROM ACCIBAN");
    prompter.answers = {PromptAnswer::Yes}; // made with the IBAN and its bank code
    CStatementImportDlg made(*context, *db, nullptr);
    ASSERT_TRUE(made.start(path("fremd.sta")));
    // A German IBAN has the bank code in places 5 to 12: DE02 12030000 0000202051 gives 12030000.
    EXPECT_EQ(GetSqlValue(*db, "BLZ", "ACCOUNTS", "KTNR='DE02120300000000202051'"),
              QVariant("12030000"));
    EXPECT_EQ(made.statementImport().accounts.first(),
              GetSqlValue(*db, "ID", "ACCOUNTS", "BLZ='12030000'").toLongLong());
    CStatementImportDlg refused(*context, *db, nullptr);
    EXPECT_FALSE(refused.start(path("haus.wbq")));
    EXPECT_TRUE(prompter.texts().last().contains(QStringLiteral("kein Kontoauszug")));
}

TEST_F(VoucherDialogsTest, AnotherDataFileIsOpenedWithItsPasswordAndTheMarkedRowsImported) {
    masterData();
    const QString source = dataFile(QStringLiteral("quelle.wbq"), QStringLiteral("Quelle1"));
    {
        // The inner block closes the source before the dialog opens it. Its kind differs from the
        // open file's in case only and its account does not exist there, so one is matched and the
        // other has to be created.
        auto src = Database::open(source, core->log(), clock);
        const qint64 account = src->appendRow("ACCOUNTS", {{"KTNR", "900"}, {"BLZ", "9"}});
        const qint64 kind = src->appendRow("KIND", {{"KNAME", "LEBENSMITTEL"}, {"INCOME", 0}});
        for (const auto& [day, amount] : {std::pair{3, 4.5}, std::pair{9, 20.0}})
            src->appendRow("VOUCHER", {{"KIND_ID", kind},
                                       {"ACCOUNT_ID", account},
                                       {"INCOME", 0},
                                       {"BUDAT", QDateTime(QDate(2024, 4, day), QTime())},
                                       {"AMOUNT", amount}});
    }
    CImpWBQDlg dlg(*context, *db, schema::CurrentVersion, nullptr);
    ASSERT_TRUE(dlg.start());
    QString typed = QStringLiteral("falsch");
    // The function captures typed by reference, so changing the variable later changes the
    // password given at the next opening.
    dlg.setPasswordQuestion([&](const QString& client, const QString& file) {
        EXPECT_EQ(client, QStringLiteral("Familie"));
        EXPECT_EQ(file, QStringLiteral("quelle.wbq"));
        return std::optional<QString>(typed);
    });
    EXPECT_FALSE(dlg.openSource(source));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Passwort ungültig !!!"));
    // After a wrong password nothing of the source is kept, so reading vouchers still asks for a
    // file.
    EXPECT_TRUE(dlg.sourcePath().isEmpty());
    EXPECT_FALSE(dlg.kindList()->isEnabled());
    dlg.readVouchers();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Bitte zuerst eine Datenbasis angeben !!!"));

    typed = QStringLiteral("Quelle1");
    ASSERT_TRUE(dlg.openSource(source));
    // The range is preset from the source's own vouchers, so reading without changes covers both.
    EXPECT_EQ(dlg.fromEdit()->date(), QDate(2024, 4, 3));
    EXPECT_EQ(dlg.toEdit()->date(), QDate(2024, 4, 9));
    dlg.readVouchers();
    ASSERT_EQ(dlg.grid()->rowCount(), 2);
    EXPECT_EQ(dlg.statusLine()->text(), QStringLiteral(" 2 Belege eingelesen"));
    EXPECT_EQ(dlg.grid()->item(0, 3)->text(), QStringLiteral("-20.00")); // newest first
    dlg.importMarked();
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Bitte zuerst mind. einen Beleg markieren !!!"));
    dlg.grid()->item(0, 0)->setCheckState(Qt::Checked);
    prompter.answers = {PromptAnswer::Yes};
    dlg.importMarked();
    EXPECT_EQ(dlg.statusLine()->text(), QStringLiteral(" 1 Beleg importiert, (0 Duplikate)"));
    EXPECT_TRUE(dlg.imported());
    // the kind differing only in case is the open file's; the account is made
    EXPECT_EQ(vouchers("KIND_ID=? AND AMOUNT=20", {food}), 1);
    EXPECT_EQ(GetSqlCount(*db, "*", "ACCOUNTS", "KTNR='900' AND REM LIKE 'importiert am %'"), 1);
    dlg.markAll();
    prompter.answers = {PromptAnswer::Yes};
    // Both rows are marked now: 20.00 was imported before and counts as the duplicate, 4.50 is
    // new.
    dlg.importMarked();
    EXPECT_EQ(dlg.statusLine()->text(), QStringLiteral(" 1 Beleg importiert, (1 Duplikate)"));
}

TEST_F(VoucherDialogsTest, RulesGiveKindsOnReadingAndHandChosenPayeesAreRemembered) {
    masterData();
    CImpRuleDlg rules(*context, *db, giro, nullptr);
    ASSERT_TRUE(rules.start());
    EXPECT_EQ(rules.accountList()->selectedId(), giro);
    rules.textEdit()->setText("edeka");
    rules.kindList()->SelectEntry(food);
    rules.accountList()->setCurrentIndex(0); // every account
    rules.addRule();
    ASSERT_EQ(rules.list()->topLevelItemCount(), 1);
    EXPECT_EQ(rules.list()->topLevelItem(0)->text(2), QStringLiteral("[alle Konten]"));
    // addRule() empties the text after storing, so a second call does not store the same rule
    // again but stops at the missing text.
    rules.addRule(); // the text field is empty again
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Bitte einen Suchtext angeben !!!"));

    QFile csv(path("auszug.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("02.05.2024;EDEKA Markt;Karte;-12,50\n03.05.2024;Firma;Lohn;2.000,00\n");
    csv.close();
    CImportDlg dlg(*context, *db, giro, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.fileEdit()->setText(path("auszug.csv"));
    dlg.setColumn(0, 1);
    dlg.setColumn(1, 4);
    dlg.setColumn(2, 2);
    dlg.setColumn(3, 3);
    dlg.readFile();
    // The rule's edeka matches EDEKA Markt: case does not count and a part of the text is enough.
    // The kind is set during reading, before any row is touched by hand.
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("2 Belege eingelesen...\n(1 Beleg durch Regeln zugeordnet)"));
    EXPECT_EQ(dlg.grid()->item(0, 2)->text(), QStringLiteral("Lebensmittel"));
    dlg.grid()->selectRow(1);
    dlg.assignKind(pay, "Gehalt", 1);
    prompter.answers = {PromptAnswer::Yes};
    dlg.book();
    // Just the payee assigned by hand is offered. EDEKA got its kind from a rule and does not
    // appear, so known payees are not asked about again.
    EXPECT_TRUE(prompter.texts().contains(
        "Sollen diese von Hand zugeordneten Empfänger als Regeln gespeichert werden?\n"
        "(Künftige Kontoauszüge erhalten dann die Belegart automatisch.)\n\nFirma → Gehalt"));
    EXPECT_EQ(GetSqlCount(*db, "*", "IMPRULE", "RTEXT='Firma' AND KIND_ID=?", {pay}), 1);
    EXPECT_EQ(vouchers("INCOME=1 AND AMOUNT=2000"), 1);
}
