/*
 * Drives the master data and budget dialogs from code against a data file made for the running
 * test. Buttons are pressed by calling the dialog's slots, and the outcome is read back from the
 * list rows, the prompter's recorded texts and SQL queries. The steps of a test build on one
 * another: a refused save leaves the dialog editing, so the next lines fill in what was missing
 * and save again. Answers to questions are queued before the call that asks them. For a nested
 * modal dialog, whenShown is armed before the call that opens it, since that call does not return
 * until the nested dialog has closed.
 */
#include "GuiTestEnvironment.h"
#include "app/IconLibrary.h"
#include "budget/BudgetDlg.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "dialogs/DateEdit.h"
#include "masterdata/AccountDlg.h"
#include "masterdata/IconsDlg.h"
#include "masterdata/Kind2GrpDlg.h"
#include "masterdata/KindDlg.h"
#include "masterdata/KindGrpDlg.h"
#include "masterdata/MoveKindDlg.h"
#include "masterdata/StdKindDlg.h"
#include "vouchers/AdoCombo.h"
#include "vouchers/AdoList.h"
#include "vouchers/SelKtnrDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace wbq;
using namespace wbq::gui;
using wbq::test::GuiTestEnvironment;

// GoogleTest constructs a new fixture object for each test, so rows appended by one test are not
// there in the next.
class MasterDataDialogsTest : public GuiTestEnvironment {
protected:
    // Runs after the base constructor and before the test body. It dereferences core, which must
    // therefore exist by then; the program itself is not started here.
    void SetUp() override {
        const QString file = path("haus.wbq");
        CreateDataFile(file, core->log(), clock);
        // The file has to be created before it can be opened. Both calls get the fixed clock of 15
        // May 2024, so results that depend on the date do not vary with the day of the run.
        db = Database::open(file, core->log(), clock);
    }
    // Texts of one column from the top-level rows in display order, so comparing the result checks
    // the sorting as well as the content.
    QStringList rows(const CAdoList* list, int column = 0) const {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }
    // Replaces the selection by the rows whose first column equals the text exactly as displayed.
    // A text that matches nothing leaves the list without a selection and reports no failure, so a
    // mistyped name shows up only in the checks that follow.
    void select(CAdoList* list, const QString& text) {
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == text)
                list->topLevelItem(i)->setSelected(true);
    }
    // As a member of the derived class it is destroyed before the base's members, so the
    // directory, the log and the clock it was opened with outlive it.
    std::unique_ptr<Database> db;
};

