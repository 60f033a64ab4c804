/*
 * Runs the SQLite data layer against a real data file: exclusive opening, transactions, bound
 * values, new IDs, single-value queries, German sorting, stored dates and the refusal of files
 * that are no database. The fixture creates a new file for each test and keeps it open throughout,
 * so another opener meets a file in use until db is reset. Failures surface in two ways. Low-level
 * calls throw DbError, while functions that are given the prompter turn the error into a message,
 * which the tests read back from prompter.shown.
 */
#include "TestEnvironment.h"
#include "data/DbError.h"
#include "data/DbValues.h"
#include "data/ErrorReport.h"
#include "data/SqlValues.h"

#include <QFile>
#include <QProcess>

using namespace wbq;
using wbq::test::TestEnvironment;

class DatabaseTest : public TestEnvironment {
protected:
    void SetUp() override {
        // The password and client name are the defaults of newDataFile. What a new file already
        // holds, such as its two kinds, is part of the counts expected below.
        file = newDataFile(QStringLiteral("haus.wbq"));
        db = connect(file);
    }
    // Reads the log from disk on every call, so a list fetched earlier does not grow. Empty parts
    // are dropped, which makes last() the newest line despite the final line break.
    QStringList logLines() const {
        return QString::fromUtf8(readBytes(app->log().path())).split('\n', Qt::SkipEmptyParts);
    }
    QString file;
    // Destroyed before the members of TestEnvironment, as belongs to a derived class, so the file
    // is closed while its surroundings still exist.
    std::unique_ptr<Database> db;
};

TEST_F(DatabaseTest, ASecondOpenerInThisProcessFailsAtOnceAndChangesNothing) {
    db->execute("INSERT INTO ACCOUNTS (KTNR, BLZ) VALUES ('1', '2')");
    // Taken while the first connection is open, to show that the failed attempt writes nothing.
    const QByteArray before = readBytes(file);
    EXPECT_THROW(connect(file), DataFileInUseError);
    EXPECT_EQ(readBytes(file), before);

    auto doc = document();
    // Through the document the same conflict is no exception: the opening returns false and one
    // message is shown.
    EXPECT_FALSE(doc->OpenDataFile(file));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Fehler"));
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("wird bereits verwendet")));
    // The conflict has to be noticed before the user is asked for a password.
    EXPECT_TRUE(hooks.logonRequests.isEmpty());

    db.reset();
    EXPECT_NO_THROW(connect(file)); // free again once closed
}

TEST_F(DatabaseTest, ASecondOpenerInAnotherProcessFailsAtOnce) {
    // A separate program is needed here, because a lock known only inside this process would
    // satisfy the test above.
    QProcess cli;
    cli.start(QStringLiteral(WBQ_CLI_PATH), {QStringLiteral("info"), file});
    // The password goes in by standard input. Closing the channel afterwards gives the program an
    // end of input, so it cannot wait for more.
    cli.write("Geheim\n");
    cli.closeWriteChannel();
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_NE(cli.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(cli.readAllStandardError())
                    .contains(QStringLiteral("wird bereits verwendet")));
}

TEST_F(DatabaseTest, TransactionsAreSingleLevelAndRollBackWithTheirLogLines) {
    app->log().setTrace(true);
    {
        // The destructor rolls back unless commit() was called, so leaving the block is what
        // undoes the insert.
        Transaction tx(*db);
        db->execute("INSERT INTO GRP (GNAME) VALUES ('Auto')");
        // Transactions do not nest. The refused second one leaves the first open, as the rollback
        // logged below shows.
        EXPECT_THROW(db->beginTrans(), DbError);
    } // not committed
    QStringList lines = logLines();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" - INFO: Rollback performed...")));
    EXPECT_EQ(CountGroups(*db), 0);
    // Without an open transaction this must not throw; it logs that nothing was rolled back.
    RollbackWithLog(*db); // nothing open
    lines = logLines();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" - INFO: Rollback not performed...")));

    {
        Transaction tx(*db);
        db->execute("INSERT INTO GRP (GNAME) VALUES ('Auto')");
        tx.commit();
    }
    EXPECT_EQ(CountGroups(*db), 1);
}

