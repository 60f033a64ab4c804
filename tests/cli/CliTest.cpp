/*
 * Runs the built command line program as a child process and checks what a user would see: exit
 * code, standard output, standard error and the files left behind. Most tests make a data file in
 * the fixture's folder, build it up with ordinary commands and then compare output, often to the
 * byte. Passwords travel over standard input, one per line. Where a state cannot be reached by a
 * command, the test opens the database directly through connect() and changes or counts rows
 * there. Steps within a test depend on the ones before them, so their order matters.
 */
#include "DocumentFixtures.h"
#include "DocumentIntake.h"
#include "TestEnvironment.h"
#include "data/Schema.h"
#include "data/SqlValues.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace wbq;
using wbq::test::TestEnvironment;

// wbq-cli run as a user would: a separate process with its own settings folder.
class CliTest : public TestEnvironment {
protected:
    // The tests read 0 as done, 1 as refused by the program's rules or by the state of a file, and
    // 2 as a command line it cannot take. The -1 is a value none of them expects. Data goes to
    // 'out' and messages for the user to 'err', so a test can compare 'out' exactly while it looks
    // for a phrase in 'err'.
    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Starts from the system's environment and points the settings, system settings and data
    // folders into the test's own folder, so neither the developer's settings nor those of the
    // machine reach the result. 'input' is the whole of standard input, for example "Geheim\n" for
    // one password or "old\nnew\n" for a change of password.
    Result run(const QStringList& args, const QByteArray& input = {},
               const QProcessEnvironment& extra = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_CONFIG_DIRS", path("system-config"));
        env.insert("XDG_DATA_HOME", path("data"));
        // Inserted last so that a test's own variables win over the system's and over the folders
        // set above. The German locale test relies on this to set LC_ALL.
        env.insert(extra);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(WBQ_CLI_PATH), args);
        p.write(input);
        // Ends standard input after the given bytes. A command that asks for one line more than
        // the test supplied then meets the end of input instead of waiting for the time limit.
        p.closeWriteChannel();
        // EXPECT rather than ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns a Result. A run that hangs fails here after 60
        // seconds.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // A data file with account 100 and one expense of kind "Essen" on 01.02.2024.
    QString withOneExpense(const QString& amount) {
        // The steps must keep this order: add-kind is refused while the file has no account, and
        // the booking names both the account and the kind. The amount is passed on as typed, so
        // callers can hand in German forms such as "12,5". The voucher is the first of the file
        // and is listed with number 1.
        const QString file = newDataFile("haus.wbq");
        for (const QStringList& setup :
             {QStringList{"add-account", file, "--number", "100", "--bank-code", "1"},
              QStringList{"add-kind", file, "--name", "Essen", "--expense"},
              QStringList{"book", file, "--date", "01.02.2024", "--kind", "Essen", "--account",
                          "100", "--amount", amount}})
            EXPECT_EQ(run(setup, "Geheim\n").exitCode, 0) << setup.join(' ').toStdString();
        return file;
    }
};

// Follows one file through creation, a password change and a series of damages that --verify has
// to find and repair. The apostrophes in the client's name and in the password check that both
// survive being stored and compared. After the change every later call must use "Neu".
TEST_F(CliTest, NewInfoAndPasswd) {
    const QString file = path("haus.wbq");
    Result r = run({"new", file, "--client", "Anna's Haushalt"}, "Ge'heim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    r = run({"info", file}, "Ge'heim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The whole output is compared, so a line added to info, or another number of kinds that a new
    // file starts with, has to be entered here as well. The version comes from the schema, so
    // raising it needs no change in this test.
    EXPECT_EQ(r.out, "version: " + QString::number(schema::CurrentVersion) +
                         "\nclient: Anna's Haushalt\nbackup: \naccounts: 0\nkinds: 2\n"
                         "stdkinds: 54\nvouchers: 0\ngroups: 0\nbudgets: 0\nstanding_orders: 0\n");

    // Differs from the right password in the case of one letter. Standard output must stay empty,
    // so that nothing about the file is told before the password is accepted.
    r = run({"info", file}, "geheim\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Passwort ungültig !!!"));
    EXPECT_TRUE(r.out.isEmpty());

    // The first line is the old password, the second the new one. The next call still succeeds
    // with the old password, which shows that the refused change altered nothing.
    r = run({"passwd", file}, "falsch\nNeu\n");
    EXPECT_EQ(r.exitCode, 1);
    r = run({"passwd", file}, "Ge'heim\nNeu\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Passwort geändert..."));
    EXPECT_EQ(run({"info", file}, "Neu\n").exitCode, 0);
    // the running totals checked against every voucher; damaged ones built anew
    EXPECT_TRUE(run({"info", file, "--verify"}, "Neu\n")
                    .out.endsWith("schema: ok\ntotals: ok\nsearch: ok\n"));
    // a trigger and an index lost to another tool: made anew, the totals
    // that fell behind without the trigger built anew
    {
        // With the trigger gone the insert below reaches VOUCHER but not the totals, so they lack
        // the amount of 5. The direct connection is needed because this damage cannot come from
        // the commands tested here.
        auto db = connect(file);
        db->execute("DROP TRIGGER VOUCHER_TOTALS_INSERT");
        db->execute("DROP INDEX VOUCHER_BDAT");
        db->execute("INSERT INTO VOUCHER (KIND_ID, ACCOUNT_ID, INCOME, BUDAT, AMOUNT) "
                    "VALUES (-1, 1, 0, '2024-01-02 00:00:00', 5)");
    }
    // Both lost objects are named in one line, the index before the trigger. Restoring the trigger
    // alone would not bring back the missed amount, hence "rebuilt" for the totals in the same
    // run.
    EXPECT_TRUE(run({"info", file, "--verify"}, "Neu\n")
                    .out.endsWith("schema: restored VOUCHER_BDAT, VOUCHER_TOTALS_INSERT\n"
                                  "totals: rebuilt\nsearch: ok\n"));
    // The second pass proves that the repair was stored in the file and not just reported.
    EXPECT_TRUE(run({"info", file, "--verify"}, "Neu\n")
                    .out.endsWith("schema: ok\ntotals: ok\nsearch: ok\n"));
    // The opposite damage: a row in the totals that no voucher stands behind. It must be found
    // although the trigger and the vouchers themselves are in order.
    connect(file)->execute("INSERT INTO VOUCHER_TOTALS VALUES (7, 0, 100, 1)");
    EXPECT_TRUE(run({"info", file, "--verify"}, "Neu\n").out.contains("totals: rebuilt\n"));
    EXPECT_TRUE(run({"info", file, "--verify"}, "Neu\n").out.contains("totals: ok\n"));
    // the text index: a remark deleted without its trigger stays in it, a
    // damaged page of it; each found against a pass and built anew
    const auto searchFor = [&](const char* text) {
        // Limited to January 2024, the month of the vouchers inserted below. The lambda gives back
        // the listing alone, so a search without a hit leaves just the sum line.
        return run({"vouchers", file, "--node", "2024.01", "--search", text}, "Neu\n").out;
    };
    {
        auto db = connect(file);
        // The file has had no account so far, and the listing needs a valid one for a voucher to
        // appear. Without this row searchFor would find nothing, whatever the state of the index.
        db->execute("INSERT OR IGNORE INTO ACCOUNTS (ID, KTNR) VALUES (1, '4711')");
        for (const char* rem : {"Tankstelle Nord", "Tankstelle Süd"})
            db->execute(QStringLiteral("INSERT INTO VOUCHER (KIND_ID, ACCOUNT_ID, INCOME, BUDAT, "
                                       "AMOUNT, REM) VALUES (-1, 1, 0, '2024-01-03 00:00:00', 5, "
                                       "'%1')")
                            .arg(QString::fromUtf8(rem)));
        // Without this trigger the deletion leaves the words of "Tankstelle Nord" in the text
        // index while the voucher is gone. The totals have a trigger of their own and stay right,
        // so the run below expects "totals: ok" beside "search: rebuilt".
        db->execute("DROP TRIGGER VOUCHER_SEARCH_DELETE");
        db->execute("DELETE FROM VOUCHER WHERE REM='Tankstelle Nord'");
    }
    EXPECT_TRUE(run({"info", file, "--verify"}, "Neu\n")
                    .out.endsWith("schema: restored VOUCHER_SEARCH_DELETE\ntotals: ok\n"
                                  "search: rebuilt\n"));
    // Zeros of the same length keep the rows and their sizes while their content is lost, as with
    // a damaged page. The schema is untouched, so the damage can be noticed only by looking into
    // the index.
    connect(file)->execute(
        "UPDATE VOUCHER_SEARCH_data SET block=zeroblob(length(block)) WHERE id>10");
    EXPECT_TRUE(run({"info", file, "--verify"}, "Neu\n").out.endsWith("search: rebuilt\n"));
    EXPECT_TRUE(run({"info", file, "--verify"}, "Neu\n").out.endsWith("search: ok\n"));
    // The text starts in the middle of one word and runs over the space into the next, and its
    // small s has to match the capital of "Süd". After two rebuilds the deleted "Nord" must not
    // come back.
    EXPECT_TRUE(searchFor("stelle s").contains("Tankstelle Süd"));
    EXPECT_FALSE(searchFor("stelle").contains("Nord"));

    // an existing file is never overwritten
    r = run({"new", file, "--client", "X"}, "pw\n");
    // Run last, on a file with content, so a creation that replaced it would be seen as a success
    // here.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("existiert bereits"));
}