// Takes one account through create, edit, refused delete and delete, with an IBAN account in
// between.
TEST_F(MasterDataDialogsTest, AccountsBrowseAndEdit) {
    CAccountDlg dlg(*context, *db, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.show();
    EXPECT_EQ(dlg.list()->headerItem()->text(0), QStringLiteral("KontoNr"));
    // Without a selection there is nothing to edit, and the fields stay locked until onNew or
    // onEdit begins an edit.
    EXPECT_FALSE(dlg.button("edit")->isEnabled());
    EXPECT_FALSE(dlg.numberEdit()->isEnabled());

    dlg.onNew();
    EXPECT_TRUE(dlg.isEditing());
    EXPECT_FALSE(dlg.button("close")->isEnabled());
    dlg.reject(); // Escape while editing does not close
    EXPECT_TRUE(dlg.isVisible());
    // The empty number is refused and editing goes on, which is why the fields can be filled below
    // without a second onNew.
    dlg.onSave();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Bitte zuerst eine Kontonummer angeben !!!"));
    dlg.numberEdit()->setText("12345");
    dlg.bankCodeEdit()->setText("37040044");
    dlg.remarkEdit()->setPlainText("Girokonto");
    dlg.onSave();
    EXPECT_FALSE(dlg.isEditing());
    EXPECT_TRUE(dlg.changed());
    EXPECT_EQ(rows(dlg.list()), QStringList({"12345"}));
    EXPECT_TRUE(dlg.numberEdit()->text().isEmpty());

    // an IBAN is taken, checked, stored without blanks and shown in groups of four
    dlg.onNew();
    // The check digits 89 belong to the number ending in 00. Ending it in 01 adds 1,000,000 to the
    // rearranged number, which is 27 modulo 97, so the remainder becomes 28 instead of the
    // required 1.
    dlg.numberEdit()->setText("de89 3704 0044 0532 0130 01");
    dlg.bankCodeEdit()->setText("cobadeffxxx");
    dlg.onSave();
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("IBAN ungültig: die Prüfziffern stimmen nicht !!!"));
    dlg.numberEdit()->setText("de89 3704 0044 0532 0130 00");
    dlg.onSave();
    EXPECT_FALSE(dlg.isEditing());
    EXPECT_EQ(rows(dlg.list()), QStringList({"12345", "DE89 3704 0044 0532 0130 00"}));
    // The condition uses the stored form, 22 characters in capitals without blanks, while the list
    // shows the grouped form. The bank code typed in small letters must come back in capitals too.
    EXPECT_EQ(GetSqlValue(*db, "BLZ", "ACCOUNTS", "KTNR='DE89370400440532013000'"),
              QVariant("COBADEFFXXX"));
    // The row is deleted behind the dialog's back, so the dialog is started again to refresh its
    // list. The final counts of 0 need 12345 to be the one account left.
    db->execute("DELETE FROM ACCOUNTS WHERE BLZ='COBADEFFXXX'");
    ASSERT_TRUE(dlg.start());

    select(dlg.list(), "12345");
    dlg.onEdit();
    EXPECT_EQ(dlg.bankCodeEdit()->text(), QStringLiteral("37040044"));
    EXPECT_EQ(dlg.remarkEdit()->toPlainText(), QStringLiteral("Girokonto"));
    // 300 characters go in and 250 remain: the field itself cuts the text, before any save.
    dlg.remarkEdit()->setPlainText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(dlg.remarkEdit()->toPlainText().size(), 250);
    // an opening balance needs its day; an overdrawn one is typed back as shown
    dlg.openingEdit()->setText("-1.234,56");
    dlg.onSave();
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Bitte den Tag des Anfangsbestands angeben !!!"));
    // focusWidget() names the child that holds the focus within this dialog, so the check does not
    // depend on the window being active on the desktop.
    EXPECT_EQ(dlg.focusWidget(), dlg.openingDayEdit());
    dlg.openingDayEdit()->setText("1.5.24");
    dlg.limitEdit()->setText("500");
    dlg.onSave(); // its own number
    EXPECT_FALSE(dlg.isEditing());
    // Editing the row again shows the normalised forms: 1.5.24 has become 01.05.2024 and 500 has
    // become 500,00.
    select(dlg.list(), "12345");
    dlg.onEdit();
    EXPECT_EQ(dlg.openingEdit()->text(), QStringLiteral("-1.234,56"));
    EXPECT_EQ(dlg.openingDayEdit()->text(), QStringLiteral("01.05.2024"));
    EXPECT_EQ(dlg.limitEdit()->text(), QStringLiteral("500,00"));
    dlg.onSave();
    EXPECT_FALSE(dlg.isEditing());

    // A voucher that refers to the account is enough to block its deletion. The refusal is the
    // last text recorded, so no question follows it.
    const qint64 id = dlg.lastSavedId();
    db->appendRow("VOUCHER", {{"ACCOUNT_ID", id}});
    select(dlg.list(), "12345");
    dlg.onDelete();
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Konto wird bereits verwendet und kann nicht gelöscht werden !!!"));
    db->execute("DELETE FROM VOUCHER");
    // With the voucher gone the same selection is deleted after one Yes.
    prompter.answers = {PromptAnswer::Yes};
    dlg.onDelete();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Markiertes Element wirklich löschen?"));
    EXPECT_EQ(dlg.list()->topLevelItemCount(), 0);
    EXPECT_EQ(CountAccounts(*db), 0);
}

