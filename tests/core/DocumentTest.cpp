/*
 * Takes CWBQDoc through the life of a data file: creation, logon, password change, deletion of
 * vouchers and closing with its backup copy. The user is scripted. Logon answers are queued in
 * hooks and button answers in prompter, and both also record what was asked; with no logon answer
 * queued the dialog counts as cancelled. What was stored is then read back through a separate
 * connection. As a data file admits one opener at a time, the document has to be closed or reset
 * before that.
 */
#include "TestEnvironment.h"
#include "data/Conversions.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "data/SqlValues.h"

#include <QDir>
#include <QFile>
#include <sodium.h>

using namespace wbq;
using wbq::test::TestEnvironment;

class DocumentTest : public TestEnvironment {
protected:
    // Opens its own connection for the one query, so no document may have the file open. A missing
    // entry and an empty one both come back as an empty string.
    QString idValue(const QString& file, const char* id) {
        auto db = connect(file);
        return VariantToString(
            GetSqlValue(*db, "IDVAL", "IDVALUES", "ID=?", {QString::fromLatin1(id)}));
    }
    // Queues the password, then opens the file in a new document. The assignment destroys the
    // document of an earlier call before the opening starts, so its hold on the file is gone by
    // then.
    bool open(const QString& file, const QString& password) {
        hooks.willLogOn({}, password);
        doc = document();
        return doc->OpenDataFile(file);
    }
    std::unique_ptr<CWBQDoc> doc;
};

TEST_F(DocumentTest, FirstLogonStoresClientAndAHashOfThePassword) {
    // With tracing on the log receives SQL statements too, so the search for the password further
    // down covers them.
    app->log().setTrace(true);
    // The apostrophes would break any statement put together from text.
    hooks.willLogOn("O'Brien & Söhne", "it's s€cret");
    hooks.startTipAnswer = true;
    const QString file = path("neu.wbq");
    auto d = document();
    ASSERT_TRUE(d->OnNewDocument(file)) << prompter.texts().join('|').toStdString();
    // On the first logon the typed client name and password are stored, not compared with
    // anything.
    EXPECT_TRUE(prompter.shown.isEmpty()); // a new file is current: no upgrade message
    ASSERT_EQ(hooks.logonRequests.size(), 1);
    EXPECT_EQ(hooks.logonRequests[0].mode, LogonRequest::Logon);
    EXPECT_EQ(hooks.logonRequests[0].clientName, QString());
    EXPECT_EQ(hooks.logonRequests[0].fileTitle, QStringLiteral("neu.wbq"));
    EXPECT_EQ(hooks.startTipsShown, 1);
    EXPECT_EQ(hooks.standardKindsShown, 1);
    EXPECT_EQ(hooks.standingOrdersShown, 1);
    // Declining the start hint must change the running options and also reach the saved settings.
    EXPECT_TRUE(app->options().noStartTip);
    EXPECT_TRUE(app->settings().read().noStartTip);
    EXPECT_EQ(d->clientName(), QStringLiteral("O'Brien & Söhne"));
    // Releases the file for idValue below.
    d->OnCloseDocument(std::nullopt);

    EXPECT_EQ(idValue(file, "MANDT"), QStringLiteral("O'Brien & Söhne"));
    const QString stored = idValue(file, "PASSWORD");
    EXPECT_TRUE(IsPasswordHash(stored));
    // The piece searched for contains no apostrophe, so it would be found even where quoting had
    // doubled the one in the full password.
    EXPECT_FALSE(stored.contains("s€cret"));
    EXPECT_FALSE(QString::fromUtf8(readBytes(file)).contains("s€cret"));
    EXPECT_FALSE(QString::fromUtf8(readBytes(app->log().path())).contains("s€cret"));

    // the start hints are not shown again once declined for the future
    EXPECT_TRUE(open(file, "it's s€cret")) << prompter.texts().join('|').toStdString();
    // This time the dialog is given the stored name, where the first logon got an empty one.
    EXPECT_EQ(hooks.logonRequests.last().clientName, QStringLiteral("O'Brien & Söhne"));
    EXPECT_EQ(hooks.startTipsShown, 1);
    EXPECT_EQ(hooks.standardKindsShown, 1);
}