TEST_F(DatabaseTest, ExecSqlRemovesTabsLogsPlaceholdersAndBindsValues) {
    app->log().setTrace(true);
    // Tabs are removed, not replaced by blanks, so a tab must not be the only thing between two
    // words. The logged statement keeps its question marks, and the values bound to them do not
    // show up in it.
    db->ExecSql(
        "INSERT INTO \tGRP (GNAME, REM)\t\t VALUES (?, ?)",
        {QStringLiteral("O'Neill's \"Gruppe\""), QStringLiteral("x'); DROP TABLE GRP; --")});
    EXPECT_TRUE(logLines().last().endsWith(
        QStringLiteral(" - SQL: INSERT INTO GRP (GNAME, REM) VALUES (?, ?)")));
    // The value that looks like SQL serves as a search key as well, and comes back as plain data
    // both times.
    EXPECT_EQ(
        GetSqlValue(*db, "GNAME", "GRP", "REM=?", {QStringLiteral("x'); DROP TABLE GRP; --")}),
        QStringLiteral("O'Neill's \"Gruppe\""));
    // only one statement per call
    EXPECT_THROW(db->ExecSql("DELETE FROM GRP; DELETE FROM KIND"), DbError);
    // Neither of the two deletions ran: the group and the two kinds of a new file are still there.
    EXPECT_EQ(CountGroups(*db), 1);
    EXPECT_EQ(CountKinds(*db), 2);
}

TEST_F(DatabaseTest, AppendRowReturnsTheNewId) {
    const qint64 first = db->appendRow("ACCOUNTS", {{"KTNR", "4711"}, {"BLZ", "37040044"}});
    const qint64 second = db->appendRow("ACCOUNTS", {{"KTNR", "4712"}, {"BLZ", "37040044"}});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Removes the highest ID on purpose, since a plain SQLite rowid would be handed out again
    // after that.
    db->execute("DELETE FROM ACCOUNTS WHERE ID=2");
    // like an autonumber, an ID is never given twice
    EXPECT_EQ(db->appendRow("ACCOUNTS", {{"KTNR", "4713"}}), 3);
    const QDateTime booked(QDate(2024, 5, 15), QTime(10, 30));
    const qint64 v = db->appendRow(
        "VOUCHER",
        {{"CREDAT", booked}, {"BUDAT", QDate(2024, 5, 1)}, {"AMOUNT", 12.5}, {"INCOME", 0}});
    // Dates are stored as text. A column written from a QDate reads back as a QDateTime at
    // midnight, so callers get one type for both.
    Statement st = db->ExecSql("SELECT CREDAT, BUDAT, typeof(BUDAT) FROM VOUCHER WHERE ID=?", {v});
    EXPECT_EQ(st.value(0), QVariant(booked));
    EXPECT_EQ(st.value(1), QVariant(QDateTime(QDate(2024, 5, 1), QTime(0, 0))));
    EXPECT_EQ(st.value(2), QVariant(QStringLiteral("text")));
    // A table name cannot be bound and has to go into the statement itself, so one that is not a
    // plain name is refused.
    EXPECT_THROW(db->appendRow("ACCOUNTS; DROP TABLE KIND", {{"KTNR", "1"}}), DbError);
}