// Covers a kind's required fields, its unique name, its symbol and its tax line.
TEST_F(MasterDataDialogsTest, KindsWithSymbols) {
    {
        // The block ends this dialog's life before the account is added, so the dialog below
        // starts afresh with the precondition met.
        CKindDlg dlg(*context, *db, nullptr);
        EXPECT_FALSE(dlg.start());
        EXPECT_EQ(prompter.texts().last(),
                  QStringLiteral("Bitte zuerst mind. ein Konto anlegen !!!"));
    }
    db->appendRow("ACCOUNTS", {{"KTNR", "1"}, {"BLZ", "2"}});
    // The context stores just the address of this local object. It is declared before the dialog
    // so that it is destroyed after it.
    IconLibrary icons(prompter, core->log());
    icons.load(QStringLiteral(WBQ_BIN_DIR "/"));
    context->icons = &icons;

    CKindDlg dlg(*context, *db, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.show();
    EXPECT_TRUE(rows(dlg.list()).isEmpty()); // the internal kinds are not listed
    dlg.onNew();
    dlg.nameEdit()->setText("Bäcker");
    // A name alone is not enough: neither direction is preselected for a new kind.
    dlg.onSave();
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Bitte zuerst Eingaben/Ausgaben angeben !!!"));
    dlg.expenseButton()->setChecked(true);
    // Armed first because chooseSymbol() waits for the picker; the timer then fires inside the
    // picker's own event loop and closes it.
    whenShown<CIconsDlg>([](CIconsDlg* picker) {
        EXPECT_EQ(picker->list()->count(), 302);
        picker->list()->setCurrentRow(5); // symbol 1005
        picker->accept();
    });
    dlg.chooseSymbol();
    EXPECT_EQ(dlg.symbol(), 1005);
    // The label is found by its object name, which the dialog must keep for this lookup to work.
    EXPECT_FALSE(dlg.findChild<QLabel*>("symbolPicture")->pixmap().isNull());
    dlg.onSave();
    ASSERT_FALSE(dlg.isEditing());
    EXPECT_EQ(GetSqlValue(*db, "SYMBL", "KIND", "KNAME='Bäcker'"), QVariant(1005));

    dlg.onNew();
    // Differs from the stored name in case, umlaut included, and in direction, yet counts as a
    // duplicate: names are unique across income and expense.
    dlg.nameEdit()->setText("BÄCKER");
    dlg.incomeButton()->setChecked(true);
    dlg.onSave();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Belegart bereits vorhanden !!!"));
    // The refused save left the dialog in editing, so it is cancelled before another row is
    // selected.
    dlg.onCancel();

    // edit: the symbol is read back; "Symbol entfernen" stores 0
    select(dlg.list(), "Bäcker");
    dlg.onEdit();
    EXPECT_EQ(dlg.symbol(), 1005);
    EXPECT_TRUE(dlg.expenseButton()->isChecked());
    // The handler calls no accept(), so removeSymbol() has to close the picker itself for
    // chooseSymbol() to return.
    whenShown<CIconsDlg>([](CIconsDlg* picker) { picker->removeSymbol(); });
    dlg.chooseSymbol();
    // its line of the tax return, read back on the next edit
    EXPECT_EQ(dlg.taxBox()->currentText(), "(keine)");
    // Entries are found by their stored code, not by the text shown. A code that is missing gives
    // index -1, which empties the box and fails the next check.
    dlg.taxBox()->setCurrentIndex(dlg.taxBox()->findData(QStringLiteral("35a-3")));
    EXPECT_TRUE(dlg.taxBox()->currentText().startsWith("35a-3 – Steuerermäßigungen"));
    dlg.onSave();
    EXPECT_EQ(GetSqlValue(*db, "SYMBL", "KIND", "KNAME='Bäcker'"), QVariant(0));
    EXPECT_EQ(GetSqlValue(*db, "TAXLINE", "KIND", "KNAME='Bäcker'"), QVariant("35a-3"));
    select(dlg.list(), "Bäcker");
    dlg.onEdit();
    EXPECT_EQ(dlg.taxBox()->currentData().toString(), "35a-3");
    // Going back to the first entry leaves no value in TAXLINE, whereas a removed symbol is stored
    // as 0.
    dlg.taxBox()->setCurrentIndex(0);
    dlg.onSave();
    EXPECT_TRUE(GetSqlValue(*db, "TAXLINE", "KIND", "KNAME='Bäcker'").isNull());

    // without the library "Symbol wählen..." does nothing
    context->icons = nullptr;
    // The symbol is passed by reference; a call that returns false must leave it at 1010.
    int symbol = 1010;
    EXPECT_FALSE(SelectSymbol(*context, symbol, nullptr));
    EXPECT_EQ(symbol, 1010);
}

TEST_F(MasterDataDialogsTest, GroupsAndTheirKinds) {
    // Inserted out of alphabetical order on purpose of the check below, which expects Miete,
    // Tanken, Versicherung.
    for (const char* name : {"Tanken", "Versicherung", "Miete"})
        db->appendRow("KIND", {{"KNAME", QString::fromUtf8(name)}, {"INCOME", 0}});
    {
        CKind2GrpDlg none(*context, *db, nullptr);
        EXPECT_FALSE(none.start());
        EXPECT_EQ(prompter.texts().last(),
                  QStringLiteral("Bitte zuerst mind. eine Gruppe anlegen !!!"));
    }
    CKindGrpDlg groups(*context, *db, nullptr);
    ASSERT_TRUE(groups.start());
    groups.onNew();
    groups.nameEdit()->setText("Auto");
    groups.onSave();
    EXPECT_EQ(rows(groups.list()), QStringList({"Auto"}));

    whenShown<CKind2GrpDlg>([this](CKind2GrpDlg* dlg) {
        dlg->groupList()->SelectEntry(dlg->groupList()->itemData(0).toLongLong());
        EXPECT_EQ(rows(dlg->availableList()), QStringList({"Miete", "Tanken", "Versicherung"}));
        // Rows 1 and 2 of the sorted list are Tanken and Versicherung. Taking Tanken back
        // afterwards leaves one assignment, the single GRP2KIND row counted after the dialog
        // closes.
        dlg->availableList()->topLevelItem(1)->setSelected(true);
        dlg->availableList()->topLevelItem(2)->setSelected(true);
        dlg->assignSelected();
        EXPECT_EQ(rows(dlg->assignedList()), QStringList({"Tanken", "Versicherung"}));
        EXPECT_EQ(rows(dlg->availableList()), QStringList({"Miete"}));
        dlg->assignedList()->topLevelItem(0)->setSelected(true);
        dlg->unassignSelected();
        EXPECT_EQ(rows(dlg->assignedList()), QStringList({"Versicherung"}));
        // Closing by reject() does not undo the assignments, so they are stored as they are made.
        dlg->reject();
    });
    groups.openAssignment();
    EXPECT_TRUE(groups.changed());
    EXPECT_EQ(GetSqlCount(*db, "*", "GRP2KIND", {}), 1);

    prompter.answers = {PromptAnswer::Yes};
    select(groups.list(), "Auto");
    // Deleting the group takes its links along but leaves the three kinds in place.
    groups.onDelete();
    EXPECT_EQ(GetSqlCount(*db, "*", "GRP2KIND", {}), 0);
    EXPECT_EQ(GetSqlCount(*db, "*", "KIND", "ID>0"), 3);
}

TEST_F(MasterDataDialogsTest, StandardKindsAreTakenOver) {
    CStdKindDlg dlg(*context, *db, nullptr);
    ASSERT_TRUE(dlg.start());
    EXPECT_EQ(dlg.list()->headerItem()->text(0), QStringLiteral("Belegart"));
    // a name typed with its blank finds the row and ticks nothing; a blank
    // on its own then ticks it
    dlg.show();
    dlg.list()->setFocus();
    QTest::keyClicks(dlg.list(), "Haus Strom");
    ASSERT_NE(dlg.list()->currentItem(), nullptr);
    EXPECT_EQ(dlg.list()->currentItem()->text(0), QStringLiteral("Haus Strom"));
    for (int i = 0; i < dlg.list()->topLevelItemCount(); ++i)
        EXPECT_EQ(dlg.list()->topLevelItem(i)->checkState(0), Qt::Unchecked) << i;
    // Keys typed within the keyboard input interval are joined into one search text. Waiting 100
    // ms longer ends that search, so the next blank is a key of its own.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClick(dlg.list(), Qt::Key_Space);
    EXPECT_EQ(dlg.list()->currentItem()->checkState(0), Qt::Checked);
    // Unticked again so that accept() finds nothing marked and has to refuse.
    dlg.list()->currentItem()->setCheckState(0, Qt::Unchecked);
    dlg.accept();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Bitte mind. einen Eintrag markieren !!!"));
    dlg.setAllChecked(true);
    dlg.accept();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("54 Belegarten erstellt..."));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Of the 54 kinds taken over, three are income.
    EXPECT_EQ(GetSqlCount(*db, "*", "KIND", "ID>0 AND INCOME=1"), 3);
}