TEST_F(DocumentTest, PasswordsAreCaseSensitive) {
    const QString file = newDataFile("haus.wbq", "Familie", "Geheim");
    struct Case {
        const char* typed;
        bool opens;
    };
    for (const Case& c : {Case{"geheim", false}, Case{"GEHEIM", false}, Case{"Geheim ", false},
                          Case{"Geheim", true}}) {
        // The messages pile up from one attempt to the next, and the check below compares the
        // whole list.
        prompter.shown.clear();
        EXPECT_EQ(open(file, c.typed), c.opens) << c.typed;
        EXPECT_EQ(prompter.texts(),
                  c.opens ? QStringList() : QStringList({"Passwort ungültig !!!"}));
        // A wrong password must leave the document closed, not half open.
        EXPECT_EQ(doc->isOpen(), c.opens);
        doc.reset();
    }
}

TEST_F(DocumentTest, LogonCanBeCancelledOrSwitchedOff) {
    const QString file = newDataFile("haus.wbq");
    doc = document(); // no logon answer queued: the dialog is cancelled
    EXPECT_FALSE(doc->OpenDataFile(file));
    EXPECT_TRUE(prompter.shown.isEmpty());
    doc.reset();

    // The file already has a client name and a password, so with the option off it opens without
    // any question.
    app->options().logOn = false;
    doc = document();
    EXPECT_TRUE(doc->OpenDataFile(file));
    EXPECT_EQ(hooks.logonRequests.size(), 1); // only the cancelled one
    doc.reset();

    // without a client name the first logon runs even when the option is off
    hooks.logonRequests.clear();
    // Creates the file alone, without the client name that newDataFile stores.
    CreateDataFile(path("leer.wbq"), app->log(), clock);
    EXPECT_TRUE(open(path("leer.wbq"), "pw"));
    EXPECT_EQ(hooks.logonRequests.size(), 1);
}

TEST_F(DocumentTest, APlainTextPasswordIsAcceptedOnceAndReplacedByItsHash) {
    const QString file = newDataFile("alt.wbq");
    // The doubled apostrophe is SQL quoting; the stored password is Alt'pw.
    connect(file)->execute("UPDATE IDVALUES SET IDVAL='Alt''pw' WHERE ID='PASSWORD'");
    // Plain text is compared with case as well, and a failed logon must not replace it.
    EXPECT_FALSE(open(file, "alt'pw"));
    doc.reset();
    EXPECT_EQ(idValue(file, "PASSWORD"), QStringLiteral("Alt'pw"));
    EXPECT_TRUE(open(file, "Alt'pw"));
    doc.reset();
    // The typed password is known at a successful logon, so that is the moment when its hash can
    // take the place of the text.
    EXPECT_TRUE(VerifyPassword(idValue(file, "PASSWORD"), "Alt'pw"));
    EXPECT_TRUE(IsPasswordHash(idValue(file, "PASSWORD")));
}

TEST_F(DocumentTest, ABackupCopyAsksBeforeOpening) {
    const QString file = newDataFile("kopie.wbq");
    // Any text in this entry marks the file as a backup copy. The question below shows it as it
    // stands, as the date of the copy.
    connect(file)->execute("UPDATE IDVALUES SET IDVAL='03.07.2009 14:05:09' WHERE ID='BACKUP'");
    const QString question = QStringLiteral(
        "Bei dieser Datenbasis handelt es sich um eine Sicherungskopie!!!\n"
        "Kopie vom: 03.07.2009 14:05:09 / Mandt: Familie\n\nDatenbasis dennoch öffnen?");

    // declined: not opened, the mark stays
    prompter.answers = {PromptAnswer::No};
    EXPECT_FALSE(open(file, "Geheim"));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, question);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Achtung"));
    // The preselected answer is the one that does not open the copy.
    EXPECT_EQ(prompter.shown[0].defaultAnswer, PromptAnswer::No);
    doc.reset();
    EXPECT_EQ(idValue(file, "BACKUP"), QStringLiteral("03.07.2009 14:05:09"));

    // opened, mark kept
    prompter.shown.clear();
    // Answers are used up in the order of the questions: open anyway, then reset the mark.
    prompter.answers = {PromptAnswer::Yes, PromptAnswer::No};
    EXPECT_TRUE(open(file, "Geheim"));
    EXPECT_EQ(prompter.texts(), QStringList({question, "Sicherungseintrag zurücksetzen?"}));
    doc.reset();
    EXPECT_EQ(idValue(file, "BACKUP"), QStringLiteral("03.07.2009 14:05:09"));

    // opened and mark reset: the next opening does not warn
    prompter.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
    EXPECT_TRUE(open(file, "Geheim"));
    doc.reset();
    // Resetting leaves an empty entry, which no longer counts as a mark.
    EXPECT_EQ(idValue(file, "BACKUP"), QString());
    prompter.shown.clear();
    EXPECT_TRUE(open(file, "Geheim"));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(DocumentTest, ChangingThePassword) {
    const QString file = newDataFile("haus.wbq");
    ASSERT_TRUE(open(file, "Geheim"));
    // Cancelling changes nothing and shows no message, as the single text expected further down
    // confirms.
    EXPECT_FALSE(doc->ChangePassword()); // dialog cancelled
    hooks.willLogOn({}, "N3u'es");
    EXPECT_TRUE(doc->ChangePassword());
    EXPECT_EQ(hooks.logonRequests.last().mode, LogonRequest::ChangePassword);
    EXPECT_EQ(hooks.logonRequests.last().clientName, QStringLiteral("Familie"));
    EXPECT_EQ(prompter.texts(), QStringList({"Passwort geändert..."}));
    doc.reset();
    // Shows that the new hash has replaced the old one in the file and not just in memory.
    EXPECT_FALSE(open(file, "Geheim"));
    doc.reset();
    EXPECT_TRUE(open(file, "N3u'es"));
}