// Checks that a refusal carries the program's own sentence and the right exit code. A missing
// argument or an unknown command gives 2, while a missing password, a missing file or a newer
// version gives 1.
TEST_F(CliTest, RefusalsPrintTheProgramsMessage) {
    const QString file = path("neu.wbq");
    // Standard input ends at once, so there is no password. The refusal has to come before the
    // file is made, which the check for its absence below proves.
    Result r = run({"new", file, "--client", "Anna"}, "");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Bitte Mandant und Passwort angeben !!!"));
    EXPECT_FALSE(QFile::exists(file)); // nothing half made is left

    EXPECT_EQ(run({"info"}).exitCode, 2);
    // every command in the help
    const QString help = run({"--help"}).out;
    // The pattern asks for two spaces before the name and one after it, the way the help sets out
    // its commands. A mention of "rules" or "calendar" inside a sentence therefore does not count
    // as an entry.
    for (const char* command : {"import-wbq", "rules", "import-statement", "calendar"})
        EXPECT_TRUE(help.contains(QStringLiteral("  %1 ").arg(command))) << command;
    EXPECT_EQ(run({"frobnicate", file}).exitCode, 2);

    r = run({"info", path("fehlt.wbq")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("kann nicht geöffnet werden"));

    const QString newer = newDataFile("neuer.wbq");
    // Written directly into the file to stand for one made by a newer program. The right password
    // is given below, so the refusal can only come from the version.
    connect(newer)->execute("UPDATE IDVALUES SET IDVAL='99' WHERE ID='VERSION'");
    r = run({"info", newer}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Version der Datenbasis ungültig !!!"));
}

// A file whose BACKUP value holds a date counts as a copy, and opening it raises a question whose
// default answer is no. The test gives the answer once for a reading and once for a writing
// command.
TEST_F(CliTest, BackupCopiesOpenOnlyWhenAccepted) {
    const QString file = newDataFile("kopie.wbq");
    connect(file)->execute("UPDATE IDVALUES SET IDVAL='01.02.2024 08:00:00' WHERE ID='BACKUP'");
    Result r = run({"info", file}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Datenbasis dennoch öffnen? -> Nein"));

    // Accepting holds for this one run. The add-account call further down is refused again without
    // the option, so the acceptance is not remembered in the file.
    r = run({"info", file, "--accept-backup"}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("backup: 01.02.2024 08:00:00\n"));
    // a writing command on a restored copy: accepted the same way
    EXPECT_TRUE(run({"add-account", file, "--number", "100", "--bank-code", "1"}, "Geheim\n")
                    .err.contains("Datenbasis dennoch öffnen? -> Nein"));
    EXPECT_EQ(run({"add-account", file, "--number", "100", "--bank-code", "1", "--accept-backup"},
                  "Geheim\n")
                  .exitCode,
              0);
    // Shows that the accepted writing command really stored its account, and that a listing takes
    // the same option.
    EXPECT_TRUE(run({"list", file, "accounts", "--accept-backup"}, "Geheim\n").out.contains("100"));
}

// Builds a small demo household and checks properties that hold whatever the generator picks: the
// requested number of vouchers, three accounts, some income, kinds in groups and standing orders.
// The seed keeps a failure repeatable.
TEST_F(CliTest, DemoFileIsARealisticHousehold) {
    const QString file = path("demo.wbq");
    Result r = run({"demo", file, "--vouchers", "500", "--years", "2", "--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The demo command asked for no password; the file it makes opens with "demo".
    r = run({"info", file}, "demo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("client: Demo\n"));
    EXPECT_TRUE(r.out.contains("vouchers: 500\n"));
    EXPECT_TRUE(r.out.contains("accounts: 3\n"));

    auto db = connect(file);
    // every voucher is listed (valid kind and account) and none lies in the future
    EXPECT_EQ(GetSqlCount(*db, "*", "SEL_VOUCHER01", {}), 500);
    // SQLite's date('now') is the day in UTC, while the booking dates are local. The extra day
    // keeps the check from failing in the hours when the local date is already one ahead.
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "BUDAT > date('now', '+1 day')"), 0);
    EXPECT_GT(GetSqlCount(*db, "*", "VOUCHER", "INCOME=1"), 0);
    EXPECT_GT(GetSqlCount(*db, "*", "GRP2KIND", {}), 0);
    EXPECT_GT(GetSqlCount(*db, "*", "CRON", {}), 0);

    // The path now holds a demo file, so a second demo is refused with 1. A count that is no
    // number is a usage error with 2.
    EXPECT_EQ(run({"demo", file}).exitCode, 1); // exists
    EXPECT_EQ(run({"demo", path("x.wbq"), "--vouchers", "viele"}).exitCode, 2);
}

// Walks through a table of commands on one file, where each accepted step changes what the later
// ones meet. The first step must come before any account exists, and the duplicates are recognised
// only because an earlier step stored the original.
TEST_F(CliTest, MasterDataUsesTheDialogsRules) {
    const QString file = newDataFile("haus.wbq");
    // 'out' is compared exactly, but just for steps that exit with 0. A refused step is judged by
    // 'message' instead, and an empty message means that standard error is not looked at.
    struct Step {
        QStringList args;
        int exitCode;
        QString out;     // expected standard output (exact), or
        QString message; // a message on standard error
    };
    // Names are compared without regard to case, umlauts included: "URLAUB ÜBERNACHUNG" collides
    // with the kind stored before. Account numbers also ignore spaces, so "de89370400440532013000"
    // is the number already entered in groups of four. Assigning a kind to "Reisen" and again to
    // "REISEN" succeeds both times and leaves a single line in the list of groups, with the
    // spelling that was stored first.
    const Step steps[] = {
        {{"add-kind", file, "--name", "Miete", "--expense"},
         1,
         "",
         "Bitte zuerst mind. ein Konto anlegen !!!"},
        {{"add-account", file, "--number", "DE89 3704 0044 0532 0130 00", "--bank-code", "370",
          "--remark", "Giro's"},
         0,
         "1\tDE89 3704 0044 0532 0130 00\t370\tGiro's\n",
         ""},
        {{"add-account", file, "--number", "de89370400440532013000", "--bank-code", "999"},
         1,
         "",
         "Kontonummer bereits vorhanden !!!"},
        {{"add-account", file, "--number", "7"},
         1,
         "",
         "Bitte zuerst eine Bankleitzahl angeben !!!"},
        {{"add-kind", file, "--name", "Urlaub Übernachung", "--expense", "--symbol", "1005"},
         0,
         "1\tUrlaub Übernachung\tAusgabe\t1005\t\n",
         ""},
        {{"add-kind", file, "--name", "URLAUB ÜBERNACHUNG", "--income"},
         1,
         "",
         "Belegart bereits vorhanden !!!"},
        {{"add-kind", file, "--name", "Lohn"}, 1, "", "Bitte zuerst Eingaben/Ausgaben angeben !!!"},
        {{"add-kind", file, "--name", "X", "--income", "--symbol", "999"}, 2, "", "1000 bis 1301"},
        {{"assign", file, "--group", "Reisen", "--kind", "urlaub übernachung"}, 0, "", ""},
        {{"assign", file, "--group", "REISEN", "--kind", "Urlaub Übernachung"}, 0, "", ""},
        {{"assign", file, "--group", "Reisen", "--kind", "Fehlt"},
         1,
         "",
         "Belegart 'Fehlt' nicht vorhanden !!!"},
        {{"list", file, "groups"}, 0, "1\tReisen\t\tUrlaub Übernachung\n", ""},
        {{"list", file, "kinds"}, 0, "1\tUrlaub Übernachung\tAusgabe\t1005\t\n", ""},
        {{"list", file, "budgets"}, 2, "", "Unbekannte Liste"},
    };
    for (const Step& s : steps) {
        const Result r = run(s.args, "Geheim\n");
        // Names the command in every failure message of this round, which the line number inside
        // the loop could not tell.
        SCOPED_TRACE(s.args.join(' ').toStdString());
        EXPECT_EQ(r.exitCode, s.exitCode) << r.err.toStdString();
        if (s.exitCode == 0) {
            EXPECT_EQ(r.out, s.out);
        }
        if (!s.message.isEmpty()) {
            EXPECT_TRUE(r.err.contains(s.message)) << r.err.toStdString();
        }
    }
}

// Covers booking, the question about duplicates and transfers with a table of steps on one file,
// then counts what was stored. A refused step must leave no voucher behind, or the counts at the
// end are off.
TEST_F(CliTest, BookingAndTransfersUseTheEntryRules) {
    const QString file = newDataFile("haus.wbq");
    for (const QStringList& setup :
         {QStringList{"add-account", file, "--number", "100", "--bank-code", "1"},
          QStringList{"add-account", file, "--number", "200", "--bank-code", "1"},
          QStringList{"add-kind", file, "--name", "Lebensmittel", "--expense"},
          QStringList{"add-kind", file, "--name", "Gehalt", "--income"}})
        ASSERT_EQ(run(setup, "Geheim\n").exitCode, 0);

    // Taken from the clock because the rules compare with the current day: a booking for today is
    // accepted and one for tomorrow refused. The transfer below uses tomorrow and is accepted, so
    // that rule does not hold for transfers.
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    const QString tomorrow = QDate::currentDate().addDays(1).toString("dd.MM.yyyy");
    struct Step {
        QStringList args;
        int exitCode;
        QString message;
    };
    // The common start of the food bookings. The kind is stored as "Lebensmittel" and given in
    // small letters, so each accepted step also checks that the lookup ignores case.
    const QStringList food{"book", file, "--kind", "lebensmittel", "--account", "100"};
    // The first booking says "-12,50" and the second "12,5", and the second is met as a duplicate:
    // for an expense the typed sign makes no difference. The date "31.02.2024" does not exist and
    // is a usage error with 2, while "01.01.0001" is a real date outside the permitted years and
    // is refused with 1. "1,234.56" has its separators in the English order and is refused rather
    // than read as some other amount. The remark of 251 characters is one over the limit.
    const Step steps[] = {
        {food + QStringList{"--date", today, "--amount", "-12,50", "--remark", "Markt"}, 0,
         "Buchung gespeichert..."},
        {food + QStringList{"--date", today, "--amount", "12,5"}, 1,
         "Dennoch buchen? -> Nein"}, // the duplicate question, default no
        {food + QStringList{"--date", today, "--amount", "12,5", "--duplicate", "yes"}, 0,
         "Dennoch buchen? -> Ja"},
        {food + QStringList{"--date", tomorrow, "--amount", "3"}, 1,
         "Buchungsdatum liegt in der Zukunft !!!"},
        {food + QStringList{"--date", today, "--amount", "nix"}, 1, "Betrag ungültig !!!"},
        {{"book", file, "--kind", "Fehlt", "--account", "100", "--date", today, "--amount", "1"},
         1,
         "Bitte zuerst eine Belegart auswählen !!!"},
        {{"book", file, "--kind", "Gehalt", "--account", "200", "--date", today, "--amount",
          "1.234,56"},
         0,
         ""},
        {food + QStringList{"--date", "31.02.2024", "--amount", "1"}, 2, "Datum ungültig"},
        {{"transfer", file, "--date", tomorrow, "--from", "100", "--to", "200", "--amount", "50"},
         0,
         ""},
        {{"transfer", file, "--date", today, "--from", "100", "--to", "100", "--amount", "50"},
         1,
         "Bitte unterschiedliche Konten auswählen !!!"},
        // amounts that were stored wrongly, dates outside 1900 to 9999
        {food + QStringList{"--date", today, "--amount", "1e308"}, 1, "Betrag ungültig !!!"},
        {food + QStringList{"--date", today, "--amount", "99999999999999999999"}, 1,
         "Betrag ungültig !!!"},
        {food + QStringList{"--date", today, "--amount", "1,234.56"}, 1, "Betrag ungültig !!!"},
        {food + QStringList{"--date", "01.01.0001", "--amount", "1"}, 1, "Buchungsdatum ungültig"},
        {food + QStringList{"--date", today, "--amount", "1", "--remark", "a\tb"}, 1,
         "Die Bemerkung darf keine Steuerzeichen"},
        {food + QStringList{"--date", today, "--amount", "1", "--remark", QString(251, 'r')}, 1,
         "höchstens 250 Zeichen"},
    };
    for (const Step& s : steps) {
        const Result r = run(s.args, "Geheim\n");
        SCOPED_TRACE(s.args.join(' ').toStdString());
        EXPECT_EQ(r.exitCode, s.exitCode) << r.err.toStdString();
        if (!s.message.isEmpty()) {
            EXPECT_TRUE(r.err.contains(s.message)) << r.err.toStdString();
        }
    }
    auto db = connect(file);
    // Two food bookings, the second one confirmed as a duplicate, and one salary. The refused
    // steps must add nothing to this.
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "KIND_ID>0"), 3);
    // "1.234,56" was typed, so the point was read as the thousands separator and the comma as the
    // decimal one.
    EXPECT_EQ(GetSqlValue(*db, "AMOUNT", "VOUCHER", "INCOME=1 AND KIND_ID>0"), QVariant(1234.56));
    // One accepted transfer makes two vouchers, one for each account, and these carry a negative
    // kind. The refused transfer onto the same account adds none.
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "KIND_ID<0"), 2);
}

