/*
 * Makes data files that look as if an older program had written them, opens them through the
 * document and compares the outcome with a file created fresh. SetUp takes the schema signature of
 * the fresh file as the yardstick; oldFile creates a current file, adds a few rows and turns it
 * back to the wanted version. Whether an upgrade ran is read from the messages the prompter
 * recorded. The logon answer is armed once in SetUp and again before each further opening that is
 * to succeed.
 */
#include "SchemaFixtures.h"
#include "TestEnvironment.h"
#include "data/Conversions.h"
#include "data/Schema.h"
#include "data/SqlValues.h"

using namespace wbq;
using wbq::test::TestEnvironment;

class UpgradeTest : public TestEnvironment {
protected:
    void SetUp() override {
        reference = path(QStringLiteral("neu.wbq"));
        CreateDataFile(reference, app->log(), clock);
        auto db = connect(reference);
        expectedSchema = test::schemaSignature(*db);
        // The answer for the first logon; client and password are those oldFile writes into
        // IDVALUES.
        hooks.willLogOn("Familie", "Geheim");
    }

    // An older file with one account, one kind and one standing order.
    QString oldFile(const QString& name, std::optional<int> version) {
        const QString file = path(name);
        CreateDataFile(file, app->log(), clock);
        auto db = connect(file);
        // UPDATE changes just the rows that are there, so both lines rely on CreateDataFile having
        // written MANDT and PASSWORD.
        db->execute("UPDATE IDVALUES SET IDVAL='Familie' WHERE ID='MANDT'");
        db->execute("UPDATE IDVALUES SET IDVAL='Geheim' WHERE ID='PASSWORD'");
        db->appendRow("ACCOUNTS", {{"KTNR", "1"}});
        db->appendRow("KIND", {{"KNAME", "Miete"}, {"INCOME", 0}});
        // Refers to the account and the kind by the id 1, so both rows above must stay ahead of
        // this one and be the first appended to their tables.
        db->appendRow("CRON", {{"CNAME", "Miete"}, {"KIND_ID", 1}, {"ACCOUNT_ID", 1}});
        // Comes last, so that the rows above are still written with the columns of the current
        // schema and then go through the downgrade like a user's data.
        test::downgradeToVersion(*db, version);
        return file;
    }

    QString idValue(Database& db, const char* id) {
        return VariantToString(
            GetSqlValue(db, "IDVAL", "IDVALUES", "ID=?", {QString::fromLatin1(id)}));
    }

    QString reference;
    QStringList expectedSchema;
};

TEST_F(UpgradeTest, EveryOlderVersionReachesTheSchemaOfANewFile) {
    for (int version = 1; version < schema::CurrentVersion; ++version) {
        SCOPED_TRACE(version);
        const QString file = oldFile(QStringLiteral("v%1.wbq").arg(version), version);
        {
            auto db = connect(file);
            if (version != 9) { // version 9 lacks rows only
                // Without this check a downgrade that changed nothing would let the comparison
                // after the upgrade pass without proving anything.
                ASSERT_NE(test::schemaSignature(*db), expectedSchema);
            }
        }
        // The messages pile up over the rounds; the exact comparison below needs those of this
        // round alone.
        prompter.shown.clear();
        hooks.willLogOn("Familie", "Geheim");
        auto doc = document();
        ASSERT_TRUE(doc->OpenDataFile(file)) << prompter.texts().join('|').toStdString();
        // The whole list must equal this one text, so a message for each version passed would fail
        // here.
        EXPECT_EQ(prompter.texts(), QStringList({"Datenbasis aktualisiert..."}));
        EXPECT_EQ(doc->version(), schema::CurrentVersion);
        EXPECT_EQ(test::schemaSignature(*doc->connection()), expectedSchema);
        EXPECT_EQ(idValue(*doc->connection(), "VERSION"), QString::number(schema::CurrentVersion));
        // every view can be read
        for (const QString& view : schema::viewNames())
            EXPECT_NO_THROW(doc->connection()->ExecSql("SELECT * FROM " + view))
                << view.toStdString();
        doc->OnCloseDocument(std::nullopt);
    }
}

TEST_F(UpgradeTest, VersionSevenRunsTheLastThreeStepsOnce) {
    const QString file = oldFile(QStringLiteral("v7.wbq"), 7);
    auto doc = document();
    ASSERT_TRUE(doc->OpenDataFile(file));
    EXPECT_EQ(prompter.count("Datenbasis aktualisiert..."), 1);
    Database& db = *doc->connection();
    // From here data is checked, not the schema: CMONTH is filled by step 8 and the two kinds with
    // negative ids come from step 9, as the test of the failed step shows.
    EXPECT_EQ(GetSqlValue(db, "SYMBL", "KIND", "KNAME='Miete'"), QVariant(0));
    EXPECT_EQ(GetSqlValue(db, "CMONTH", "CRON", "CNAME='Miete'"), QVariant(1));
    EXPECT_EQ(GetSqlCount(db, "*", "KIND", "ID<0"), 2);
    doc->OnCloseDocument(std::nullopt);

    // opened again: nothing left to do
    prompter.shown.clear();
    hooks.willLogOn("Familie", "Geheim");
    auto again = document();
    ASSERT_TRUE(again->OpenDataFile(file));
    EXPECT_EQ(prompter.count("Datenbasis aktualisiert..."), 0);
}

