#include "frame/Compaction.h"
#include "TestEnvironment.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "data/WBQDoc.h"

#include <QDir>

using namespace wbq;
using wbq::test::TestEnvironment;

class CompactionTest : public TestEnvironment {
protected:
    void SetUp() override {
        file = newDataFile("Zizuzede.wbq");
        auto db = connect(file);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "DE89370400440532013000"}});
        const qint64 kind =
            db->appendRow("KIND", {{"KNAME", "Miete"}, {"INCOME", 0}, {"REM", "x"}});
        Transaction tx(*db);
        for (int i = 0; i < 300; ++i)
            db->appendRow("VOUCHER", {{"KIND_ID", kind},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", 0},
                                      {"BUDAT", clock.now()},
                                      {"AMOUNT", 1.0 + i},
                                      {"REM", QStringLiteral("Wohnung %1").arg(i)}});
        tx.commit();
        db->execute("DELETE FROM VOUCHER WHERE ID % 2 = 0"); // room to compact
    }
    QString file;
};

TEST_F(CompactionTest, ACompactedFileOpensWithTheSameVouchers) {
    const long before = GetSqlCount(*connect(file), "*", "VOUCHER", {});
    const qint64 size = QFileInfo(file).size();
    CompactDataFile(file, app->log(), clock);
    EXPECT_LT(QFileInfo(file).size(), size);
    EXPECT_EQ(GetSqlCount(*connect(file), "*", "VOUCHER", {}), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".Zizuzede").size(), 0);
    // an open file is not touched
    auto holder = connect(file);
    EXPECT_THROW(CompactDataFile(file, app->log(), clock), DataFileInUseError);
}

TEST_F(CompactionTest, AFailureAtAnyStepLeavesTheWorkingFileAsItWas) {
    const QByteArray original = readBytes(file);
    for (CompactStep step : {CompactStep::Copy, CompactStep::Check, CompactStep::Replace}) {
        EXPECT_THROW(
            CompactDataFile(file, app->log(), clock, [step](CompactStep s) { return s == step; }),
            FileError)
            << int(step);
        EXPECT_EQ(readBytes(file), original) << int(step);
        // the half-written copy is gone
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << int(step);
    }
}

TEST_F(CompactionTest, TheBackupCopyWarnsAndTheAnonymisedOneKeepsNoTexts) {
    clock.set(QDateTime(QDate(2009, 7, 3), QTime(14, 5, 9)));
    const QString folder = path("Sicherungen");
    QDir().mkpath(folder);
    int asked = 0;
    const QString copy = MakeBackupCopy(file, folder, app->log(), clock, [&] {
        ++asked;
        return true;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(copy, QDir(folder).filePath("Zizuzede_20090703_140509Sik.wbq"));
    {
        auto c = connect(copy);
        EXPECT_EQ(GetSqlValue(*c, "IDVAL", "IDVALUES", "ID='BACKUP'"),
                  QVariant("03.07.2009 14:05:09"));
        EXPECT_EQ(GetSqlCount(*c, "*", "KIND", "KNAME<>CAST(ID AS TEXT)"), 0);
        EXPECT_EQ(GetSqlValue(*c, "KNAME", "KIND", "ID=-1"), QVariant("-1"));
        EXPECT_EQ(GetSqlCount(*c, "*", "VOUCHER", "REM IS NOT NULL"), 0);
        EXPECT_EQ(GetSqlCount(*c, "*", "ACCOUNTS", "KTNR<>CAST(ID AS TEXT)"), 0);
        EXPECT_EQ(GetSqlCount(*c, "*", "VOUCHER", {}), 150);
    }
    // the working file keeps its texts and no mark
    {
        auto w = connect(file);
        EXPECT_EQ(GetSqlCount(*w, "*", "VOUCHER", "REM LIKE 'Wohnung%'"), 150);
        EXPECT_EQ(GetSqlValue(*w, "KNAME", "KIND", "KNAME='Miete'"), QVariant("Miete"));
        EXPECT_FALSE(GetSqlValue(*w, "IDVAL", "IDVALUES", "ID='BACKUP'").isValid() &&
                     !GetSqlValue(*w, "IDVAL", "IDVALUES", "ID='BACKUP'").isNull());
    }
    // opening the copy warns, opening the working file does not
    prompter.answers = {PromptAnswer::No};
    auto doc = document();
    EXPECT_FALSE(doc->OpenDataFile(copy));
    EXPECT_TRUE(
        prompter.texts().last().startsWith("Bei dieser Datenbasis handelt es sich um eine "
                                           "Sicherungskopie!!!\nKopie vom: 03.07.2009 14:05:09"));
    prompter.shown.clear();
    hooks.willLogOn("Familie", "Geheim");
    EXPECT_TRUE(doc->OpenDataFile(file));
    EXPECT_TRUE(prompter.shown.isEmpty());
}