TEST_F(DocumentTest, DeletingAllVouchersAsksFirst) {
    const QString file = newDataFile("haus.wbq");
    ASSERT_TRUE(open(file, "Geheim"));
    for (int i = 0; i < 3; ++i)
        doc->connection()->appendRow("VOUCHER", {{"AMOUNT", 1.0}});

    prompter.answers = {PromptAnswer::No};
    EXPECT_FALSE(doc->DeleteAllVouchers());
    // Refusing must leave the rows alone, and the single refresh expected further down shows that
    // it does not update the views either.
    EXPECT_EQ(GetSqlCount(*doc->connection(), "*", "VOUCHER", {}), 3);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("Wirklich ALLE Belege löschen?\n(Solange die Datenbasis geöffnet "
                             "bleibt, holt Rückgängig (Strg+Z) sie zurück.)"));
    EXPECT_EQ(prompter.shown[0].defaultAnswer, PromptAnswer::No);

    prompter.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(doc->DeleteAllVouchers());
    EXPECT_EQ(GetSqlCount(*doc->connection(), "*", "VOUCHER", {}), 0);
    // The views are told once, after the deletion went through.
    EXPECT_EQ(hooks.refreshes, QList<int>({RefreshAll}));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Alle Belege gelöscht..."));
}

TEST_F(DocumentTest, ClosingStoresThePanesAndTheNextOpeningReadsThem) {
    const QString file = newDataFile("haus.wbq");
    ASSERT_TRUE(open(file, "Geheim"));
    // A new file starts with both panes visible.
    EXPECT_TRUE(doc->showBudget());
    EXPECT_TRUE(doc->showHistory());
    // The budget pane is hidden and the history shown. They are stored as 0 and 1, the history
    // under the name SHOW_PROCESS.
    doc->OnCloseDocument(CWBQDoc::PaneState{false, true});
    EXPECT_FALSE(doc->isOpen());
    EXPECT_EQ(idValue(file, "SHOW_BUDGET"), "0");
    EXPECT_EQ(idValue(file, "SHOW_PROCESS"), "1");
    ASSERT_TRUE(open(file, "Geheim"));
    EXPECT_FALSE(doc->showBudget());
    EXPECT_TRUE(doc->showHistory());
    // without its list the document stores nothing
    doc->OnCloseDocument(std::nullopt);
    // Closing without a pane state must keep the stored values and not fall back to the defaults.
    EXPECT_EQ(idValue(file, "SHOW_BUDGET"), "0");
}