// NULL, "abc" and "0" must all start the full chain of steps. The VERSION row exists in the three
// cases; a file without that row is treated differently, see
// AFileWithoutVersionRowIsNeitherUpgradedNorGivenOne.
TEST_F(UpgradeTest, AMissingOrInvalidVersionRunsEveryStep) {
    for (const auto& [name, value] :
         {std::pair{"null.wbq", QVariant()}, std::pair{"text.wbq", QVariant("abc")},
          std::pair{"zero.wbq", QVariant("0")}}) {
        SCOPED_TRACE(name);
        const QString file = oldFile(QString::fromLatin1(name), std::nullopt);
        // Written after the downgrade, which got no version here; the handle is a temporary and
        // ends with the statement, before the document opens the file.
        connect(file)->execute("UPDATE IDVALUES SET IDVAL=? WHERE ID='VERSION'", {value});
        prompter.shown.clear();
        hooks.willLogOn("Familie", "Geheim");
        auto doc = document();
        ASSERT_TRUE(doc->OpenDataFile(file));
        EXPECT_EQ(prompter.texts(), QStringList({"Datenbasis aktualisiert..."}));
        EXPECT_EQ(test::schemaSignature(*doc->connection()), expectedSchema);
    }
}

TEST_F(UpgradeTest, ACurrentFileIsNotTouched) {
    const QString file = oldFile(QStringLiteral("aktuell.wbq"), schema::CurrentVersion);
    auto doc = document();
    ASSERT_TRUE(doc->OpenDataFile(file));
    EXPECT_EQ(prompter.count("Datenbasis aktualisiert..."), 0);
}

TEST_F(UpgradeTest, AFileWithoutVersionRowIsNeitherUpgradedNorGivenOne) {
    const QString file = oldFile(QStringLiteral("ohne.wbq"), schema::CurrentVersion);
    connect(file)->execute("DELETE FROM IDVALUES WHERE ID='VERSION'");
    auto doc = document();
    ASSERT_TRUE(doc->OpenDataFile(file));
    // A missing row reads as version 0, yet unlike a stored "0" it starts no upgrade.
    EXPECT_EQ(doc->version(), 0);
    EXPECT_EQ(GetSqlCount(*doc->connection(), "*", "IDVALUES", "ID='VERSION'"), 0);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(UpgradeTest, ANewerVersionIsRefusedAndLeftByteForByte) {
    // One above the current version is the nearest value that has to be refused.
    const QString file = oldFile(QStringLiteral("neuer.wbq"), schema::CurrentVersion + 1);
    const QByteArray before = readBytes(file);
    auto doc = document();
    EXPECT_FALSE(doc->OpenDataFile(file));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Version der Datenbasis ungültig !!!"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Fehler"));
    // The refusal comes before the logon, so nobody types a password for a file that can't be
    // opened.
    EXPECT_TRUE(hooks.logonRequests.isEmpty());
    EXPECT_FALSE(doc->isOpen());
    EXPECT_EQ(readBytes(file), before);
}

// Starts at version 8 so that one step succeeds before the next one fails. The stored version
// stays 8 although the work of step 8 is kept; the second opening therefore runs step 8 again on a
// file that already has its result, and the step must bear that.
TEST_F(UpgradeTest, AFailedStepKeepsTheStepsBeforeItAndTheStoredVersion) {
    const QString file = oldFile(QStringLiteral("v8.wbq"), 8);
    // step 9 (the internal kinds) will fail
    connect(file)->execute("CREATE TRIGGER no_kinds BEFORE INSERT ON KIND "
                           "BEGIN SELECT RAISE(ABORT, 'keine neuen Belegarten'); END");
    app->log().setTrace(true);
    auto doc = document();
    EXPECT_FALSE(doc->OpenDataFile(file));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("COM-Fehler"));
    EXPECT_TRUE(prompter.shown[0].text.contains("keine neuen Belegarten"));
    EXPECT_TRUE(
        QString::fromUtf8(readBytes(app->log().path())).contains("INFO: Rollback performed..."));
    {
        auto db = connect(file);
        EXPECT_EQ(idValue(*db, "VERSION"), "8");
        EXPECT_EQ(GetSqlValue(*db, "CMONTH", "CRON", {}), QVariant(1)); // step 8 stays
        EXPECT_EQ(GetSqlCount(*db, "*", "KIND", "ID<0"), 0);            // step 9 rolled back
        // With the trigger still in place the second opening would fail at the same step.
        db->execute("DROP TRIGGER no_kinds");
    }
    // the next opening starts again at version 8 and completes
    prompter.shown.clear();
    hooks.willLogOn("Familie", "Geheim");
    auto again = document();
    ASSERT_TRUE(again->OpenDataFile(file)) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(test::schemaSignature(*again->connection()), expectedSchema);
    EXPECT_EQ(GetSqlValue(*again->connection(), "CMONTH", "CRON", {}), QVariant(1));
}

TEST_F(UpgradeTest, TheRunningTotalsAreBuiltFromTheVouchersOfAnOlderFile) {
    const QString file = oldFile(QStringLiteral("v11.wbq"), 11);
    {
        auto db = connect(file);
        for (const double amount : {12.34, 56.78})
            db->appendRow("VOUCHER", {{"KIND_ID", 1},
                                      {"ACCOUNT_ID", 1},
                                      {"INCOME", 0},
                                      {"BUDAT", QDate(2024, 1, 2)},
                                      {"AMOUNT", amount}});
    }
    auto doc = document();
    ASSERT_TRUE(doc->OpenDataFile(file));
    Database& db = *doc->connection();
    // 12.34 + 56.78 = 69.12, kept as 6912 whole cents; both vouchers fall under the same account
    // and the same INCOME value, hence one row with a count of 2.
    EXPECT_EQ(GetSqlValue(db, "CENTS", "VOUCHER_TOTALS", "ACCOUNT_ID=1 AND INCOME=0").toLongLong(),
              6912);
    EXPECT_EQ(
        GetSqlValue(db, "VOUCHERS", "VOUCHER_TOTALS", "ACCOUNT_ID=1 AND INCOME=0").toLongLong(), 2);
}