// Moves one voucher from Alt to Neu and deletes the emptied kind in the same step.
TEST_F(MasterDataDialogsTest, MovingVouchersByKind) {
    const qint64 acc = db->appendRow("ACCOUNTS", {{"KTNR", "1"}, {"BLZ", "2"}});
    const qint64 from = db->appendRow("KIND", {{"KNAME", "Alt"}, {"INCOME", 0}});
    const qint64 to = db->appendRow("KIND", {{"KNAME", "Neu"}, {"INCOME", 0}});
    db->appendRow("KIND", {{"KNAME", "Lohn"}, {"INCOME", 1}});
    db->appendRow("VOUCHER", {{"KIND_ID", from}, {"ACCOUNT_ID", acc}});
    CMoveKindDlg dlg(*context, *db, nullptr);
    ASSERT_TRUE(dlg.start());
    // Alt and Neu are offered; Lohn is income and is left out.
    EXPECT_EQ(dlg.fromKind()->count(), 2); // expense kinds only
    EXPECT_FALSE(dlg.fromAccount()->isEnabled());
    dlg.move();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Bitte von / zu angeben !!!"));
    dlg.fromKind()->SelectEntry(from);
    dlg.toKind()->SelectEntry(to);
    // The source kind is to be removed after the move, which the last query confirms by its ID.
    dlg.deleteKind()->setChecked(true);
    prompter.answers = {PromptAnswer::Yes};
    dlg.move();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("1 Beleg(e) verschoben !!!"));
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Informationen"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(GetSqlCount(*db, "*", "KIND", "ID=?", {from}), 0);
}

