#include "frame/Compaction.h"
#include "TestEnvironment.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "data/WBQDoc.h"

#include <QDir>
#include <QMap>
#include <QScopeGuard>
#include <unistd.h>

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

// The work on a large file tells that it goes on; stopped, it leaves the
// working file as it was and no copy behind.
TEST_F(CompactionTest, StoppedItLeavesTheWorkingFileAsItWas) {
    const int steps = Database::ProgressSteps;
    const auto restore = qScopeGuard([steps] { Database::ProgressSteps = steps; });
    Database::ProgressSteps = 1000; // the small file as a large one
    int told = 0;
    CompactDataFile(file, app->log(), clock, {}, [&told] { return ++told > 0; });
    EXPECT_GT(told, 0);
    const QByteArray compacted = readBytes(file);
    for (const int after : {1, 2}) {
        int left = after;
        EXPECT_THROW(CompactDataFile(file, app->log(), clock, {}, [&left] { return --left > 0; }),
                     DbError)
            << after;
        EXPECT_TRUE(readBytes(file) == compacted) << after;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << after;
    }
    const QString folder = dir.filePath("Sicherungen");
    QDir().mkpath(folder);
    // stopped while the copy is written, after the working file was compacted
    int left = told + 1;
    EXPECT_THROW(
        MakeBackupCopy(file, folder, app->log(), clock, {}, {}, [&left] { return --left > 0; }),
        DbError);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(GetSqlCount(*connect(file), "*", "VOUCHER", {}), 150);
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

TEST_F(CompactionTest, ALinkedFileIsCompactedItselfAndStaleCopiesGo) {
    // the file in a synced folder, reached through a link
    const QString folder = path("Wolke");
    QDir().mkpath(folder);
    const QString real = QDir(folder).filePath("Zizuzede.wbq");
    ASSERT_TRUE(QFile::rename(file, real));
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::link(real, file));
    // what two killed compactions left beside it
    const QString stale = QDir(folder).filePath(".Zizuzede.wbq.wbq~Ab12Cd");
    for (const QString& leftover : {stale, stale + "-journal"}) {
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // hidden files of the user's own that merely look alike, and another file's copy
    const QStringList users{".Zizuzede.wbq.backup", ".Zizuzede.wbq.export", ".Zizuzede.wbq.Ab12Cd",
                            ".andere.wbq.wbq~Ab12Cd"};
    for (const QString& name : users)
        QFile(QDir(folder).filePath(name)).open(QIODevice::WriteOnly);

    CompactDataFile(file, app->log(), clock);
    EXPECT_TRUE(QFileInfo(file).isSymLink());
    EXPECT_EQ(GetSqlCount(*connect(real), "*", "VOUCHER", {}), 150);
    EXPECT_EQ(QFile::permissions(real) & 0x0777, 0x0600);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(stale + "-journal"));
    for (const QString& name : users)
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(name))) << name.toStdString();

    // a backup copy is as private as the file, in a private folder
    const QString backups = path("Sicherungen");
    QDir().mkpath(backups);
    const QString copy = MakeBackupCopy(file, backups, app->log(), clock, {});
    EXPECT_EQ(QFile::permissions(copy) & 0x0777, 0x0600);
    EXPECT_TRUE(QFileInfo(file).isSymLink());

    // a second name (hard link) would be parted from the file: refused
    const QString second = path("zweiter.wbq");
    ASSERT_EQ(::link(QFile::encodeName(real).constData(), QFile::encodeName(second).constData()),
              0);
    EXPECT_THROW(CompactDataFile(second, app->log(), clock), FileError);
    EXPECT_EQ(QFileInfo(second).size(), QFileInfo(real).size());
}

