/*
 * Checks the layout of a newly created data file: its starting rows, its unique names, its views
 * and the voucher totals stored beside the vouchers. Each test gets its own file, created and then
 * opened in SetUp, and fills it by inserting straight into the tables. Results come back through
 * one query helper as nested variant lists, so a whole result set is compared at once. The
 * fixture's clock decides what the current-budget view takes for today, and a test may move it
 * while the connection is open.
 */
#include "data/Schema.h"
#include "SchemaFixtures.h"
#include "TestEnvironment.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/SqlValues.h"
#include "frame/Balance.h"

#include <QDir>
#include <QFile>

using namespace wbq;
using wbq::test::TestEnvironment;

class SchemaTest : public TestEnvironment {
protected:
    // The file must exist before it is connected. The connection then stays open through the test,
    // which the in-use check further down depends on.
    void SetUp() override {
        file = path(QStringLiteral("neu.wbq"));
        CreateDataFile(file, app->log(), clock);
        db = connect(file);
    }
    // Row order is whatever the query delivers, so callers add ORDER BY unless the order of a view
    // is itself under test. A query without hits gives an empty list.
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {}) {
        QList<QVariantList> result;
        // A statement already stands on its first row when ExecSql returns, so eof() is tested
        // before the first moveNext().
        for (Statement st = db->ExecSql(sql, params); !st.eof(); st.moveNext()) {
            QVariantList row;
            for (int i = 0; i < st.columnCount(); ++i)
                row << st.value(i);
            result << row;
        }
        return result;
    }
    // KTNR is unique, so every call within one test needs a different number. The result is the
    // new row's ID.
    int account(const QString& number) {
        return int(db->appendRow("ACCOUNTS", {{"KTNR", number}, {"BLZ", "370"}}));
    }
    // An income of 1 marks money coming in, 0 money going out.
    int kind(const QString& name, int income) {
        return int(db->appendRow("KIND", {{"KNAME", name}, {"INCOME", income}}));
    }
    // The direction is passed separately and not taken from the kind. Neither ID is checked here,
    // which lets tests book vouchers whose kind or account does not exist.
    int voucher(int kindId, int accountId, const QDate& date, double amount, int income) {
        return int(db->appendRow("VOUCHER", {{"KIND_ID", kindId},
                                             {"ACCOUNT_ID", accountId},
                                             {"BUDAT", date},
                                             {"AMOUNT", amount},
                                             {"INCOME", income}}));
    }
    QString file;
    std::unique_ptr<Database> db;
};

TEST_F(SchemaTest, ANewFileHoldsExactlyTheStartingRows) {
    // An empty QVariant means the row is there but its value is NULL. The version is stored as
    // text, hence the conversion of the number.
    EXPECT_EQ(rows("SELECT ID, IDVAL FROM IDVALUES ORDER BY ID"),
              (QList<QVariantList>{{"BACKUP", QVariant()},
                                   {"MANDT", QVariant()},
                                   {"PASSWORD", QVariant()},
                                   {"SHOW_BUDGET", "1"},
                                   {"SHOW_PROCESS", "1"},
                                   {"VERSION", QString::number(schema::CurrentVersion)}}));
    // The two kinds for account transfers have fixed negative IDs, so -2 sorts before -1.
    EXPECT_EQ(rows("SELECT ID, KNAME, INCOME, REM, SYMBL FROM KIND ORDER BY ID"),
              (QList<QVariantList>{
                  {-2, "Kontentransfer Eingang", 1, "interne Buchungsart", QVariant()},
                  {-1, "Kontentransfer Ausgang", 0, "interne Buchungsart", QVariant()}}));
    for (const char* table : {"ACCOUNTS", "VOUCHER", "GRP", "GRP2KIND", "BUDGET", "CRON", "IMP"})
        EXPECT_EQ(GetSqlCount(*db, "*", table, {}), 0) << table;

    // Of the 54 suggested kinds 3 are income, and none carries a remark.
    EXPECT_EQ(GetSqlCount(*db, "*", "STDKIND", {}), 54);
    EXPECT_EQ(GetSqlCount(*db, "*", "STDKIND", "INCOME=1"), 3);
    EXPECT_EQ(GetSqlCount(*db, "*", "STDKIND", "REM IS NULL"), 54);
    // The names are matched letter by letter, so any change of spelling in the starting rows turns
    // a count of 1 into 0. They contain umlauts and therefore go through fromUtf8.
    for (const char* name :
         {"Urlaub Übernachung", "Einkaufen Elekromarkt", "Telekomunikation Mobil", "Lohn / Gehalt",
          "Ausgaben unbekannt (Kontoauszug)", "GEZ"})
        EXPECT_EQ(GetSqlCount(*db, "*", "STDKIND", "KNAME=?", {QString::fromUtf8(name)}), 1)
            << name;
    EXPECT_EQ(GetSqlValue(*db, "application_id", "pragma_application_id", {}),
              QVariant(schema::ApplicationId));
}