TEST_F(MasterDataDialogsTest, TheAccountPickerNeedsAChoice) {
    CSelKtnrDlg empty(*context, *db, nullptr);
    // Unlike the kind and group dialogs, start() succeeds here without an account: the message
    // appears and the list stays empty.
    EXPECT_TRUE(empty.start());
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Bitte zuerst mind. ein Konto anlegen !!!"));
    EXPECT_EQ(empty.list()->topLevelItemCount(), 0);

    const qint64 acc = db->appendRow("ACCOUNTS", {{"KTNR", "7"}, {"BLZ", QVariant()}});
    CSelKtnrDlg dlg(*context, *db, nullptr);
    ASSERT_TRUE(dlg.start());
    EXPECT_EQ(dlg.list()->topLevelItem(0)->text(1), QString()); // NULL shows empty
    // the first row is chosen, so that Return takes it; none chosen is refused
    dlg.list()->topLevelItem(0)->setSelected(false);
    dlg.accept();
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Bitte zuerst eine Kontonummer markieren !!!"));
    // A refused accept() leaves the ID at -1, so a caller can tell that nothing was chosen.
    EXPECT_EQ(dlg.accountId(), -1);
    dlg.list()->topLevelItem(0)->setSelected(true);
    dlg.accept();
    EXPECT_EQ(dlg.accountId(), acc);
}