TEST_F(CompactionTest, TheAnonymisedCopyKeepsNoTextOfAnyColumn) {
    // a secret in every text column of every table
    QMap<QString, QStringList> textColumns;
    {
        auto db = connect(file);
        db->ExecSql("UPDATE IDVALUES SET IDVAL='GEHEIM Mandant' WHERE ID='MANDT'");
        db->appendRow("GRP", {{"GNAME", "Wohnen"}, {"REM", "GEHEIM Gruppe"}});
        db->appendRow("IMPRULE", {{"RTEXT", "GEHEIM Regel"}, {"KIND_ID", 1}});
        db->appendRow("CRON", {{"CNAME", "GEHEIM Dauerauftrag"}});
        db->appendRow("BUDGET", {{"SC", "GEH"}});
        db->ExecSql("UPDATE ACCOUNTS SET BLZ='GEHEIM BLZ', REM='GEHEIM Konto'");
        db->ExecSql("UPDATE KIND SET REM='GEHEIM Art' WHERE ID>0");
        // what the bank said of an account is left out; its opening balance is an amount
        db->appendRow("BANKBAL", {{"ACCOUNT_ID", 1}, {"DAY", "2024-05-02"}, {"BALANCE", 12.5}});
        db->appendRow("ACCSTART", {{"ACCOUNT_ID", 1}, {"OPENDAY", "2024-05-01"}, {"OPENING", 7.0}});
        db->appendRow("BANKROW", {{"ACCOUNT_ID", 1},
                                  {"DAY", "2024-05-02"},
                                  {"N", 1},
                                  {"CENTS", -1250},
                                  {"REF", "GEHEIM Referenz"},
                                  {"TXT", "GEHEIM Umsatz"}});
        // a receipt: its name, text layer, preview and bytes
        db->ExecSql("INSERT INTO DOCUMENT (ID, SHA256, NAME, TYPE, SIZE, TXT, THUMB) VALUES "
                    "(1, randomblob(32), 'GEHEIM Rechnung.pdf', 'pdf', 20, 'GEHEIM Zahnarzt', "
                    "CAST('GEHEIM Vorschau' AS BLOB))");
        db->ExecSql("INSERT INTO DOCUMENTDATA (DOCUMENT_ID, DATA) VALUES "
                    "(1, CAST('%PDF-1.4 GEHEIM Inhalt' AS BLOB))");
        db->ExecSql(
            "INSERT INTO VOUCHERDOC (VOUCHER_ID, DOCUMENT_ID) SELECT MIN(ID), 1 FROM VOUCHER");
        for (Statement t = db->ExecSql("SELECT name FROM sqlite_master WHERE type='table' AND "
                                       "name NOT LIKE 'sqlite_%'");
             !t.eof(); t.moveNext()) {
            const QString table = t.value(0).toString();
            for (Statement c = db->ExecSql(QStringLiteral("PRAGMA table_info(%1)").arg(table));
                 !c.eof(); c.moveNext())
                if (c.value(2).toString().toUpper().startsWith("TEXT") ||
                    c.value(2).toString().toUpper() == "BLOB")
                    textColumns[table] << c.value(1).toString();
        }
    }
    // columns that hold nothing of the household's: say why when adding one
    const QStringList harmless{
        "IDVALUES.ID",    // the names of the file's settings
        "IDVALUES.IDVAL", // checked by key below: only the client name is personal
        "IMP.SEPARATOR",  // one character of a statement's layout
        "IMP.CLIPPER",    // one character of a statement's layout
        "STDKIND.KNAME",  // the program's standard kinds, the same in every file
        "STDKIND.REM",    // their remarks
        "DOCUMENT.TYPE",  // "pdf", "jpeg" ...
    };
    const QString copy = MakeBackupCopy(file, path(""), app->log(), clock, [] { return true; });
    auto c = connect(copy);
    for (auto it = textColumns.cbegin(); it != textColumns.cend(); ++it)
        for (const QString& column : it.value()) {
            const QString name = it.key() + '.' + column;
            if (harmless.contains(name))
                continue;
            EXPECT_EQ(GetSqlCount(*c, "*", it.key(),
                                  QStringLiteral("%1 LIKE '%GEHEIM%' OR %1 LIKE 'Wohn%' OR "
                                                 "%1='Miete' OR %1 LIKE 'DE89%'")
                                      .arg(column)),
                      0)
                << name.toStdString() << " keeps its text: anonymise it or list it as harmless";
        }
    EXPECT_EQ(GetSqlCount(*c, "*", "IDVALUES", "IDVAL LIKE '%GEHEIM%'"), 0);
    EXPECT_EQ(GetSqlCount(*c, "*", "BANKBAL", "1=1"), 0);
    EXPECT_EQ(GetSqlCount(*c, "*", "BANKROW", "1=1"), 0);
    for (const char* table : {"DOCUMENT", "DOCUMENTDATA", "VOUCHERDOC"})
        EXPECT_EQ(GetSqlCount(*c, "*", table, "1=1"), 0) << table;
    EXPECT_EQ(GetSqlCount(*c, "*", "ACCSTART", "OPENING=7"), 1);
    // the text index keeps no piece of the remarks
    EXPECT_EQ(GetSqlCount(*c, "*", "VOUCHER_SEARCH_idx", "1=1"), 0);
    c.reset();
    // nor in the file's free pages
    const QByteArray bytes = readBytes(copy);
    EXPECT_FALSE(bytes.contains("GEHEIM"));
    EXPECT_FALSE(bytes.contains("Wohnung 1")); // the vouchers' remarks
}