TEST_F(SchemaTest, UniqueNamesAreRefusedWhateverTheirCase) {
    account("DE12 3456");
    kind("Miete", 0);
    db->appendRow("GRP", {{"GNAME", "Wohnen"}});
    db->appendRow("CRON", {{"CNAME", "Miete Juni"}});
    struct Case {
        const char* table;
        const char* column;
        const char* value;
    };
    // Each entry collides with a row inserted above, except "gez", which collides with the
    // starting row "GEZ". The CRON entry repeats its name in the same case, the others differ in
    // case.
    for (const Case& c : {Case{"ACCOUNTS", "KTNR", "de12 3456"}, Case{"KIND", "KNAME", "MIETE"},
                          Case{"GRP", "GNAME", "wohnen"}, Case{"CRON", "CNAME", "Miete Juni"},
                          Case{"STDKIND", "KNAME", "gez"}}) {
        try {
            db->appendRow(c.table, {{c.column, QString::fromUtf8(c.value)}});
            ADD_FAILURE() << c.table;
        } catch (const DbError& e) {
            // SQLite puts the primary result code in the low byte of an extended one: a unique
            // violation is 2067, and 2067 & 0xff gives 19.
            EXPECT_EQ(e.code() & 0xff, 19) << c.table; // constraint
        }
    }
}

// Amounts are stored without a sign and INCOME decides it in the view: 12.5 with INCOME 0 reads as
// -12.5, 2000 with INCOME 1 stays 2000.
TEST_F(SchemaTest, VoucherViewSignsAmountsAndHidesOrphans) {
    const int acc = account("1");
    const int food = kind("Lebensmittel", 0);
    const int pay = kind("Gehalt", 1);
    const int out = voucher(food, acc, QDate(2024, 5, 2), 12.5, 0);
    const int in = voucher(pay, acc, QDate(2024, 5, 3), 2000, 1);
    voucher(9999, acc, QDate(2024, 5, 4), 1, 0);  // kind gone
    voucher(food, 9999, QDate(2024, 5, 4), 1, 0); // account gone

    const auto list =
        rows("SELECT ID, KNAME, KTNR, AMOUNT_EX, BUDAT FROM SEL_VOUCHER01 ORDER BY ID");
    // This has to stop the test on failure, because the lines below index both rows.
    ASSERT_EQ(list.size(), 2);
    // A booking date goes in as a plain date and comes back as a date with time at midnight.
    EXPECT_EQ(list[0], (QVariantList{out, "Lebensmittel", "1", -12.5,
                                     QDateTime(QDate(2024, 5, 2), QTime(0, 0))}));
    EXPECT_EQ(list[1][0], in);
    EXPECT_EQ(list[1][3], 2000.0);
}

TEST_F(SchemaTest, VouchersOfOneDayAreNumberedInIdOrder) {
    const int acc = account("1");
    const int k = kind("Lebensmittel", 0);
    const int a = voucher(k, acc, QDate(2024, 5, 3), 1, 0);
    const int b = voucher(k, acc, QDate(2024, 5, 2), 1, 0);
    const int c = voucher(k, acc, QDate(2024, 5, 3), 1, 0);
    // There is no ORDER BY because the view's own order is checked: by date, then by ID. Numbering
    // restarts with each date, so b on 2 May gets 1, and on 3 May a gets 1 and c gets 2.
    EXPECT_EQ(rows("SELECT ID, LFDNR FROM SEL_VOUCHER02"),
              (QList<QVariantList>{{b, 1}, {a, 1}, {c, 2}}));
}

