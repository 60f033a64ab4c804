/*
 * Drives the program's dialogs and its help window as a user would and compares what they show,
 * store and ask. Dialogs are created directly on the fixture's context, or opened through the main
 * frame after start() where the whole program is needed. Messages land in the scripted prompter
 * and opened addresses in a list, so nothing waits for input. One test restarts the program to see
 * that settings last.
 */
#include "GuiTestEnvironment.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/InfoTexts.h"
#include "dialogs/LogonDlg.h"
#include "dialogs/OptionsDlg.h"
#include "extras/SudokuDlg.h"
#include "frame/CommandRegistry.h"
#include "frame/Commands.h"
#include "frame/CustomizeDlg.h"
#include "frame/MainFrame.h"
#include "frame/RibbonBar.h"
#include "help/HelpWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>

using namespace wbq;
using namespace wbq::gui;
using wbq::test::GuiTestEnvironment;

using DialogsTest = GuiTestEnvironment;

// The client's name decides what a logon looks like: without one the file is new, so the name can
// be entered and the password is repeated. With one the name is fixed, and the repetition returns
// just for a change of password.
TEST_F(DialogsTest, LogonDialogModes) {
    struct Case {
        CLogonDlg::Mode mode;
        QString client;
        QString title;
        QString caption;
        bool clientEnabled;
        bool repeatShown;
    };
    const Case cases[] = {
        {CLogonDlg::Logon, "", "neu.wbq", "Anmelden an neu.wbq", true, true},
        {CLogonDlg::Logon, "Anna", "haus.wbq", "Anmelden an haus.wbq", false, false},
        {CLogonDlg::Logon, "Anna", "", "Anmelden", false, false},
        {CLogonDlg::ChangePassword, "Anna", "haus.wbq", "Passwort ändern", false, true},
    };
    for (const Case& c : cases) {
        CLogonDlg dlg(*context, c.mode, c.client, c.title, nullptr);
        // Needed before the checks, as a child widget reports isVisible() only once its window is
        // shown.
        dlg.show();
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(dlg.windowTitle(), c.caption);
        EXPECT_EQ(dlg.clientEdit()->isEnabled(), c.clientEnabled);
        EXPECT_EQ(dlg.repeatEdit()->isVisible(), c.repeatShown);
        EXPECT_EQ(dlg.repeatEdit()->isEnabled(), c.repeatShown);
    }
}

TEST_F(DialogsTest, LogonDialogChecksItsFields) {
    CLogonDlg dlg(*context, CLogonDlg::Logon, "", "neu.wbq", nullptr);
    dlg.show();
    // The password stays empty, so accept() must warn and leave the dialog open. A result of 0
    // means it has not been accepted.
    dlg.clientEdit()->setText("Anna");
    dlg.accept();
    EXPECT_EQ(prompter.texts(), QStringList({"Bitte Mandant und Passwort angeben !!!"}));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Achtung"));
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Warning);
    EXPECT_EQ(dlg.result(), 0);

    // F1 opens the dialog's help page
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent() delivers the key at once, so the address is already noted on the next line.
    QApplication::sendEvent(&dlg, &f1);
    ASSERT_EQ(openedUrls.size(), 1);
    EXPECT_EQ(openedUrls[0], QUrl::fromLocalFile(path("bin/help/137.html")));
}

TEST_F(DialogsTest, OptionsAreCheckedAndStored) {
    // Loads the options the dialog starts from; without this its fields would not reflect the
    // settings.
    core->readOptions();
    COptionsDlg dlg(*context, nullptr);
    EXPECT_FALSE(dlg.box("Symbol")->isEnabled()); // no icon library
    EXPECT_TRUE(dlg.box("Symbol")->isChecked());  // its value stays
    EXPECT_TRUE(dlg.box("LogOn")->isChecked());
    EXPECT_EQ(dlg.currencyEdit()->text(), QStringLiteral("EUR"));

    // One field is made wrong at a time, so each message can be traced to its field. After a
    // refusal the same dialog is corrected and accepted again.
    dlg.currencyEdit()->clear();
    dlg.accept();
    EXPECT_EQ(prompter.texts(), QStringList({"Bitte ein Währungskürzel angeben !!!"}));
    EXPECT_EQ(dlg.result(), 0);

    dlg.currencyEdit()->setText("CHF");
    // the amount from which "ohne Beleg" lists an expense: read as amounts are
    EXPECT_EQ(dlg.receiptEdit()->text(), QStringLiteral("100,00"));
    dlg.receiptEdit()->setText("zehn");
    dlg.accept();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Betrag ungültig !!!"));
    EXPECT_EQ(dlg.result(), 0);
    // Read the German way: the dot groups thousands, the comma starts the decimals, and a single
    // decimal counts tens of cents. 1.250,5 becomes 1250,50, stored as 125050 cents.
    dlg.receiptEdit()->setText("1.250,5");
    dlg.box("Sik")->setChecked(true);
    dlg.box("Trace")->setChecked(true);
    dlg.startNodeList()->setCurrentIndex(3);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Tracing takes effect on accepting, without a restart. The values below are read back from
    // the settings, not from the dialog.
    EXPECT_TRUE(core->log().trace());
    const AppOptions stored = core->settings().read();
    EXPECT_TRUE(stored.sik);
    EXPECT_EQ(stored.startNav, 3);
    EXPECT_EQ(stored.currency, QStringLiteral("CHF"));
    EXPECT_EQ(stored.receiptCents, 125050);
}