TEST_F(DatabaseTest, SingleValueQueriesAndUsageCounts) {
    EXPECT_EQ(GetSqlCount(*db, "ID", "VOUCHER", {}), 0);
    // A missing row gives an invalid variant, and so does the maximum of an empty table, while a
    // count gives 0.
    EXPECT_FALSE(GetSqlValue(*db, "KNAME", "KIND", "ID=?", {99}).isValid());
    EXPECT_FALSE(GetSqlMax(*db, "ID", "VOUCHER", {}).isValid());
    // Without a table the expression is evaluated on its own.
    EXPECT_EQ(GetSqlValue(*db, "1+1", {}, {}), QVariant(2));
    // The kinds that come with a new file have negative IDs, the highest being -1, which keeps
    // them apart from those added later.
    EXPECT_EQ(GetSqlMax(*db, "ID", "KIND", {}), QVariant(-1));

    const int account = int(db->appendRow("ACCOUNTS", {{"KTNR", "1"}}));
    const int kind = int(db->appendRow("KIND", {{"KNAME", "Miete"}, {"INCOME", 0}}));
    db->appendRow("CRON", {{"CNAME", "Miete"}, {"KIND_ID", kind}, {"ACCOUNT_ID", account}});
    // Standing orders count only as long as no voucher uses the kind. One order gives 1 here;
    // after three vouchers the answer is 3, not 4.
    EXPECT_EQ(CountKindUsage(*db, prompter, kind), 1); // the standing order
    for (int i = 0; i < 3; ++i)
        db->appendRow("VOUCHER", {{"KIND_ID", kind}, {"ACCOUNT_ID", account}});
    EXPECT_EQ(CountKindUsage(*db, prompter, kind), 3); // vouchers only
    EXPECT_EQ(CountAccountVouchers(*db, prompter, account), 3);
    EXPECT_EQ(CountAccounts(*db), 1);
    // The two kinds of a new file and the one added above.
    EXPECT_EQ(CountKinds(*db), 3);
    EXPECT_TRUE(prompter.shown.isEmpty());

    db->execute("DROP TABLE CRON");
    // No voucher uses this ID, so the count goes on to the standing orders and meets the dropped
    // table. The error is shown and the result is 0, not an exception.
    EXPECT_EQ(CountKindUsage(*db, prompter, 12345), 0);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("COM-Fehler"));
    // The number is left open, because it moves whenever the source of that module changes.
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("Modul: SqlValues / Line: ")));
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("no such table: CRON")));
}

TEST_F(DatabaseTest, ErrorReportsNameModuleLineAndCode) {
    app->log().setTrace(true);
    try {
        // The new file already has a kind of this name, so the insert breaks the unique index.
        db->execute("INSERT INTO KIND (KNAME) VALUES ('kontentransfer AUSGANG')");
        FAIL() << "the unique index must refuse the name";
    } catch (const DbError& e) {
        ReportComError(prompter, app->log(), e, QStringLiteral("KindDlg"), 123);
    }
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Error);
    // 0x813 is 2067, SQLite's extended code for a violated UNIQUE constraint: primary code 19 plus
    // 8 times 256. A German explanation follows, then SQLite's own words, which are all that the
    // log line below holds.
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("Modul: KindDlg / Line: 123\nMsg:0x813\nEine Bedingung der Datenbasis "
                             "wurde verletzt (z. B. ein doppelter eindeutiger Wert).\n"
                             "UNIQUE constraint failed: KIND.KNAME"));
    EXPECT_TRUE(logLines().last().endsWith(" - ERROR: UNIQUE constraint failed: KIND.KNAME"));

    ReportFileError(prompter, app->log(), QStringLiteral("Zugriff verweigert"),
                    QStringLiteral("WBQDoc"), 7);
    EXPECT_EQ(prompter.shown[1].title, QStringLiteral("MFC-Error"));
    EXPECT_EQ(prompter.shown[1].text,
              QStringLiteral("Modul: WBQDoc / Line: 7\nMsg:Zugriff verweigert"));
}