TEST_F(SchemaTest, GroupAndBudgetViews) {
    const int acc = account("1");
    const int rent = kind("Miete", 0);
    const int power = kind("Strom", 0);
    const int pay = kind("Gehalt", 1);
    const int home = int(db->appendRow("GRP", {{"GNAME", "Wohnen"}}));
    db->appendRow("GRP2KIND", {{"GRP_ID", home}, {"KIND_ID", rent}});
    db->appendRow("GRP2KIND", {{"GRP_ID", home}, {"KIND_ID", power}});
    // The income kind joins the group on purpose, so that the views below show whether they count
    // it or leave it out.
    db->appendRow("GRP2KIND", {{"GRP_ID", home}, {"KIND_ID", pay}});
    voucher(rent, acc, QDate(2024, 4, 1), 800, 0);
    voucher(power, acc, QDate(2024, 4, 15), 60.5, 0);
    voucher(rent, acc, QDate(2024, 5, 1), 800, 0);
    voucher(pay, acc, QDate(2024, 4, 28), 2500, 1);

    // expenses of the group per month; the income kind's row is left out
    EXPECT_EQ(rows("SELECT GRP_ID, BDAT, INOUT, ASUM FROM SEL_GRP_SUM ORDER BY BDAT"),
              (QList<QVariantList>{{home, "202404", 0, 860.5}, {home, "202405", 0, 800.0}}));

    db->appendRow("BUDGET", {{"GROUP_ID", home},
                             {"SC", "WOHN"},
                             {"BFROM", QDate(2024, 1, 1)},
                             {"BTO", QDate(2024, 6, 30)},
                             {"BUDGET", 1200.0}});
    db->appendRow("BUDGET", {{"GROUP_ID", home},
                             {"SC", "ALT"},
                             {"BFROM", QDate(2023, 1, 1)},
                             {"BTO", QDate(2023, 12, 31)},
                             {"BUDGET", 1000.0}});
    // the same short code in the next year: its group's vouchers still count once
    db->appendRow("BUDGET", {{"GROUP_ID", home},
                             {"SC", "WOHN"},
                             {"BFROM", QDate(2024, 7, 1)},
                             {"BTO", QDate(2024, 12, 31)},
                             {"BUDGET", 1200.0}});
    // Rows numbered 1 hold the expenses, 800 + 60.5 = 860.5 in April. Rows numbered 99 hold one
    // line per budget short code and month and add up all kinds of the group without sign: 860.5 +
    // 2500 = 3360.5. The budget's period plays no part, so ALT for 2023 shows the months of 2024
    // too.
    EXPECT_EQ(
        rows("SELECT LFDNR, SC, BDAT, SAMOUNT FROM SEL_BUDGET_PER_MONTH ORDER BY LFDNR, SC, BDAT"),
        (QList<QVariantList>{{1, "Ausgaben", "04.2024", 860.5},
                             {1, "Ausgaben", "05.2024", 800.0},
                             {99, "ALT", "04.2024", 3360.5},
                             {99, "ALT", "05.2024", 800.0},
                             {99, "WOHN", "04.2024", 3360.5},
                             {99, "WOHN", "05.2024", 800.0}}));

    // today (15 May 2024) lies in the first budget only; 1 Jan..30 Jun are 182 days
    const auto current = rows("SELECT SC, BUDGET_EX FROM SEL_CUR_BUDGET");
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current[0][0], "WOHN");
    // First and last day both count, and the yearly amount is divided by 365 even in a leap year,
    // which gives about 598.36.
    EXPECT_DOUBLE_EQ(current[0][1].toDouble(), 1200.0 / 365 * 182);
    // The last minute of the end date still belongs to the budget. ALT covers 365 days, so its
    // share is the full 1000.
    clock.set(QDateTime(QDate(2023, 12, 31), QTime(23, 59)));
    EXPECT_EQ(rows("SELECT SC, BUDGET_EX FROM SEL_CUR_BUDGET"),
              (QList<QVariantList>{{"ALT", 1000.0}}));

    // This view has a line per budget row, so the short code used twice appears twice.
    EXPECT_EQ(rows("SELECT GNAME, SC FROM SEL_BUDGET ORDER BY SC"),
              (QList<QVariantList>{{"Wohnen", "ALT"}, {"Wohnen", "WOHN"}, {"Wohnen", "WOHN"}}));
    EXPECT_EQ(rows("SELECT GRP_ID, KIND_ID, KNAME, INCOME FROM SEL_KIND_FROM_GRP ORDER BY KIND_ID"),
              (QList<QVariantList>{
                  {home, rent, "Miete", 0}, {home, power, "Strom", 0}, {home, pay, "Gehalt", 1}}));
}