TEST_F(DialogsTest, TheAboutBoxShowsTheVersionOfTheStatusBar) {
    agreeBeforehand();
    ASSERT_TRUE(start());
    CAboutDlg about(*context, nullptr);
    // The label holds the bare number while the status bar puts the word before it, hence the
    // prefix.
    EXPECT_EQ(QStringLiteral("Version ") + about.versionLabel()->text(),
              app->mainFrame()->versionPane()->text());
}

// The terms of use in one voice: the agreement's words in the about box, in
// the package's copyright file and in its AppStream data.
TEST_F(DialogsTest, TheTermsOfUseAreTheSameEverywhere) {
    agreeBeforehand();
    ASSERT_TRUE(start());
    CAboutDlg about(*context, nullptr);
    const QString shown = about.findChild<QLabel*>("terms")->text();
    // Brings differently wrapped texts to one form. Tags go first; then a line break with the
    // indenting blank and, for an empty paragraph line, its dot become a blank; simplified() joins
    // the rest. "a", " b", " .", " c" on four lines end as "a b c".
    const auto plain = [](QString text) {
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        text.replace(QRegularExpression(QStringLiteral("\\n \\.?")), QStringLiteral(" "));
        return text.simplified();
    };
    const QString copyright = plain(
        QString::fromUtf8(readBytes(QStringLiteral(WBQ_SOURCE_DIR "/packaging/debian/copyright"))));
    const QString metainfo = plain(QString::fromUtf8(
        readBytes(QStringLiteral(WBQ_SOURCE_DIR "/packaging/de.trevisto.wbq.metainfo.xml"))));
    for (const char* term : {texts::Property, texts::Disclaimer}) {
        // The terms are UTF-8 literals, decoded like the files so that umlauts compare equal.
        const QString words = QString::fromUtf8(term);
        EXPECT_TRUE(shown.contains(words)) << term;
        EXPECT_TRUE(copyright.contains(words)) << term;
        EXPECT_TRUE(metainfo.contains(words)) << term;
    }
    // no address that leads nowhere
    EXPECT_FALSE(metainfo.contains("https://")) << metainfo.toStdString();
}

TEST_F(DialogsTest, CustomisingTheQuickAccessToolbarAndKeysIsKept) {
    agreeBeforehand();
    ASSERT_TRUE(start());
    // Registered before the action is triggered, because the code has to be waiting when the
    // dialog appears. It fills in both pages and accepts.
    whenShown<CCustomizeDlg>([](CCustomizeDlg* dlg) {
        QListWidget* list = dlg->quickAccessList();
        for (int i = 0; i < list->count(); ++i) {
            const int id = list->item(i)->data(Qt::UserRole).toInt();
            // Sets every entry, not just the two wanted ones, so the expected list does not depend
            // on which commands are checked by default.
            list->item(i)->setCheckState(id == ID_OPTIONS || id == ID_FILE_OPEN ? Qt::Checked
                                                                                : Qt::Unchecked);
        }
        QTableWidget* keys = dlg->keyTable();
        // Column 0 carries the command's id and column 1 the editor for its keys. The row is
        // searched by id, since its position may change.
        for (int row = 0; row < keys->rowCount(); ++row)
            if (keys->item(row, 0)->data(Qt::UserRole).toInt() == ID_OPTIONS)
                static_cast<QKeySequenceEdit*>(keys->cellWidget(row, 1))
                    ->setKeySequence(QKeySequence("Ctrl+Shift+O"));
        dlg->accept();
    });
    app->mainFrame()->commands().action(ID_CUSTOMIZE)->trigger();
    EXPECT_EQ(app->mainFrame()->ribbon()->quickAccessIds(), QList<int>({ID_FILE_OPEN, ID_OPTIONS}));
    app->mainFrame()->close();
    // Destroys the running program, so that what the second start shows can only come from stored
    // settings.
    app.reset();

    ASSERT_TRUE(start());
    EXPECT_EQ(app->mainFrame()->ribbon()->quickAccessIds(), QList<int>({ID_FILE_OPEN, ID_OPTIONS}));
    EXPECT_EQ(app->mainFrame()->commands().action(ID_OPTIONS)->shortcut(),
              QKeySequence("Ctrl+Shift+O"));
}