// Checks the rows, their order and the sum line for several filters. The output is tab separated
// for other programs to read, so it is compared in full.
TEST_F(CliTest, VouchersAreListedWithTheirSum) {
    const QString file = newDataFile("haus.wbq");
    for (const QStringList& setup :
         {QStringList{"add-account", file, "--number", "100", "--bank-code", "1"},
          QStringList{"add-kind", file, "--name", "Urlaub Übernachung", "--expense"},
          QStringList{"add-kind", file, "--name", "Gehalt", "--income"},
          QStringList{"assign", file, "--group", "Reisen", "--kind", "Urlaub Übernachung"},
          QStringList{"book", file, "--date", "03.07.2009", "--kind", "Urlaub Übernachung",
                      "--account", "100", "--amount", "120", "--remark", "Hotel 'Seeblick'"},
          QStringList{"book", file, "--date", "01.08.2009", "--kind", "Gehalt", "--account", "100",
                      "--amount", "2000"}})
        ASSERT_EQ(run(setup, "Geheim\n").exitCode, 0) << setup.join(' ').toStdString();

    struct Case {
        QStringList options;
        QString out;
    };
    // Amounts are typed the German way but printed with a point and two decimals, with a minus for
    // an expense. The remark holds apostrophes, which must come through storing and searching
    // unharmed.
    const QString hotel = "1\t03.07.2009\tUrlaub Übernachung\t-120.00\t100\tHotel 'Seeblick'\n";
    const QString salary = "2\t01.08.2009\tGehalt\t2000.00\t100\t\n";
    // The salary comes first because the later date is listed first, and the sum is 2000 - 120 =
    // 1880. Both vouchers lie in the third quarter of 2009, so in the case with Q3 it is the group
    // that leaves the salary out. "über" has to find "Übernachung", which needs case folding
    // beyond ASCII. The node "year" stands for the current year, where these vouchers of 2009 do
    // not appear, so the sum line stands alone.
    const Case cases[] = {
        {{}, salary + hotel + "Summe\t1880.00\n"},
        {{"--node", "2009.07"}, hotel + "Summe\t-120.00\n"},
        {{"--node", "2009.Q3", "--group", "reisen"}, hotel + "Summe\t-120.00\n"},
        {{"--kind", "Gehalt"}, salary + "Summe\t2000.00\n"},
        {{"--search", "über"}, hotel + "Summe\t-120.00\n"},
        {{"--search", "'seeblick'"}, hotel + "Summe\t-120.00\n"},
        {{"--node", "year"}, "Summe\t0.00\n"},
    };
    for (const Case& c : cases) {
        const Result r = run(QStringList{"vouchers", file} + c.options, "Geheim\n");
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.options.join(' ').toStdString();
    }
    // A fifth quarter is a malformed node and so a usage error. A well-formed name that the file
    // does not hold gives 1.
    EXPECT_EQ(run({"vouchers", file, "--node", "2009.Q5"}, "Geheim\n").exitCode, 2);
    EXPECT_EQ(run({"vouchers", file, "--kind", "Fehlt"}, "Geheim\n").exitCode, 1);
}

// Guards the printed format against the desktop's language: with de_DE a locale-aware conversion
// writes "-12,50", and a program reading the output would stumble over it.
TEST_F(CliTest, AmountsKeepTheirPointUnderAGermanLocale) {
    // a German locale of the test's own (the machine may have none installed)
    QDir().mkpath(path("locale"));
    QProcess make;
    // Compiled into the test's folder, which needs no root and leaves the machine's locales alone.
    // When the tool is absent or fails, the test is skipped, since without the locale it would
    // pass without testing anything.
    make.start("localedef", {"-i", "de_DE", "-f", "UTF-8", path("locale/de_DE.UTF-8")});
    if (!make.waitForFinished(60000) || make.exitCode() != 0)
        GTEST_SKIP() << "localedef cannot make de_DE.UTF-8 here";
    QProcessEnvironment german;
    // LOCPATH tells the C library where to find the compiled locale, and LC_ALL outranks the other
    // locale variables the system may have set. Either one alone would not be enough.
    german.insert("LOCPATH", path("locale"));
    german.insert("LC_ALL", "de_DE.UTF-8");
    const QString file = withOneExpense("12,5");
    const Result r = run({"vouchers", file}, "Geheim\n", german);
    EXPECT_EQ(r.out, "1\t01.02.2024\tEssen\t-12.50\t100\t\nSumme\t-12.50\n") << r.err.toStdString();
}

// Two monthly orders on the same account are made overdue by three months, one of them is skipped
// for a single date, and the rest is posted at once. The expected numbers depend on the day of the
// month on which the test runs.
TEST_F(CliTest, StandingOrdersArePostedWhenDue) {
    const QString file = newDataFile("haus.wbq");
    for (const QStringList& setup :
         {QStringList{"add-account", file, "--number", "100", "--bank-code", "1"},
          QStringList{"add-kind", file, "--name", "Miete", "--expense"},
          QStringList{"add-standing-order", file, "--name", "Miete", "--kind", "miete", "--account",
                      "100", "--amount", "800", "--sequence", "month", "--day", "5"},
          QStringList{"add-standing-order", file, "--name", "Strom", "--kind", "Miete", "--account",
                      "100", "--amount", "70", "--sequence", "month", "--day", "5"}})
        ASSERT_EQ(run(setup, "Geheim\n").exitCode, 0) << setup.join(' ').toStdString();
    // An order called "MIETE" collides with "Miete", so these names ignore case as well. The other
    // details differ and do not matter for the refusal.
    EXPECT_EQ(run({"add-standing-order", file, "--name", "MIETE", "--kind", "Miete", "--account",
                   "100", "--amount", "1", "--sequence", "year", "--day", "1"},
                  "Geheim\n")
                  .err.contains("Dauerauftrag bereits vorhanden !!!"),
              true);

    // three months overdue
    const QDate first = QDate::currentDate().addMonths(-3);
    connect(file)->execute("UPDATE CRON SET NEXT_EXEC=?", {QDate(first.year(), first.month(), 5)});
    // Order 2 is "Strom". Its oldest date is settled without a voucher and its next date moves on,
    // which is why it ends with one voucher fewer than "Miete".
    Result r = run({"post-due", file, "--without-voucher", "2"}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Dauerauftrag ohne Beleg gebucht..."));

    r = run({"post-due", file}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    auto db = connect(file);
    // Counts the fifths from three months ago up to today. On 10 May these are 5 February, March,
    // April and May, so 4; on 3 May the last one is still ahead, so 3. With 4 the message names 2
    // * 4 - 1 = 7 vouchers.
    const long expected = QDate::currentDate().day() >= 5 ? 4 : 3;
    // the message counts the vouchers, not the orders
    EXPECT_TRUE(r.err.contains(QStringLiteral("%1 Beleg(e) gebucht...").arg(2 * expected - 1)))
        << r.err.toStdString();
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "REM='Miete'"), expected);
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "REM='Strom'"), expected - 1);
    // Posting must catch up completely in one run. The comparison uses local time, as a due date
    // is a day in the user's calendar.
    EXPECT_EQ(GetSqlCount(*db, "*", "CRON", "date(NEXT_EXEC) <= date('now', 'localtime')"), 0);
}