TEST_F(DocumentTest, ClosingMakesTheBackupCopyWhenAskedTo) {
    const QString file = newDataFile("haus.wbq");
    ASSERT_TRUE(open(file, "Geheim"));
    doc->OnCloseDocument(std::nullopt);
    // The copy is optional and off unless the option is set.
    EXPECT_FALSE(QFile::exists(path("haus.sik")));

    // a document discarded after a failed opening leaves no copy
    app->options().sik = true;
    ASSERT_TRUE(open(file, "Geheim"));
    // Closes the file like OnCloseDocument but makes no copy, although the option is on by now.
    doc->DiscardDocument();
    EXPECT_FALSE(doc->isOpen());
    EXPECT_FALSE(QFile::exists(path("haus.sik")));

    // An older copy stands in the way, to show that it is overwritten.
    QFile old(path("haus.sik"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("ältere Kopie");
    old.close();
    ASSERT_TRUE(open(file, "Geheim"));
    doc->OnCloseDocument(std::nullopt);
    // The copy equals the data file byte for byte, so it holds the state after the last write of
    // the closing.
    EXPECT_EQ(readBytes(path("haus.sik")), readBytes(file)); // replaced
    EXPECT_TRUE(prompter.shown.isEmpty());

    // a copy that cannot be written is reported; the file is closed regardless
    ASSERT_TRUE(QFile::remove(path("haus.sik")));
    // A directory with the name of the copy makes the writing fail, whatever rights the user
    // running the test has.
    ASSERT_TRUE(QDir(dir.path()).mkdir("haus.sik"));
    ASSERT_TRUE(open(file, "Geheim"));
    doc->OnCloseDocument(std::nullopt);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(
        prompter.shown[0].text.startsWith("Erstellen der Sicherungskopie fehlgeschlagen !!!\n("));
    EXPECT_FALSE(doc->isOpen());
    // The failed copy must not keep the file in use.
    EXPECT_NO_THROW(connect(file));
}

// Only the part after the last point of the file name is replaced, so .2024 stays. A point in a
// folder name is no extension: for /home/anna.b/haus the new one is appended.
TEST(BackupCopyPathTest, ReplacesTheExtensionOfTheFileNameOnly) {
    EXPECT_EQ(CWBQDoc::backupCopyPath("/home/anna/haus.wbq"), "/home/anna/haus.sik");
    EXPECT_EQ(CWBQDoc::backupCopyPath("/home/anna/haus.2024.wbq"), "/home/anna/haus.2024.sik");
    EXPECT_EQ(CWBQDoc::backupCopyPath("/home/anna.b/haus"), "/home/anna.b/haus.sik");
}

TEST_F(DocumentTest, AnOlderHashOpensAndIsReplacedWithTodaysParameters) {
    const QString file = newDataFile("alt.wbq");
    EXPECT_FALSE(PasswordNeedsRehash(idValue(file, "PASSWORD")));
    // The current parameters are 19456 KiB, that is 19 MiB, with two passes and one lane. They are
    // part of the hash text, which is how an older hash can be recognised.
    EXPECT_TRUE(idValue(file, "PASSWORD").startsWith("$argon2id$v=19$m=19456,t=2,p=1$"));
    // a hash with libsodium's 64 MiB interactive preset, as written before
    ASSERT_EQ(sodium_init() >= 0, true);
    char old[crypto_pwhash_STRBYTES];
    // The 6 is the length of "Geheim" without its end mark. The call fails when the memory it asks
    // for is not available, hence the check for 0.
    ASSERT_EQ(crypto_pwhash_str(old, "Geheim", 6, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    connect(file)->execute("UPDATE IDVALUES SET IDVAL=? WHERE ID='PASSWORD'",
                           {QString::fromLatin1(old)});
    // The interactive preset also makes two passes, so the difference in memory alone must be
    // enough to call for a new hash.
    EXPECT_TRUE(PasswordNeedsRehash(QString::fromLatin1(old)));
    EXPECT_FALSE(open(file, "geheim")); // a wrong password still fails
    doc.reset();
    // A failed logon must leave the older hash as it is, or a wrong password could take its place.
    EXPECT_EQ(idValue(file, "PASSWORD"), QString::fromLatin1(old));
    EXPECT_TRUE(open(file, "Geheim"));
    doc.reset();
    const QString now = idValue(file, "PASSWORD");
    // The hash cannot be converted without the password, so it is replaced during the successful
    // logon, and the same password still has to match it.
    EXPECT_NE(now, QString::fromLatin1(old));
    EXPECT_TRUE(now.startsWith("$argon2id$v=19$m=19456,t=2,p=1$"));
    EXPECT_TRUE(VerifyPassword(now, "Geheim"));
}