TEST_F(MasterDataDialogsTest, TheComboFillRules) {
    db->appendRow("GRP", {{"ID", 0}, {"GNAME", "Null"}});
    // This row is expected to get ID 1, which the Fill with 1 below selects.
    db->appendRow("GRP", {{"GNAME", "Eins"}});
    CAdoCombo combo(*context, nullptr);
    // A query without rows still counts as success; false is kept for a statement that fails, such
    // as the one on the unknown table below.
    ASSERT_TRUE(combo.Fill(*db, {"SELECT ID, GNAME FROM GRP WHERE ID>99", {}}, -1));
    EXPECT_EQ(combo.count(), 0);
    ASSERT_TRUE(combo.Fill(*db, {"SELECT ID, GNAME FROM GRP ORDER BY ID", {}}, 0));
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), -1); // 0 selects nothing
    ASSERT_TRUE(combo.Fill(*db, {"SELECT ID, GNAME FROM GRP ORDER BY ID", {}}, 1));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Eins"));
    // An ID that is not in the list is reported by false.
    EXPECT_FALSE(combo.SelectEntry(42));
    EXPECT_FALSE(combo.Fill(*db, {"SELECT ID, GNAME FROM FEHLT", {}}, -1));
    EXPECT_TRUE(prompter.shown.last().text.startsWith(QStringLiteral("Modul: AdoCombo")));
}

TEST_F(MasterDataDialogsTest, BudgetsNeedAGroupAndCopyAYearOnOnce) {
    {
        CBudgetDlg none(*context, *db, nullptr);
        EXPECT_FALSE(none.startBudgets());
        EXPECT_EQ(prompter.texts().last(),
                  QStringLiteral("Bitte zuerst mind. eine Gruppe anlegen !!!"));
    }
    const qint64 essen = db->appendRow("GRP", {{"GNAME", "Essen"}});
    CBudgetDlg dlg(*context, *db, nullptr);
    ASSERT_TRUE(dlg.startBudgets());
    QPushButton* copy = dlg.button("copy");
    ASSERT_TRUE(copy);
    // Copying needs a selected budget; selecting the row below enables the button.
    EXPECT_FALSE(copy->isEnabled());
    dlg.onNew();
    // the fields start with this year (the clock stands in 2024)
    EXPECT_EQ(dlg.fromEdit()->date(), QDate(2024, 1, 1));
    EXPECT_EQ(dlg.toEdit()->date(), QDate(2024, 12, 31));
    dlg.codeEdit()->setText("ESSEN1"); // six characters cannot be typed
    EXPECT_EQ(dlg.codeEdit()->text(), QStringLiteral("ESSEN"));
    dlg.amountEdit()->setText("1.200,50");
    dlg.onSave();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Bitte zuerst eine Gruppe auswählen !!!"));
    // The refused save kept the other entries, so choosing the group is enough for the second
    // attempt.
    dlg.groupList()->SelectEntry(essen);
    dlg.onSave();
    EXPECT_FALSE(dlg.isEditing());
    // The amount typed as 1.200,50 is listed without the thousands point.
    EXPECT_EQ(rows(dlg.list(), 4), QStringList({"1200,50"}));
    select(dlg.list(), "ESSEN");
    EXPECT_TRUE(copy->isEnabled());
    dlg.onCopy();
    // Column 2 holds the start of the period: the copy of 01.01.2024 begins on 01.01.2025.
    EXPECT_EQ(rows(dlg.list(), 2), QStringList({"01.01.2024", "01.01.2025"}));
    select(dlg.list(), "ESSEN");
    dlg.onCopy(); // the first row again: its copy exists
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Zeitraum des Budget bereits vorhanden !!!"));
    EXPECT_TRUE(dlg.changed());
}