// Feeds the program input that is malformed or far out of range and expects a clear message
// instead of a crash or a half-made file.
TEST_F(CliTest, HostileInputChangesNothing) {
    const QString file = newDataFile("haus.wbq");
    // The lone byte \xe4 in the first password is "ä" in Latin-1 but not valid UTF-8. The second
    // password holds a zero byte, so its length is given as 9: six letters, the zero, the x and
    // the line end. Built from the literal alone the array would stop at the zero and hold the
    // correct password without its line end.
    const struct {
        QStringList args;
        QByteArray input;
        int exitCode;
        const char* message;
    } cases[] = {
        // passwords that are no valid text or hold a control character
        {{"info", file}, "Geh\xe4im\n", 1, "Das Passwort enthält ungültige Zeichen"},
        {{"info", file}, QByteArray("Geheim\0x\n", 9), 1, "Das Passwort enthält ungültige Zeichen"},
        {{"post-due", file, "--duplicate", "maybe"},
         "Geheim\n",
         2,
         "--duplicate erwartet yes oder no"},
        {{"demo", path("gross.wbq"), "--years", "2147483647"}, {}, 2, "--years erwartet"},
        {{"demo", path("gross.wbq"), "--vouchers", "2147483647"}, {}, 2, "--vouchers erwartet"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    // Both refused demo runs named this path. The limits must therefore be checked before the file
    // is created.
    EXPECT_FALSE(QFile::exists(path("gross.wbq")));

    // a version beyond any number is refused like every newer version
    connect(file)->execute("UPDATE IDVALUES SET IDVAL='99999999999999999999' WHERE ID='VERSION'");
    // Twenty nines do not fit into a 64-bit integer. A conversion that fails and yields 0 must not
    // make the file look like an old one that may be opened.
    const Result r = run({"info", file}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Version der Datenbasis ungültig !!!")) << r.err.toStdString();
}

// A remark may come from another program and hold tabs or line breaks. Printed raw, it could add
// columns or a false sum line to output that scripts read line by line.
TEST_F(CliTest, StoredTextsCannotForgeOutputLines) {
    const QString file = withOneExpense("5");
    // a remark written by another program
    connect(file)->execute("UPDATE VOUCHER SET REM=?", {"a\tb\nSumme\t1000.00\\"});
    const Result r = run({"vouchers", file, "--search", ""}, "Geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // One voucher and one sum. Unescaped, the line break in the remark would make three lines, the
    // middle one a sum of 1000.00 that does not exist.
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(lines[0].endsWith("a\\tb\\nSumme\\t1000.00\\\\")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "Summe\t-5.00");
}

// Checks from two sides that a data file shows up at its path in one step: two processes compete
// for the same name, then one is killed while it is still filling its file.
TEST_F(CliTest, ANewFileAppearsCompleteOrNotAtAll) {
    const QString file = path("haus.wbq");
    // two creations of one path at once: exactly one wins, the other is refused
    QList<QProcess*> runs;
    // Both processes are started before either is waited for, so that they overlap. run() would
    // wait for the first to end and is therefore not used here.
    for (const char* client : {"Anna", "Bert"}) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path("config"));
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(WBQ_CLI_PATH), {"new", file, "--client", client});
        p->write("Geheim\n");
        p->closeWriteChannel();
        runs << p;
    }
    int won = 0;
    // Which of the two wins is open. The loser must say that the file exists, so a failure for
    // some other reason is not taken for a proper refusal.
    for (QProcess* p : runs) {
        ASSERT_TRUE(p->waitForFinished(60000));
        if (p->exitCode() == 0)
            ++won;
        else
            EXPECT_TRUE(p->readAllStandardError().contains("existiert bereits"));
        delete p;
    }
    EXPECT_EQ(won, 1);
    // Both clients used the same password, so this works for either winner and shows that the
    // losing process did not damage the file.
    EXPECT_EQ(run({"info", file}, "Geheim\n").exitCode, 0);

    // a demo killed half-way leaves nothing at its path, and the next one works
    const QString demo = path("demo.wbq");
    QProcess killed;
    // Two million vouchers are meant to keep the program busy well beyond the pause below, so that
    // the kill lands in the middle of the work.
    killed.start(QStringLiteral(WBQ_CLI_PATH), {"demo", demo, "--vouchers", "2000000"});
    ASSERT_TRUE(killed.waitForStarted());
    QThread::msleep(1500);
    // On Unix this sends SIGKILL, which a process cannot catch, so no cleanup code runs. The path
    // can be empty afterwards only if the file is built under another name first.
    killed.kill();
    killed.waitForFinished();
    EXPECT_FALSE(QFile::exists(demo));
    // Whatever the killed run left elsewhere must not stand in the way of a new demo at the same
    // path.
    EXPECT_EQ(run({"demo", demo, "--vouchers", "50"}).exitCode, 0);
    EXPECT_EQ(run({"info", demo}, "demo\n").exitCode, 0);
}

// Goes through the export formats csv and xml and through printing to PDF and HTML, with the
// number of vouchers in the message, the filters and the error cases.
TEST_F(CliTest, ExportAndPrintWriteTheirFiles) {
    const QString file = newDataFile("haus.wbq");
    for (const QStringList& setup :
         {QStringList{"add-account", file, "--number", "100", "--bank-code", "1"},
          QStringList{"add-kind", file, "--name", "Essen", "--expense"},
          QStringList{"book", file, "--date", "01.02.2024", "--kind", "Essen", "--account", "100",
                      "--amount", "5", "--remark", "Brot; Butter"},
          QStringList{"book", file, "--date", "02.02.2024", "--kind", "Essen", "--account", "100",
                      "--amount", "7,5"}})
        ASSERT_EQ(run(setup, "Geheim\n").exitCode, 0);
    Result r = run({"export", file, "--format", "csv", "--out", path("alle.csv")}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("2 Belege exportiert !!!"));
    // The remark contains the separator of the CSV file. Without the quotes "Brot; Butter" would
    // be read as two columns.
    EXPECT_TRUE(readBytes(path("alle.csv")).contains(";\"Brot; Butter\";"));
    // the current vouchers: the options of vouchers
    r = run({"export", file, "--format", "xml", "--out", path("feb.xml"), "--search", "brot"},
            "Geheim\n");
    // The filter leaves one of the two vouchers, and the message must change to the singular along
    // with it.
    EXPECT_TRUE(r.err.contains("1 Beleg exportiert !!!")) << r.err.toStdString();
    r = run({"export", file, "--format", "csv", "--out", path("leer.csv"), "--search", "nix"},
            "Geheim\n");
    // An export without vouchers counts as a failure with a message of its own. A format the
    // program does not know is a usage error instead.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Keine Belege zum Export gefunden !!!"));
    EXPECT_EQ(run({"export", file, "--format", "doc", "--out", path("x")}, "Geheim\n").exitCode, 2);

    r = run({"print", file, "--out", path("liste.pdf"), "--node", "2024.02"}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // drawn from shaped glyphs, its text is still the text a reader finds
    const auto pdf = InspectDocument("liste.pdf", readBytes(path("liste.pdf")));
    ASSERT_TRUE(std::holds_alternative<DocumentIntake>(pdf));
    EXPECT_TRUE(std::get<DocumentIntake>(pdf).text.contains("Brot; Butter"));
    EXPECT_TRUE(std::get<DocumentIntake>(pdf).text.contains("Essen"));
    r = run({"print", file, "--out", path("liste.html"), "--node", "2024.02"}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString page = QString::fromUtf8(readBytes(path("liste.html")));
    EXPECT_TRUE(page.contains("Familie - Februar 2024") || page.contains("Familie - "))
        << page.toStdString();
    EXPECT_TRUE(page.contains("Brot; Butter"));
    // 5 + 7,50 gives the expense of 12,50. The page is for people and shows the German form with
    // the currency sign, unlike the vouchers command with its point.
    EXPECT_TRUE(page.contains("Summe [EUR]:</th><th align='right'>-12,50 €</th>"));
}

// Tries to aim every kind of output at something that must not be replaced: the open data file
// under several names, another data file, a folder, a missing folder and the names of database
// side files. Each case must fail and leave its target as it was.
TEST_F(CliTest, OutputsNeverReplaceADataFileOrAnythingButAFile) {
    const QString file = withOneExpense("5");
    const QString other = newDataFile("anderer.wbq");
    QDir().mkpath(path("ordner.pdf"));
    // Symbolic links with the endings of the different outputs, so that a check of the ending does
    // not refuse them before the check of the target is reached.
    ASSERT_TRUE(QFile::link(file, path("verweis.xml")));
    ASSERT_TRUE(QFile::link(file, path("verweis.pdf")));
    ASSERT_TRUE(QFile::link(file, path("verweis.png")));
    // A hard link is a second name for the same file, with no link to follow and no path in
    // common. Only a comparison of the file's identity can tell that "zweitname.csv" is the data
    // file.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                     QFile::encodeName(path("zweitname.csv")).constData()),
              0);
    const QByteArray before = readBytes(file);
    struct Case {
        QStringList args;
        QString target;
    };
    // 'other' is not the file being exported, so protecting just the open data file would not be
    // enough for its case. The names ending in -journal and -wal are free at this point; they are
    // refused because SQLite looks for such files beside a database and would treat an export as
    // part of it.
    const Case cases[] = {
        {{"export", file, "--format", "xml", "--out", file}, file},
        {{"export", file, "--format", "xml", "--out", path("verweis.xml")}, path("verweis.xml")},
        {{"export", file, "--format", "csv", "--out", path("zweitname.csv")},
         path("zweitname.csv")},
        {{"export", file, "--format", "xlsx", "--out", other}, other},
        {{"export", file, "--format", "html", "--out", path("ordner.pdf")}, path("ordner.pdf")},
        {{"print", file, "--out", path("verweis.pdf")}, path("verweis.pdf")},
        {{"print", file, "--out", path("ordner.pdf")}, path("ordner.pdf")},
        {{"print", file, "--out", path("fehlt/liste.pdf")}, path("fehlt/liste.pdf")},
        {{"chart", file, "--kind", "pie", "--out", path("verweis.png")}, path("verweis.png")},
        // named like a data file's journal: the next opening would take it for one
        {{"export", file, "--format", "csv", "--out", file + "-journal"}, file + "-journal"},
        {{"export", file, "--format", "html", "--out", other + "-wal"}, other + "-wal"},
    };
    for (const Case& c : cases) {
        // isFile() follows symbolic links, so for a link this is the content of the data file
        // behind it. Folders and names that do not exist give an empty array and are left out of
        // the comparison below.
        const QByteArray target = QFileInfo(c.target).isFile() ? readBytes(c.target) : QByteArray();
        const Result r = run(c.args, "Geheim\n");
        EXPECT_EQ(r.exitCode, 1) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("wird nicht geschrieben") ||
                    r.err.contains("kann nicht angelegt"))
            << r.err.toStdString();
        // the user's message, without module and line (those come with --trace)
        EXPECT_TRUE(r.err.contains("Fehler: ") && !r.err.contains("Modul:")) << r.err.toStdString();
        if (!target.isEmpty())
            EXPECT_EQ(readBytes(c.target), target) << c.args.join(' ').toStdString();
    }
    // Checked once more after the whole table, since several cases reach the data file through
    // another name.
    EXPECT_EQ(readBytes(file), before);
    // The same refusal with --trace shows the origin of the error, which the loop above requires
    // to be absent from the ordinary message.
    EXPECT_TRUE(run({"--trace", "export", file, "--format", "xml", "--out", file}, "Geheim\n")
                    .err.contains("Modul: "));
    EXPECT_TRUE(QFileInfo(path("ordner.pdf")).isDir());
    // The case "fehlt/liste.pdf" must not create the folder on the way to its refusal.
    EXPECT_FALSE(QFileInfo::exists(path("fehlt")));
    // Writing into /dev/full always fails for lack of space, but root could replace the device
    // itself by renaming a finished file onto it. Other users lack the right to do that, so the
    // check is made for root alone.
    if (::geteuid() == 0) { // a device is no file to replace, not even for root
        EXPECT_EQ(
            run({"export", file, "--format", "csv", "--out", "/dev/full"}, "Geheim\n").exitCode, 1);
        EXPECT_TRUE(QFileInfo("/dev/full").isFile() == false);
    }

    // nothing found: an existing file stays as it was
    writeBytes(path("alt.csv"), "alt");
    // The search has no hit. An export that opened its target before it knew the vouchers would
    // leave an empty file in place of "alt".
    EXPECT_EQ(run({"export", file, "--format", "csv", "--out", path("alt.csv"), "--search", "nix"},
                  "Geheim\n")
                  .exitCode,
              1);
    EXPECT_EQ(readBytes(path("alt.csv")), "alt");
    // no picture format of the chart: a usage error
    EXPECT_EQ(run({"chart", file, "--kind", "pie", "--out", path("bild.bmp")}, "Geheim\n").exitCode,
              2);
    // nor a name without an ending: nothing is written under another name
    EXPECT_EQ(run({"chart", file, "--kind", "pie", "--out", path("bild")}, "Geheim\n").exitCode, 2);
    // With "bild" as the name, adding an ending of the program's own choice would create or
    // replace a file the user did not name.
    EXPECT_FALSE(QFileInfo::exists(path("bild.jpg")));
}

// Looks at three properties of a written file: a new one follows the umask, an existing one keeps
// its mode, and a remark that starts like a formula reaches a spreadsheet as text.
TEST_F(CliTest, ExportsFollowTheUmaskAndKeepAFilesModeAndNeverWriteFormulas) {
    const QString file = withOneExpense("5");
    EXPECT_EQ(run({"book", file, "--date", "02.02.2024", "--kind", "Essen", "--account", "100",
                   "--amount", "1", "--remark", "=HYPERLINK(\"http://x\")"},
                  "Geheim\n")
                  .exitCode,
              0);
    // The child process inherits this mask. It is put back as soon as the export has run, so that
    // later files of this process get their usual mode.
    const mode_t old = ::umask(077);
    const Result r = run({"export", file, "--format", "xlsx", "--out", path("a.xlsx")}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Qt's permission flags use one hexadecimal digit for each class: owner, current user, group
    // and others, from left to right. 0x0077 thus covers group and others, and the mask 077 must
    // leave both without rights.
    EXPECT_EQ(QFile::permissions(path("a.xlsx")) & 0x0077, 0);
    ::umask(old);
    writeBytes(path("b.csv"), "alt");
    // Read and write for the owner, read for the group. The mode differs from what a usual umask
    // gives a new file, so a replacement that forgot the old mode would show.
    QFile::setPermissions(path("b.csv"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(run({"export", file, "--format", "csv", "--out", path("b.csv")}, "Geheim\n").exitCode,
              0);
    // 0x0640 in Qt's flags means the current user reads and writes, the group reads and others
    // have nothing. The mask 0x0777 leaves out the leading owner digit, which repeats the user's
    // rights here.
    EXPECT_EQ(QFile::permissions(path("b.csv")) & 0x0777, 0x0640);
    const QByteArray csv = readBytes(path("b.csv"));
    // The apostrophe before the equals sign makes a spreadsheet take the cell as text. The quotes
    // inside the remark are doubled, as CSV requires within a quoted field.
    EXPECT_TRUE(csv.contains(";\"'=HYPERLINK(\"\"http:")) << csv.constData();
    // An amount must stay a plain number even with a minus in front. The guard against formulas
    // may not put its apostrophe there, or spreadsheets could no longer add the column.
    EXPECT_TRUE(csv.contains(";-5.000000;") || csv.contains(";5.000000;")) << csv.constData();
}

// A nearly full disk, made real by a small tmpfs (mounting needs root).
TEST_F(CliTest, AFullDiskIsAFailureAndLeavesNothing) {
    // Skipped rather than failed, so the suite can be run by an ordinary user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system to fill needs root";
    const QString file = path("haus.wbq");
    // Made on the normal disk before the small one is mounted. 3000 vouchers are enough to make
    // the outputs larger than the space that will be left.
    ASSERT_EQ(run({"demo", file, "--vouchers", "3000"}).exitCode, 0);
    const QString full = path("voll");
    QDir().mkpath(full);
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=512k", "tmpfs", full}) != 0)
        GTEST_SKIP() << "this machine lets no tmpfs be mounted";
    // Runs on every way out of the test, a failed ASSERT included, so the mount does not outlive
    // it. It stands after the mount succeeded, as there is nothing to undo before that.
    const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {full}); });
    // all but 16 KiB taken
    {
        QFile filler(full + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        // 524288 - 16384 = 507904 bytes are taken, which leaves 16 KiB. A few first blocks can
        // still be written, so the failure comes in the middle of an output and not when it is
        // opened.
        filler.write(QByteArray(512 * 1024 - 16 * 1024, 'x'));
    }
    const QStringList outputs[] = {
        {"export", file, "--format", "csv", "--out", full + "/a.csv"},
        {"export", file, "--format", "html", "--out", full + "/a.html"},
        {"export", file, "--format", "excel", "--out", full + "/a.xls"},
        {"export", file, "--format", "xml", "--out", full + "/a.xml"},
        {"export", file, "--format", "xlsx", "--out", full + "/a.xlsx"},
        {"print", file, "--out", full + "/a.html", "--node", "top100"},
        {"print", file, "--out", full + "/a.pdf", "--node", "top100"},
        {"chart", file, "--kind", "bar", "--out", full + "/a.png"},
    };
    for (const QStringList& args : outputs) {
        const Result r = run(args, "demo\n");
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString() << r.err.toStdString();
        // the system's reason, never "Unknown error"; the file the user named
        // (the xlsx library prints a line of its own before the program's)
        const QString message = r.err.mid(r.err.indexOf("Fehler: "));
        EXPECT_TRUE(message.contains("No space left on device") ||
                    message.contains("unvollständig"))
            << r.err.toStdString();
        EXPECT_FALSE(message.contains("Unknown error") || message.contains(".wbq~"))
            << r.err.toStdString();
        // Hidden files are listed too, so a temporary file left behind counts as a failure. It
        // would also take up the space that the next output in the table starts with.
        EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"})
            << args.join(' ').toStdString();
    }
}

// Groups three commands that need little setup. None of these calls passes a password, so
// compacting and backing up have to work without one.
TEST_F(CliTest, CompactBackupAndSudoku) {
    const QString file = newDataFile("Haus.wbq");
    Result r = run({"compact", file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Datenbasis reorganisiert..."));
    r = run({"backup", file, "--anonymise"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The path of the copy is all that goes to standard output, so a script can take it from
    // there. The messages go to standard error.
    const QString copy = r.out.trimmed();
    EXPECT_TRUE(copy.startsWith(path("data/Pellmore Systems/WBQ/Sicherungen/Haus_")))
        << copy.toStdString();
    // The name starts with that of the data file and ends with "Sik.wbq"; the part between is left
    // open by the two checks.
    EXPECT_TRUE(copy.endsWith("Sik.wbq"));
    EXPECT_TRUE(r.err.contains("-> Ja"));
    // the copies are for the user's eyes only
    EXPECT_EQ(QFile::permissions(QFileInfo(copy).absolutePath()) & 0x0077, 0);
    // In an anonymised copy a kind's name is its own number as text. Counting the names that
    // differ from their number must therefore give 0.
    EXPECT_EQ(GetSqlCount(*connect(copy), "*", "KIND", "KNAME<>CAST(ID AS TEXT)"), 0);
    EXPECT_EQ(run({"compact", path("fehlt.wbq")}).exitCode, 1);

    r = run({"sudoku", "--seed", "7"});
    ASSERT_EQ(r.exitCode, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // Two lines of 81 characters, one for each cell of a 9 by 9 grid.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 81);
    EXPECT_EQ(lines[1].size(), 81);
    EXPECT_EQ(run({"sudoku", "--seed", "7"}).out, r.out); // the same seed, the same puzzle
}

// When the user has placed a link where the backup folder belongs, the folder behind it may be
// shared with others. Making it private, as the program does with its own folder, would lock them
// out.
TEST_F(CliTest, ABackupFolderLinkedElsewhereKeepsItsMode) {
    const QString file = newDataFile("Haus.wbq");
    const QString shared = path("geteilt");
    QDir().mkpath(shared);
    // Set outright because mkpath follows the umask of the process, and the comparison below needs
    // a known mode of 0755.
    QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::ExeOther);
    QDir().mkpath(path("data/Pellmore Systems/WBQ"));
    ASSERT_TRUE(QFile::link(shared, path("data/Pellmore Systems/WBQ/Sicherungen")));
    const Result r = run({"backup", file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.trimmed().startsWith(path("data/Pellmore Systems/WBQ/Sicherungen/Haus_")));
    EXPECT_EQ(QFile::permissions(shared) & 0x0777, 0x0755);
    // The link itself must survive. Replacing it with a real folder would send later backups to a
    // place the user did not choose.
    EXPECT_TRUE(QFileInfo(path("data/Pellmore Systems/WBQ/Sicherungen")).isSymLink());
    // The copy went through the link into the shared folder, and no temporary file is left beside
    // it.
    EXPECT_EQ(QDir(shared).entryList(QDir::Files).size(), 1);
}

// Only regular files are read: a device, a pipe or a folder is refused at
// once (reading /dev/zero never ends, a pipe waits for its writer).
TEST_F(CliTest, OnlyRegularFilesAreRead) {
    const QString file = withOneExpense("5");
    const QString fifo = path("rohr");
    // Nobody writes to this pipe, so a plain open for reading would block. The program has to look
    // at the type of the file before it opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(path("ordner"));
    const QStringList inputs[] = {
        {"import-statement", file, "--statement", "/dev/zero", "--dry-run"},
        {"import-statement", file, "--statement", fifo, "--dry-run"},
        {"import-statement", file, "--statement", path("ordner"), "--dry-run"},
        {"import-csv", file, "--account", "100", "--csv", fifo, "--dry-run"},
        {"info", fifo},
    };
    // A command that began to read would fill memory or hang, and would fail at the time limit in
    // run().
    for (const QStringList& args : inputs) {
        const Result r = run(args, "Geheim\n");
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString() << r.err.toStdString();
        // The wording depends on which command meets the file first: the imports and the opening
        // of a data file have messages of their own.
        EXPECT_TRUE(r.err.contains("keine gewöhnliche Datei") ||
                    r.err.contains("keine Datenbasis") || r.err.contains("kann nicht geöffnet"))
            << r.err.toStdString();
    }
}

// Takes one statement through a dry run, an import that saves its column settings and a second
// import that relies on them. The account was added with spaces in its number and is named without
// them in the imports.
TEST_F(CliTest, ImportCsvReadsAStatementAndBooksItInOneRun) {
    const QString file = newDataFile("haus.wbq");
    for (const QStringList& setup :
         {QStringList{"add-account", file, "--number", "DE89 3704 0044 0532 0130 00", "--bank-code",
                      "1"},
          QStringList{"add-kind", file, "--name", "Einkauf", "--expense"}})
        ASSERT_EQ(run(setup, "Geheim\n").exitCode, 0);
    // a statement in the shape German banks write: Windows-1252, metadata,
    // a quoted separator, a text broken over two lines, a footer line
    QFile csv(path("auszug.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // Written as single bytes, so the file is in Windows-1252 whatever the encoding of this
    // source. The literal is split after \xe4 because the c of "ckerei" is a hexadecimal digit and
    // would be taken into the escape.
    csv.write("Kontoauszug;Girokonto\r\n"
              "Zeitraum;01.05.2024 - 31.05.2024\r\n"
              "Buchungstag;Empf\xe4nger;Verwendungszweck;Betrag\r\n"
              "02.05.2024;\"M\xfcller; B\xe4"
              "ckerei\";\"Br\xf6tchen\nund Kuchen\";-12,50\r\n"
              "03.05.2024;Markt;Obst;\"-1.234,56\"\r\n"
              "03.05.2024;Markt;Obst;-1.234,56\r\n"
              "Kontostand;;;\r\n");
    csv.close();
    // The first three lines are skipped: two of metadata and the one with the column titles.
    // Columns are counted from 1, so 4 is "Betrag", and the two remark columns are joined into one
    // text.
    const QStringList import{"import-csv",   file,
                             "--account",    "DE89370400440532013000",
                             "--csv",        path("auszug.csv"),
                             "--skip",       "3",
                             "--date-col",   "1",
                             "--amount-col", "4",
                             "--rem1",       "2",
                             "--rem2",       "3"};
    // a dry run changes nothing, the settings included: the pair is refused
    EXPECT_EQ(run(import + QStringList{"--dry-run", "--save-settings"}, "Geheim\n").exitCode, 2);
    // Prints the rows as they would be booked, without booking them or keeping the settings.
    Result r = run(import + QStringList{"--dry-run"}, "Geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("3 Belege eingelesen... (1 Zeilen ausgelassen, 0 durch Regeln "
                               "zugeordnet)"))
        << r.err.toStdString();
    // The umlauts arrive correctly, the line break inside the quotes has become a space, and
    // -1.234,56 is printed as -1234.56. The last column is empty because neither a rule nor an
    // option gives a kind.
    EXPECT_EQ(r.out, "02.05.2024\t-12.50\tMüller; Bäckerei Brötchen und Kuchen\t\n"
                     "03.05.2024\t-1234.56\tMarkt Obst\t\n"
                     "03.05.2024\t-1234.56\tMarkt Obst\t\n");
    EXPECT_TRUE(r.err.contains("Zeile 8 ausgelassen (weder Datum noch Betrag): Kontostand;;;"))
        << r.err.toStdString();
    // Names no columns at all. It would succeed if one of the dry runs above had stored them.
    ASSERT_EQ(run({"import-csv", file, "--account", "DE89370400440532013000", "--csv",
                   path("auszug.csv"), "--dry-run"},
                  "Geheim\n")
                  .exitCode,
              1); // no settings were saved by the dry runs
    // the saved settings serve the next run; the two equal "Markt" rows of
    // one statement are two bookings
    ASSERT_EQ(
        run(import + QStringList{"--save-settings", "--kind", "einkauf"}, "Geheim\n").exitCode, 0);
    // Gives the file, the account and the kind; the columns and the skipped lines have to come
    // from what the previous run saved.
    r = run({"import-csv", file, "--account", "DE89370400440532013000", "--csv", path("auszug.csv"),
             "--kind", "einkauf"},
            "Geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // the second run meets the first one's vouchers: asked, and answered No
    EXPECT_EQ(r.err.count("Ein gleicher Buchungsbetrag"), 3) << r.err.toStdString();
    // Three rows were read and none booked, since a question without an answer on the command line
    // counts as no.
    EXPECT_TRUE(r.err.contains("0 Belege von 3 importiert..."));
    auto db = connect(file);
    // The statement has -12,50. The voucher stores the amount without the sign, and INCOME=0 marks
    // it as an expense.
    EXPECT_EQ(GetSqlValue(*db, "AMOUNT", "VOUCHER", "REM LIKE 'Müller%'"), QVariant(12.5));
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "INCOME=0 AND KIND_ID>0"), 3);
}

// Imports a bank statement in the XML format camt.053 twice and then moves its voucher to another
// account. The bank's reference for a booking has to identify it through all of this, so that it
// is not booked a second time.
TEST_F(CliTest, ImportStatementBooksACamtFileOnceAndComparesTheMovements) {
    const QString file = newDataFile("haus.wbq");
    for (const QStringList& setup :
         {QStringList{"add-account", file, "--number", "DE02 1203 0000 0000 2020 51", "--bank-code",
                      "12030000"},
          QStringList{"add-kind", file, "--name", "Einkauf", "--expense"}})
        ASSERT_EQ(run(setup, "Geheim\n").exitCode, 0);
    QFile xml(path("auszug.xml"));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    // Two entries: 12.50 booked with the reference A1, and 5.00 that is still pending and has no
    // reference. Both are debits, which is told by DBIT and not by a sign in the amount.
    xml.write("<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:"
              "camt.053.001.02\"><BkToCstmrStmt><Stmt><Id>7</Id><Acct><Id><IBAN>"
              "DE02120300000000202051</IBAN></Id></Acct>"
              "<Ntry><Amt Ccy=\"EUR\">12.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>"
              "<BookgDt><Dt>2024-05-02</Dt></BookgDt><AcctSvcrRef>A1</AcctSvcrRef><NtryDtls>"
              "<TxDtls><RltdPties><Cdtr><Nm>B\xc3\xa4"
              "ckerei</Nm></Cdtr></RltdPties><RmtInf>"
              "<Ustrd>Br\xc3\xb6tchen</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>"
              "<Ntry><Amt Ccy=\"EUR\">5.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>PDNG</Sts>"
              "<BookgDt><Dt>2024-05-03</Dt></BookgDt></Ntry>"
              "</Stmt></BkToCstmrStmt></Document>");
    xml.close();
    const QStringList import{"import-statement", file,     "--statement",
                             path("auszug.xml"), "--kind", "Einkauf"};
    // --pending adds the pending entry to the listing. As a dry run this leaves the file empty, so
    // the import below still finds the booking new.
    Result r = run(import + QStringList{"--dry-run", "--pending"}, "Geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The last line sets the bank's movements against the program's for the days of the booked
    // entries: -12.50 against 0.00, as nothing has been imported yet. The pending 5.00 is listed
    // but not part of that sum.
    EXPECT_EQ(r.out, "02.05.2024\t-12.50\tBäckerei\tBrötchen\tEinkauf\tneu\n"
                     "03.05.2024\t-5.00\t\t\tEinkauf\tvorgemerkt\n"
                     "Umsätze\tDE02120300000000202051\t02.05.2024\t02.05.2024\t-12.50\t0.00"
                     "\tDifferenz\n");
    r = run(import, "Geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Two entries were read and one was booked. A pending entry can still change or vanish, so it
    // waits until the bank has booked it.
    EXPECT_TRUE(r.err.contains("1 Beleg von 2 importiert...")) << r.err.toStdString();
    // With the voucher in place both sides show -12.50, and the comparison says ok.
    EXPECT_TRUE(r.out.endsWith("-12.50\t-12.50\tok\n")) << r.out.toStdString();
    // again: nothing new, nothing asked
    r = run(import + QStringList{"--dry-run"}, "Geheim\n");
    // Looks at the first line alone. The state has gone from "neu" to "vorhanden", which shows
    // that the entry was recognised by what the first import stored.
    EXPECT_EQ(r.out.section('\n', 0, 0),
              "02.05.2024\t-12.50\tBäckerei\tBrötchen\tEinkauf\tvorhanden");
    r = run(import, "Geheim\n");
    EXPECT_TRUE(r.err.contains("0 Belege von 2 importiert...")) << r.err.toStdString();
    // One voucher after two imports.
    EXPECT_EQ(GetSqlCount(*connect(file), "*", "VOUCHER", "1=1"), 1);
    // booked onto the wrong account, moved to the right one: its reference goes
    // with it, and the statement finds it there
    ASSERT_EQ(run({"add-account", file, "--number", "4711", "--cash"}, "Geheim\n").exitCode, 0);
    // The filter on the kind selects what is moved, and just one voucher fits.
    r = run({"move", file, "--from", "DE02120300000000202051", "--to", "4711", "--kind", "Einkauf"},
            "Geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("1 Beleg verschoben")) << r.err.toStdString();
    // --account sends the import to "4711" instead of the account named in the statement. The
    // entry is still known there, so the reference was moved along with the voucher.
    r = run(import + QStringList{"--dry-run", "--account", "4711"}, "Geheim\n");
    EXPECT_TRUE(r.out.startsWith("02.05.2024\t-12.50\tBäckerei\tBrötchen\tEinkauf\tvorhanden\n"))
        << r.out.toStdString();
    // An account that does not exist gives 1; leaving out the target altogether gives 2.
    EXPECT_EQ(run({"move", file, "--from", "4711", "--to", "fehlt"}, "Geheim\n").exitCode, 1);
    EXPECT_EQ(run({"move", file, "--from", "4711"}, "Geheim\n").exitCode, 2);
    // a file that is no statement changes nothing
    r = run({"import-statement", file, "--statement", path("haus.wbq")}, "Geheim\n");
    // The data file itself serves as an input that exists and can be read but has the wrong
    // content.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("kein Kontoauszug")) << r.err.toStdString();
}

// The bank's balances kept by the import, beside the program's, and the
// balance ahead.
TEST_F(CliTest, ReconcileAndForecastShowTheBankBesideTheProgram) {
    const QString file = newDataFile("haus.wbq");
    for (const QStringList& setup :
         {QStringList{"add-account", file, "--number", "DE02120300000000202051"},
          QStringList{"add-kind", file, "--name", "Einkauf", "--expense"}})
        ASSERT_EQ(run(setup, "Geheim\n").exitCode, 0);
    QFile sta(path("auszug.sta"));
    ASSERT_TRUE(sta.open(QIODevice::WriteOnly));
    // A statement in the format MT940. The opening balance is 100,00 on 1 May 2024, one debit of
    // 12,50 follows on 2 May, and the closing balance is 100,00 - 12,50 = 87,50.
    sta.write(":20:S\n:25:DE02120300000000202051\n:28C:1\n:60F:C240501EUR100,00\n"
              ":61:2405020502D12,50NMSCNONREF\n:86:005?00KARTE?32Markt\n"
              ":62F:C240502EUR87,50\n-\n");
    sta.close();
    // --take-opening makes the bank's opening balance the account's own, so that the program's
    // balance can be compared with the bank's from the first movement on.
    Result r = run({"import-statement", file, "--statement", path("auszug.sta"), "--kind",
                    "Einkauf", "--take-opening"},
                   "Geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Anfangsbestand am 02.05.2024: 100,00 €")) << r.err.toStdString();
    const QStringList reconcile{"reconcile", file, "--account", "DE02120300000000202051"};
    r = run(reconcile, "Geheim\n");
    // The columns are the day, the bank's balance, the program's balance and the difference. On 1
    // May the program has no balance yet, because its opening counts from 2 May, and the day is
    // left blank instead of being reported as a difference.
    EXPECT_EQ(r.out, "01.05.2024\t100.00\t\t\n02.05.2024\t87.50\t87.50\t0.00\n"
                     "übereinstimmend\n");
    // another opening balance: the program parts from the bank on its day
    r = run({"set-opening", file, "--account", "DE02120300000000202051", "--opening", "90",
             "--opening-date", "1.5.2024", "--limit", "1.000"},
            "Geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run(reconcile, "Geheim\n");
    // With an opening of 90 on 1 May the program has 90 against 100 and then 90 - 12.50 = 77.50
    // against 87.50. The gap is -10 on both days, and the first of them is named, as that is where
    // a search for the cause begins.
    EXPECT_EQ(r.out, "01.05.2024\t100.00\t90.00\t-10.00\n02.05.2024\t87.50\t77.50\t-10.00\n"
                     "erster Unterschied\t01.05.2024\n");
    EXPECT_EQ(run({"set-opening", file, "--account", "DE02120300000000202051", "--opening", "90"},
                  "Geheim\n")
                  .exitCode,
              1); // a day is needed
    r = run({"forecast", file, "--account", "DE02120300000000202051", "--months", "2"}, "Geheim\n");
    // The file holds no standing orders, so there is nothing ahead to list and the forecast is
    // today's balance alone.
    EXPECT_EQ(r.out, QDate::currentDate().toString("dd.MM.yyyy") + "\t77.50\tStand heute\n");
    // A forecast over no months is a usage error.
    EXPECT_EQ(
        run({"forecast", file, "--account", "DE02120300000000202051", "--months", "0"}, "Geheim\n")
            .exitCode,
        2);
    // a purchase typed on a day the bank reported, which no statement confirmed
    ASSERT_EQ(run({"book", file, "--date", "2.5.2024", "--kind", "Einkauf", "--account",
                   "DE02120300000000202051", "--amount", "3,20", "--remark", "Kiosk"},
                  "Geheim\n")
                  .exitCode,
              0);
    // Lists the vouchers on days covered by the bank that came from no statement. "Kiosk" was
    // typed by hand on such a day, while "Markt" came with the import and must stay out.
    r = run({"vouchers", file, "--node", "unconfirmed"}, "Geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("\tKiosk\n")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("Markt")) << r.out.toStdString();
}

// Two files are opened in one run, so two passwords are read: first that of the file being
// written, then that of the source. Swapped or missing lines would look like a wrong password.
TEST_F(CliTest, ImportWbqTakesTheSourcesPasswordFromTheSecondLine) {
    const QString file = newDataFile("haus.wbq");
    const QString source = path("quelle.wbq");
    ASSERT_EQ(run({"demo", source, "--vouchers", "40", "--years", "1"}).exitCode, 0);
    // The first password is right and the second wrong, so the refusal has to come from the
    // source.
    Result r = run({"import-wbq", file, "--source", source}, "Geheim\nfalsch\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Passwort ungültig !!!")) << r.err.toStdString();
    r = run({"import-wbq", file, "--source", source}, "Geheim\ndemo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Takes the number of vouchers from the second word of the program's message, since it need
    // not equal the 40 that were generated. Text that is no number gives 0, which the next check
    // catches.
    const int read = r.err.section(' ', 1, 1).toInt();
    EXPECT_GT(read, 0);
    EXPECT_EQ(r.out, QString(" %1 Belege importiert, (0 Duplikate)\n").arg(read));
    // The same source again: every voucher of the first run is now a duplicate, so the two numbers
    // in the message change places.
    r = run({"import-wbq", file, "--source", source}, "Geheim\ndemo\n");
    EXPECT_EQ(r.out, QString(" 0 Belege importiert, (%1 Duplikate)\n").arg(read));
    // The date does not exist, and this is noticed before any password is needed; none is supplied
    // here.
    EXPECT_EQ(run({"import-wbq", file, "--source", source, "--from", "31.02.2024"}).exitCode, 2);
}

// Stores two rules, checks how they are listed, and imports a statement without --kind so that the
// kinds can come from the rules alone.
TEST_F(CliTest, RulesAreKeptInTheFileAndGiveImportedRowsTheirKind) {
    const QString file = newDataFile("haus.wbq");
    for (const QStringList& setup :
         {QStringList{"add-account", file, "--number", "100", "--bank-code", "1"},
          QStringList{"add-kind", file, "--name", "Einkauf", "--expense"},
          QStringList{"add-kind", file, "--name", "Gehalt", "--income"}})
        ASSERT_EQ(run(setup, "Geheim\n").exitCode, 0);
    Result r = run({"rules", file, "add", "--text", "markt", "--kind", "einkauf"}, "Geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The command prints the number of the new rule. It is kept for the comparison below and for
    // the deletion at the end.
    const QString id = r.out.trimmed();
    ASSERT_EQ(run({"rules", file, "add", "--text", "Firma", "--kind", "Gehalt", "--account", "100"},
                  "Geheim\n")
                  .exitCode,
              0);
    EXPECT_EQ(run({"rules", file, "add", "--text", "x", "--kind", "Fehlt"}, "Geheim\n").exitCode,
              1);
    // The second rule has the next number but is listed first, so the order is not that of entry.
    // The last column holds the account a rule is limited to and is empty for a rule without one.
    EXPECT_EQ(
        run({"rules", file, "list"}, "Geheim\n").out,
        QString("%1\tFirma\tGehalt\t100\n%2\tmarkt\tEinkauf\t\n").arg(id.toInt() + 1).arg(id));
    // unsigned amounts with S/H: the rules give the kinds
    QFile csv(path("auszug.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // The amounts have no sign. The fourth column has S for a debit and H for a credit, so 7,50
    // with S is an expense and 2.023,00 with H an income.
    csv.write(
        "02.05.2024;MARKT Nord;7,50;S\n03.05.2024;Firma;2.023,00;H\n04.05.2024;Bank;1,00;S\n");
    csv.close();
    const QStringList import{
        "import-csv", file, "--account",    "100", "--csv",      path("auszug.csv"),
        "--date-col", "1",  "--amount-col", "3",   "--sign-col", "4",
        "--rem1",     "2"};
    r = run(import + QStringList{"--dry-run"}, "Geheim\n");
    // The rule "markt" finds "MARKT Nord", so the text is compared without regard to case and may
    // be a part of the remark. No rule fits "Bank", and its kind stays empty.
    EXPECT_EQ(r.out, "02.05.2024\t-7.50\tMARKT Nord\tEinkauf\n"
                     "03.05.2024\t2023.00\tFirma\tGehalt\n"
                     "04.05.2024\t-1.00\tBank\t\n");
    // The row without a kind cannot be booked, which leaves 2 of 3. It is passed over and does not
    // stop the import.
    r = run(import, "Geheim\n");
    EXPECT_TRUE(r.err.contains("2 Belege von 3 importiert...")) << r.err.toStdString();
    // The first deletion succeeds, the second no longer finds the rule, and a deletion without a
    // number is a usage error.
    EXPECT_EQ(run({"rules", file, "delete", id}, "Geheim\n").exitCode, 0);
    EXPECT_EQ(run({"rules", file, "delete", id}, "Geheim\n").exitCode, 1);
    EXPECT_EQ(run({"rules", file, "delete"}, "Geheim\n").exitCode, 2);
}

// Reads the budgets of a demo file and the evaluations built on them. The figures depend on the
// generator and on the current day, so mostly the shape of the output is checked.
TEST_F(CliTest, BudgetsAndTheirEvaluationsAreReadFromTheCommandLine) {
    const QString file = path("demo.wbq");
    ASSERT_EQ(run({"demo", file, "--vouchers", "300", "--years", "1"}).exitCode, 0);
    Result r = run({"budgets", file, "list"}, "demo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The first field of the first budget, used further down to name that budget for the history.
    const QString first = r.out.section('\t', 0, 0);
    // a copy that would overlap the next year's budget is refused
    r = run({"budgets", file, "add", "--group", "wohnen", "--code", "W2", "--from", "01.03.2026",
             "--to", "30.04.2026", "--amount", "1.200,50"},
            "demo\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Zeitraum des Budget bereits vorhanden !!!")) << r.err.toStdString();
    r = run({"budget-status", file}, "demo\n");
    ASSERT_EQ(r.exitCode, 0);
    const QStringList bars = r.out.split('\n', Qt::SkipEmptyParts);
    // At least one budget and the closing balance line. The ASSERT protects the calls to first()
    // and last(), which must not be made on an empty list.
    ASSERT_GE(bars.size(), 2);
    EXPECT_TRUE(bars.last().startsWith("Bilanz\t")) << r.out.toStdString();
    // A code, a number with exactly one decimal, one of three colours and a text that starts with
    // "Budget: ", separated by tabs.
    EXPECT_TRUE(QRegularExpression("^\\S+\t\\d+\\.\\d\t(green|yellow|red)\tBudget: ")
                    .match(bars.first())
                    .hasMatch())
        << bars.first().toStdString();
    r = run({"history", file, "--cumulative", "--budget", first}, "demo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.count('\n'), 14); // the title and 13 months
    EXPECT_TRUE(r.out.startsWith("Verlauf Bilanz '"));
    r = run({"pivot", file}, "demo\n");
    EXPECT_TRUE(r.out.startsWith("Monat\tAusgaben\t"));
    r = run({"chart", file, "--kind", "trend", "--out", path("trend.png"), "--width", "400",
             "--height", "300"},
            "demo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // These four bytes begin every PNG file, so the picture really has the format that the ending
    // promises.
    EXPECT_TRUE(readBytes(path("trend.png")).startsWith("\x89PNG"));
    EXPECT_EQ(run({"chart", file, "--kind", "torte", "--out", path("x.png")}, "demo\n").exitCode,
              2);
}

namespace {

// The members of a ZIP file: name -> bytes.
QMap<QString, QByteArray> zipMembers(const QString& path) {
    QMap<QString, QByteArray> members;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    // An archive that cannot be opened gives an empty map. The comparison of names in the test
    // then fails with a readable message.
    if (!z)
        return members;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        // The buffer gets the unpacked size stated in the archive, and one read fills it. That
        // suits the small archives the tests make themselves.
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // QMap keeps its keys sorted, so the tests list the expected names in sorted order,
        // whatever their order in the archive.
        members.insert(QString::fromUtf8(st.name), data);
    }
    zip_close(z);
    return members;
}

} // namespace

// Builds a tax year from five vouchers and checks the figures, the refusals and the package for
// the adviser. The vouchers are numbered 1 to 5 in the order of the bookings below, and later
// steps refer to them by these numbers.
TEST_F(CliTest, TheTaxYearFromKindsOnLinesLabourSharesAndOnePackage) {
    const QString file = newDataFile("steuer.wbq");
    for (const QStringList& setup :
         {QStringList{"add-account", file, "--number", "100", "--bank-code", "1"},
          QStringList{"add-account", file, "--number", "Kasse", "--cash"},
          QStringList{"add-kind", file, "--name", "Handwerker", "--expense", "--tax", "35a-3"},
          QStringList{"add-kind", file, "--name", "Spenden", "--expense"},
          QStringList{"set-tax", file, "--kind", "spenden", "--tax", "SA-SPENDEN"},
          QStringList{"book", file, "--date", "10.03.2025", "--kind", "Handwerker", "--account",
                      "100", "--amount", "1.000,00", "--labour", "400,00"},
          QStringList{"book", file, "--date", "11.03.2025", "--kind", "Handwerker", "--account",
                      "100", "--amount", "250,00"},
          QStringList{"book", file, "--date", "12.03.2025", "--kind", "Handwerker", "--account",
                      "Kasse", "--amount", "80,00", "--labour", "80"},
          QStringList{"book", file, "--date", "01.04.2025", "--kind", "Spenden", "--account", "100",
                      "--amount", "50,00"},
          QStringList{"book", file, "--date", "02.04.2025", "--kind", "Spenden", "--account", "100",
                      "--amount", "70,00", "--no-tax"}})
        ASSERT_EQ(run(setup, "Geheim\n").exitCode, 0) << setup.join(' ').toStdString();
    // the second invoice's share given later
    EXPECT_EQ(run({"labour", file, "--voucher", "2", "--amount", "100"}, "Geheim\n").exitCode, 0);
    Result r = run({"tax", file, "--year", "2025"}, "Geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "35a-3\t3\t1330.00\t500.00\t100.00\nSA-SPENDEN\t1\t50.00\n"
                     "bar\t3\t2025-03-12\t80.00\n");

    // what is refused changes nothing
    struct Refused {
        QStringList args;
        int exitCode;
    };
    // Voucher 4 is a donation and can have no share of labour, and 1.000,01 is one cent more than
    // the whole of voucher 1. The last entry is the exception that succeeds: a name that merely
    // begins like the data file is no danger to it, and the PDF it writes is looked at in the end.
    for (const Refused& c :
         {Refused{{"set-tax", file, "--kind", "Spenden", "--tax", "SA-GIBTESNICHT"}, 1},
          Refused{{"labour", file, "--voucher", "4", "--amount", "10"}, 1},
          Refused{{"labour", file, "--voucher", "1", "--amount", "1.000,01"}, 1},
          Refused{{"book", file, "--date", "02.04.2025", "--kind", "Spenden", "--account", "100",
                   "--amount", "5,00", "--labour", "1"},
                  1},
          Refused{{"tax", file}, 2}, Refused{{"tax", file, "--year", "25"}, 2},
          Refused{{"tax", file, "--year", "2025", "--out", path("s.txt")}, 2},
          Refused{{"tax", file, "--year", "2025", "--out", file + ".pdf"}, 0}})
        EXPECT_EQ(run(c.args, "Geheim\n").exitCode, c.exitCode) << c.args.join(' ').toStdString();
    // Compared with the output from before the table, so a refused step that still stored
    // something would show.
    EXPECT_EQ(run({"tax", file, "--year", "2025"}, "Geheim\n").out, r.out);

    EXPECT_TRUE(run({"tax-lines", "--year", "2025"}, "")
                    .out.contains("35a-3\tSteuerermäßigungen (§ 35a EStG)\tHandwerkerleistungen"));
    EXPECT_EQ(run({"tax-lines", "--year", "1990"}, "").exitCode, 1);

    // one ZIP for the adviser: the page, the workbook and the receipts of
    // the vouchers counted (not of one left out)
    ASSERT_TRUE(test::WriteFileBytes(path("Dach.pdf"), test::PdfWithPages({"Dachrinne"})));
    ASSERT_TRUE(test::WriteFileBytes(path("Spende.png"), test::ImageBytes("PNG")));
    EXPECT_EQ(run({"attach", file, "--voucher", "1", "--document", path("Dach.pdf")}, "Geheim\n")
                  .exitCode,
              0);
    // Voucher 5 is the donation left out of the tax. Its picture must be missing from the package
    // below.
    EXPECT_EQ(run({"attach", file, "--voucher", "5", "--document", path("Spende.png")}, "Geheim\n")
                  .exitCode,
              0);
    const QString zip = path("Steuer 2025.zip");
    r = run({"tax", file, "--year", "2025", "--out", zip}, "Geheim\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The receipt of voucher 1 is named after its date, amount and kind. The lists of receipts
    // come in both formats, and the page and the workbook stand beside the folder, not in it.
    EXPECT_EQ(zipMembers(zip).keys(),
              (QStringList{"Belege/2025-03-10_1000,00_Handwerker.pdf", "Belege/Belege.csv",
                           "Belege/Belege.xlsx", "Steuerübersicht 2025.pdf",
                           "Steuerübersicht 2025.xlsx"}));
    // Written by the last entry of the table above.
    EXPECT_TRUE(readBytes(file + ".pdf").startsWith("%PDF"));
}

// Receipts from the command line: attached and refused, listed, written out
// exactly, found, detached, and handed over as one package with its index.
TEST_F(CliTest, DocumentsAreKeptListedWrittenAndPackaged) {
    const QString file = newDataFile("haus.wbq");
    for (const QStringList& setup :
         {QStringList{"add-account", file, "--number", "100", "--bank-code", "1"},
          QStringList{"add-kind", file, "--name", "Zahnarzt", "--expense"},
          QStringList{"book", file, "--date", "05.03.2024", "--kind", "Zahnarzt", "--account",
                      "100", "--amount", "42,17", "--remark", "Praxis am Eck"},
          QStringList{"book", file, "--date", "06.03.2024", "--kind", "Zahnarzt", "--account",
                      "100", "--amount", "10"}})
        ASSERT_EQ(run(setup, "Geheim\n").exitCode, 0);
    const QByteArray invoice = test::PdfWithPages({"Rechnung Wurzelbehandlung"});
    const QByteArray photo = test::ImageBytes("JPEG", 40, 30, 2);
    ASSERT_TRUE(test::WriteFileBytes(path("Rechnung.pdf"), invoice));
    ASSERT_TRUE(test::WriteFileBytes(path("Foto.jpg"), photo));
    // Has the ending of a PDF but the content of a text. The refusal further down shows that the
    // bytes decide and not the name.
    ASSERT_TRUE(test::WriteFileBytes(path("Notiz.pdf"), "nur Text"));

    Result r =
        run({"attach", file, "--voucher", "1", "--document", path("Rechnung.pdf")}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The number of the document, which later commands use to name it.
    EXPECT_EQ(r.out, "1\n");
    // the same invoice for the second voucher: the same document
    EXPECT_EQ(
        run({"attach", file, "--voucher", "2", "--document", path("Rechnung.pdf")}, "Geheim\n").out,
        "1\n");
    EXPECT_EQ(
        run({"attach", file, "--voucher", "2", "--document", path("Foto.jpg")}, "Geheim\n").out,
        "2\n");
    r = run({"attach", file, "--voucher", "2", "--document", path("Notiz.pdf")}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Angenommen werden PDF, JPEG, PNG, WebP und TIFF"))
        << r.err.toStdString();
    r = run({"attach", file, "--voucher", "9", "--document", path("Foto.jpg")}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Den Beleg 9 gibt es nicht.")) << r.err.toStdString();

    r = run({"documents", file}, "Geheim\n");
    // Calculated here from the bytes that were handed in, so a match means the stored document was
    // not altered.
    const QString sha =
        QString::fromLatin1(QCryptographicHash::hash(invoice, QCryptographicHash::Sha256).toHex());
    // The fields are the number, the hash, the name, the type, the size in bytes and the vouchers.
    // "1,2" shows the one stored invoice attached to both vouchers, and the photo belongs to
    // voucher 2 alone.
    EXPECT_EQ(r.out, QStringLiteral("1\t%1\tRechnung.pdf\tpdf\t%2\t1,2\n"
                                    "2\t%3\tFoto.jpg\tjpeg\t%4\t2\n")
                         .arg(sha)
                         .arg(invoice.size())
                         .arg(QString::fromLatin1(
                             QCryptographicHash::hash(photo, QCryptographicHash::Sha256).toHex()))
                         .arg(photo.size()));
    EXPECT_EQ(run({"documents", file, "--voucher", "1"}, "Geheim\n").out.count('\n'), 1);
    EXPECT_EQ(run({"document", file, "--id", "2", "--out", path("aus.jpg")}, "Geheim\n").exitCode,
              0);
    // The document comes back byte for byte; a picture that was decoded and saved anew would
    // differ.
    EXPECT_EQ(readBytes(path("aus.jpg")), photo);
    // The data file is refused as a target here too.
    EXPECT_EQ(run({"document", file, "--id", "2", "--out", file}, "Geheim\n").exitCode, 1);
    r = run({"vouchers", file, "--search", "wurzelbehandlung"}, "Geheim\n");
    // The word stands in the text of the PDF and in no remark. Both vouchers carry that PDF, so
    // both are found.
    EXPECT_EQ(r.out.count("Zahnarzt"), 2) << r.out.toStdString();

    r = run({"export-documents", file, "--out", path("Belege 2024.zip")}, "Geheim\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto members = zipMembers(path("Belege 2024.zip"));
    // The shared invoice is packed once, under the name made from the first voucher. The photo
    // gets its name from the second, which has no remark to add.
    EXPECT_EQ(members.keys(),
              (QStringList{"2024-03-05_42,17_Zahnarzt_Praxis am Eck.pdf",
                           "2024-03-06_10,00_Zahnarzt.jpg", "Belege.csv", "Belege.xlsx"}));
    EXPECT_EQ(members.value("2024-03-05_42,17_Zahnarzt_Praxis am Eck.pdf"), invoice);
    // Begins with the UTF-8 byte order mark; the literal is split behind it because the D of
    // "Datum" is a hexadecimal digit. There is a row for every pair of voucher and document, so
    // the second voucher appears twice, and its first row points to the file named after the first
    // voucher.
    EXPECT_EQ(
        members.value("Belege.csv"),
        QByteArray("\xEF\xBB\xBF"
                   "Datum;Betrag;Belegart;Bemerkung;Datei\r\n"
                   "05.03.2024;-42,17;Zahnarzt;Praxis am Eck;"
                   "2024-03-05_42,17_Zahnarzt_Praxis am Eck.pdf\r\n"
                   "06.03.2024;-10,00;Zahnarzt;;2024-03-05_42,17_Zahnarzt_Praxis am Eck.pdf\r\n"
                   "06.03.2024;-10,00;Zahnarzt;;2024-03-06_10,00_Zahnarzt.jpg\r\n"));
    // Receipts are as private as the data file, so the package takes over its mode instead of
    // following the umask.
    EXPECT_EQ(QFile::permissions(path("Belege 2024.zip")) & 0x0777,
              QFile::permissions(file) & 0x0777);

    EXPECT_EQ(run({"detach", file, "--voucher", "1", "--document", "1"}, "Geheim\n").exitCode, 0);
    // The link is already gone, and detaching it again is refused instead of passing silently.
    EXPECT_EQ(run({"detach", file, "--voucher", "1", "--document", "1"}, "Geheim\n").exitCode, 1);
    r = run({"export-documents", file, "--out", path("leer.zip"), "--search", "nirgends"},
            "Geheim\n");
    EXPECT_EQ(r.exitCode, 1);
    // The search has no hit, so the run fails and must not leave an empty package behind.
    EXPECT_FALSE(QFileInfo::exists(path("leer.zip")));
}