TEST_F(DialogsTest, HelpPagesAreShownInTheProgramsOwnWindow) {
    // every dialog and pane has its own German page beside the program
    for (int id : {100, 137, 142,  144,  148,  152,  153,  154,  156,  158,   161,  163, 177,
                   179, 181, 183,  189,  192,  195,  196,  204,  208,  209,   212,  219, 220,
                   223, 230, 4000, 4001, 4002, 4003, 4004, 4005, 4006, 35000, 35001})
        EXPECT_TRUE(context->helpUrl(id).toLocalFile().endsWith(QStringLiteral("/%1.html").arg(id)))
            << id;

    gui::CHelpWindow help;
    // The first page leaves nothing to go back to. The index then adds a second entry, and going
    // back keeps it reachable through the forward button.
    help.showPage(context->helpUrl(152));
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.browser()->documentTitle(), QStringLiteral("Buchungsbeleg"));
    EXPECT_FALSE(help.backButton()->isEnabled());
    help.indexButton()->click();
    EXPECT_EQ(help.browser()->documentTitle(), QStringLiteral("WBQ – Hilfe"));
    EXPECT_TRUE(help.browser()->toPlainText().contains("Kontentransfer"));
    ASSERT_TRUE(help.backButton()->isEnabled());
    help.backButton()->click();
    EXPECT_EQ(help.browser()->documentTitle(), QStringLiteral("Buchungsbeleg"));
    EXPECT_TRUE(help.forwardButton()->isEnabled());
    EXPECT_TRUE(help.windowTitle().startsWith("Buchungsbeleg"));
}

// Uses no fixture and relies on the translators of the running test program. Without a translation
// Qt returns the source text, so "Cancel" or "Ctrl+N" in the result means the German files were
// not loaded.
TEST(GermanTextsTest, QtsOwnTextsAreGerman) {
    // the translations are installed by the scripts (qt6-translations-l10n)
    EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+N")).toString(QKeySequence::NativeText),
              QStringLiteral("Strg+N"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

TEST_F(DialogsTest, SudokuNewTestAndSolve) {
    gui::CSudokuDlg dlg(*context, nullptr);
    const QString puzzle = dlg.puzzle();
    // The puzzle is a text of 81 characters, row for field, with a dot for a blank.
    ASSERT_EQ(puzzle.size(), 81);
    int blank = -1;
    for (int k = 0; k < 81; ++k) {
        // Names count from 1 with two digits: k = 0 is FLD01, k = 80 is FLD81.
        EXPECT_EQ(dlg.field(k)->objectName(),
                  QStringLiteral("FLD%1").arg(k + 1, 2, 10, QLatin1Char('0')));
        const bool given = puzzle[k] != QLatin1Char('.');
        EXPECT_EQ(dlg.field(k)->isReadOnly(), given);
        EXPECT_EQ(dlg.field(k)->property("class").toString(), given ? "input_ro" : "");
        // Remembers the first blank; the steps below need a field that can be written to.
        if (!given && blank < 0)
            blank = k;
    }
    ASSERT_GE(blank, 0);
    // blanks only: no error
    dlg.test();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Keine Fehler gefunden..."));
    // a letter is a wrong number, marked red
    dlg.field(blank)->setText("x");
    dlg.test();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Falsche Nummer gefunden !!!"));
    EXPECT_EQ(dlg.field(blank)->property("class").toString(), QStringLiteral("input_err"));
    // after "Lösen" the test congratulates and starts a new puzzle
    dlg.solve();
    // The solution has one character per field, at the same index as the puzzle.
    EXPECT_EQ(dlg.field(blank)->text(), QString(dlg.solution()[blank]));
    dlg.test();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Gratulation, Sudoku gelöst..."));
    // Asks for the puzzle again, as the copy from the start is outdated. The same field may be
    // given in the new one, so either class can be right, but the error mark must be gone.
    EXPECT_EQ(dlg.field(blank)->property("class").toString(),
              dlg.puzzle()[blank] == QLatin1Char('.') ? "" : "input_ro");
}