TEST_F(DatabaseTest, GermanTextIsFoldedAndSortedTheGermanWay) {
    for (const char* name : {"Zahnarzt", "Übernachtung", "Obst", "Urlaub", "apotheke", "Ärzte"})
        db->appendRow("GRP", {{"GNAME", QString::fromUtf8(name)}});
    // SQLite's built-in case folding covers ASCII only, so finding Übernachtung by "über" depends
    // on the connection's own UCASE.
    EXPECT_EQ(GetSqlCount(*db, "ID", "GRP", "UCASE(GNAME) LIKE UCASE(?)", {"%über%"}), 1);
    EXPECT_EQ(GetSqlValue(*db, "UCASE(?)", {}, {}, {QStringLiteral("straße über")}),
              QStringLiteral("STRAßE ÜBER")); // ß stays: "Maße" is not "Masse"

    QStringList order;
    // Umlauts sort with their base letter and case does not separate names, so Ärzte follows
    // apotheke. By code point both would come after Zahnarzt.
    for (Statement st = db->ExecSql("SELECT GNAME FROM GRP ORDER BY GNAME COLLATE GERMAN");
         !st.eof(); st.moveNext())
        order << st.value(0).toString();
    EXPECT_EQ(order,
              QStringList({"apotheke", "Ärzte", "Obst", "Übernachtung", "Urlaub", "Zahnarzt"}));

    // names met many times, as in a sorted list, and one longer than the
    // collation keys the connection keeps
    const QString longName =
        QStringLiteral("Zahnarzt, Kieferorthopädie und Prophylaxe der ganzen Familie (Praxis)");
    order.clear();
    for (Statement st = db->ExecSql(
             "SELECT N FROM (SELECT ? AS N UNION ALL SELECT ? UNION ALL SELECT ? UNION ALL "
             "SELECT ? UNION ALL SELECT ? UNION ALL SELECT ? UNION ALL SELECT ?) "
             "ORDER BY N COLLATE GERMAN",
             {longName, "Obst", "Ärzte", "obst", "Zahnarzt", "Obst", "Ärzte"});
         !st.eof(); st.moveNext())
        order << st.value(0).toString();
    // Names that differ only in case stay together, lower case first. The long name begins with
    // Zahnarzt and therefore comes after it.
    EXPECT_EQ(order, QStringList({"Ärzte", "Ärzte", "obst", "Obst", "Obst", "Zahnarzt", longName}));
}

TEST_F(DatabaseTest, AStoredDateReadsTheSameAsTextAndAsBytes) {
    // Mixes good dates with impossible days and hours, a time zone, cut-off text and full-width
    // digits. The two readers have to agree on each, whatever the answer is.
    for (const char* text :
         {"2024-02-29", "2024-02-30", "2023-12-31 23:59:59", "2023-12-31T08:00:00",
          "2023-12-31 25:00:00", "2023-12-31 10:00:00+02:00", "2023-12-3", "", "abcd-ef-gh",
          "2023-12-31 10:00", "２０２３-12-31"}) {
        const QString stored = QString::fromUtf8(text);
        EXPECT_EQ(storedDay(stored.toUtf8()), parseDbDateTime(stored).date()) << text;
    }
    // Agreement alone would also hold if both refused everything, so one good date and one refused
    // one are checked by value.
    EXPECT_EQ(storedDay("2023-12-31 10:00:00"), QDate(2023, 12, 31));
    EXPECT_FALSE(parseDbDateTime(QStringLiteral("２０２３-12-31")).isValid()); // not the year 1 BC
}

TEST_F(DatabaseTest, AFileThatIsNoDataFileIsRefused) {
    const QString text = path(QStringLiteral("brief.wbq"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Long enough for a database header, but with the wrong content.
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        connect(text);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("keine Datenbasis")));
    }
    EXPECT_THROW(connect(path(QStringLiteral("fehlt.wbq"))), DbError);
    // SQLite creates a missing file by default, so a mistyped name must not leave an empty one
    // behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("fehlt.wbq"))));
}

TEST_F(DatabaseTest, ARefusedFileIsLeftByteForByte) {
    // an empty file, a data file cut to 50 bytes, a header without a page
    QFile whole(db->path());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray good = whole.readAll();
    // For SQLite an empty file is a valid new database, so it has to be refused explicitly. The
    // header takes 100 bytes: 50 cut it short, and 300 hold it without one complete page, the
    // smallest being 512.
    const QByteArray contents[] = {QByteArray(), good.left(50), good.left(300)};
    int n = 0;
    for (const QByteArray& content : contents) {
        const QString file = path(QStringLiteral("kaputt%1.wbq").arg(++n));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        try {
            connect(file);
            ADD_FAILURE() << n;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("ist keine Datenbasis"))) << n;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), content) << n;
        // A journal beside the file would mean that a write had been started.
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal"))) << n;
    }
}