TEST_F(SchemaTest, CreatingNeverReplacesAnOpenFileNorLeavesAHalfFile) {
    // The connection from SetUp is still open, so creating over the file must fail and leave every
    // byte as it was.
    const QByteArray before = readBytes(file);
    EXPECT_THROW(CreateDataFile(file, app->log(), clock), DataFileInUseError);
    EXPECT_EQ(readBytes(file), before);

    EXPECT_THROW(CreateDataFile(path(QStringLiteral("fehlt/neu.wbq")), app->log(), clock),
                 FileError);
    // Hidden files are listed as well, so a leftover partial file would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"neu.wbq"}));

    db.reset();
    // a closed file the user chose to overwrite is replaced by a new one
    db = connect(file);
    // This row marks the old file: a count of 0 after creating again proves that the content was
    // replaced.
    account("1");
    db.reset();
    CreateDataFile(file, app->log(), clock);
    db = connect(file);
    EXPECT_EQ(CountAccounts(*db), 0);
}

// The running totals the file keeps agree with a pass over every voucher
// after every kind of change, whoever makes it.
TEST_F(SchemaTest, TheRunningTotalsFollowEveryChangeOfTheVouchers) {
    const int giro = account("100");
    const int cash = account("200");
    const int rent = kind("Miete", 0);
    const int pay = kind("Gehalt", 1);
    // Each amount is rounded to whole cents before summing, so 800.1 counts as 80010. Amounts of
    // 1e8 and more, or NULL, add 0 cents but their voucher is still counted.
    const QString cents = "total(iif(abs(AMOUNT)<1e8, CAST(round(AMOUNT*100) AS INTEGER), 0))";
    const auto pass = [&] {
        return rows("SELECT coalesce(ACCOUNT_ID, 0), coalesce(INCOME, -1), " + cents +
                    ", COUNT(*) FROM VOUCHER GROUP BY 1, 2 ORDER BY 1, 2") +
               rows("SELECT coalesce(strftime('%Y-%m', BUDAT), ''), coalesce(KIND_ID, 0), "
                    "coalesce(INCOME, -1), " +
                    cents + ", COUNT(*) FROM VOUCHER GROUP BY 1, 2, 3 ORDER BY 1, 2, 3");
    };
    // Reads the stored totals in the same shape as pass. Rows at zero are skipped because GROUP BY
    // yields no row for a group without vouchers, and CENTS*1.0 matches the floating-point result
    // of total().
    const auto kept = [&] {
        return rows("SELECT ACCOUNT_ID, INCOME, CENTS*1.0, VOUCHERS FROM VOUCHER_TOTALS WHERE "
                    "VOUCHERS<>0 OR CENTS<>0 ORDER BY 1, 2") +
               rows("SELECT MONTH, KIND_ID, INCOME, CENTS*1.0, VOUCHERS FROM VOUCHER_MONTHS "
                    "WHERE VOUCHERS<>0 OR CENTS<>0 ORDER BY 1, 2, 3");
    };
    struct Change {
        const char* what;
        std::function<void()> run;
    };
    // The changes run in this order on one database and build on each other. IDs 1 and 2 are the
    // first two bookings, so inserting a step before them shifts what later steps touch.
    const Change changes[] = {
        {"booked",
         [&] {
             voucher(rent, giro, {2024, 5, 1}, 800.1, 0);
         }},
        {"booked again",
         [&] {
             voucher(pay, giro, {2024, 5, 2}, 2500.55, 1);
         }},
        {"amount edited", [&] { db->execute("UPDATE VOUCHER SET AMOUNT=799.99 WHERE ID=1"); }},
        {"moved to another account",
         [&] { db->execute("UPDATE VOUCHER SET ACCOUNT_ID=? WHERE ID=2", {cash}); }},
        {"direction changed", [&] { db->execute("UPDATE VOUCHER SET INCOME=1 WHERE ID=1"); }},
        {"date moved to another month",
         [&] { db->execute("UPDATE VOUCHER SET BUDAT='2023-12-31 00:00:00' WHERE ID=1"); }},
        {"kind changed", [&] { db->execute("UPDATE VOUCHER SET KIND_ID=? WHERE ID=2", {pay}); }},
        {"a voucher without date", [&] { db->execute("INSERT INTO VOUCHER (AMOUNT) VALUES (2)"); }},
        {"a voucher without account",
         [&] {
             voucher(rent, 0, {2024, 5, 3}, 1.5, 0);
         }},
        {"imported in one transaction",
         [&] {
             Transaction tx(*db);
             // The days wrap after 28, so i = 28 lands on 1 April again and every date is valid.
             // The first amount is 0, which must still raise the voucher count.
             for (int i = 0; i < 50; ++i)
                 voucher(rent, giro, {2024, 4, 1 + i % 28}, 3.33 * i, 0);
             tx.commit();
         }},
        {"rolled back",
         [&] {
             // Leaving the scope without commit undoes the insert and the delete, and the totals
             // have to go back with them.
             Transaction tx(*db);
             voucher(rent, giro, {2024, 4, 1}, 99, 0);
             db->execute("DELETE FROM VOUCHER WHERE ID<5");
         }},
        {"deleted", [&] { db->execute("DELETE FROM VOUCHER WHERE ID=2"); }},
        {"compacted", [&] { db->execute("VACUUM"); }},
        {"all deleted", [&] { db->execute("DELETE FROM VOUCHER"); }},
    };
    for (const Change& c : changes) {
        c.run();
        // This comparison has to come before VerifyVoucherTotals, which rebuilds wrong totals and
        // would hide the difference.
        EXPECT_EQ(kept(), pass()) << c.what;
        EXPECT_TRUE(VerifyVoucherTotals(*db)) << c.what;
    }

    // a damaged total is found, built anew, and the balance reads right again
    voucher(pay, giro, {2024, 5, 2}, 10, 1);
    // Only the voucher just booked exists now, so its 10.0 must come out as 1000 cents after the
    // repairs.
    db->execute("UPDATE VOUCHER_TOTALS SET CENTS=CENTS+1");
    // False means that a difference was found; the totals are already rebuilt when the call
    // returns.
    EXPECT_FALSE(VerifyVoucherTotals(*db));
    EXPECT_EQ(kept(), pass());
    // Here the damage is a missing row instead of a wrong sum, and in the other totals table.
    db->execute("DELETE FROM VOUCHER_MONTHS WHERE INCOME=1");
    EXPECT_FALSE(VerifyVoucherTotals(*db));
    EXPECT_EQ(kept(), pass());
    EXPECT_EQ(ComputeBalance(*db, giro).income, 10.0);
    EXPECT_EQ(AllVoucherTotals(*db).incomeCents, 1000);
    // missing totals (a file of an older program) are built too
    for (const QString& drop : schema::dropTotalsStatements())
        db->execute(drop);
    EXPECT_FALSE(VerifyVoucherTotals(*db));
    EXPECT_EQ(kept(), pass());
    // One more booking shows that the rebuild also restored the upkeep of the totals, not just
    // their present values.
    voucher(pay, giro, {2024, 5, 3}, 5, 1);
    EXPECT_EQ(kept(), pass());
}
