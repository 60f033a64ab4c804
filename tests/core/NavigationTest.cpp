/*
 * Checks which vouchers the navigation tree and the search select, in which order, and that the
 * quick ways of reading them give what a plain pass over the data gives. The fixture books four
 * vouchers in a new file for each test; a test turns a node or search criteria into a
 * VoucherQuery, runs its statement and compares the rows with fixed remarks or with those of a
 * slower statement. Tests add to or change the vouchers freely, as the next one starts afresh.
 * Date ranges, the check of typed amounts and the list of IDs are tested without a data file.
 */
#include "TestEnvironment.h"
#include "budget/ChartData.h"
#include "data/Amount.h"
#include "data/Conversions.h"
#include "data/Schema.h"
#include "data/SqlFunctions.h"
#include "data/UndoHistory.h"
#include "frame/Compaction.h"
#include "navigation/SearchIndex.h"
#include "navigation/VoucherQuery.h"
#include "vouchers/VoucherList.h"

#include <cmath>

using namespace wbq;
using wbq::test::TestEnvironment;

// The tests know the four vouchers by their remarks. Two lie in the third quarter of 2009 and two
// in the second of 2024, around the 15 May 2024 that the clock shows, and each pair has one
// voucher of either kind.
class NavigationTest : public TestEnvironment {
protected:
    void SetUp() override {
        const QString file = path("haus.wbq");
        CreateDataFile(file, app->log(), clock);
        db = connect(file);
        giro = db->appendRow("ACCOUNTS", {{"KTNR", "1"}});
        cash = db->appendRow("ACCOUNTS", {{"KTNR", "2"}});
        restaurant = db->appendRow("KIND", {{"KNAME", "Restaurant"}, {"INCOME", 0}});
        stay = db->appendRow("KIND", {{"KNAME", "Urlaub Übernachung"}, {"INCOME", 0}});
        holiday = db->appendRow("GRP", {{"GNAME", "Urlaub"}});
        // Only this kind is in the group, so a selection by the group must give its vouchers and
        // none of the restaurant's.
        db->appendRow("GRP2KIND", {{"GRP_ID", holiday}, {"KIND_ID", stay}});
        book(restaurant, giro, QDate(2009, 7, 3), 40.0, "Pizza");
        book(stay, giro, QDate(2009, 7, 20), 120.0, "Hotel 'Seeblick'");
        book(restaurant, cash, QDate(2024, 5, 1), 55.5, "100% lecker");
        book(stay, cash, QDate(2024, 4, 1), 50.0, "");
    }
    // Books an expense at noon of the day. An empty remark is stored as NULL, so the tests also
    // cover vouchers that have none.
    void book(qint64 kind, qint64 account, const QDate& d, double amount, const QString& rem) {
        db->appendRow("VOUCHER", {{"KIND_ID", kind},
                                  {"ACCOUNT_ID", account},
                                  {"INCOME", 0},
                                  {"BUDAT", QDateTime(d, QTime(12, 0))},
                                  {"AMOUNT", amount},
                                  {"REM", rem.isEmpty() ? QVariant() : QVariant(rem)}});
    }
    // Keeps the order of the statement, so a comparison with its result checks the sorting as
    // well. Account 0 stands for all accounts, and a NULL remark comes back as an empty text.
    QStringList remarks(const VoucherQuery& q, qint64 account = 0) {
        QStringList list;
        for (Statement st = db->ExecSql(q.sql(account)); !st.eof(); st.moveNext())
            list << VariantToString(st.value("REM"));
        return list;
    }
    std::unique_ptr<Database> db;
    qint64 giro = 0, cash = 0, restaurant = 0, stay = 0, holiday = 0;
};

TEST_F(NavigationTest, NodesSelectTheirVouchers) {
    // Only quarters that hold a voucher are listed, in ascending order.
    EXPECT_EQ(QuarterGroups(*db), QStringList({"2009.Q3", "2024.Q2"}));
    const QDate today = clock.today(); // 15 May 2024
    // The numbers of a node are its ID, year, quarter and month, followed by its name. The mode
    // tells what the ID means: a kind under ByKind, a group under ByGroup; the nodes by date leave
    // it 0.
    struct Case {
        NaviNode node;
        NaviMode mode;
        QString caption;
        QStringList remarks;
    };
    // The lists are newest first. The voucher of 1 April 2024 tells the periods apart: it is
    // missing from the current month but belongs to the quarter and the year. August 2009 has no
    // voucher and gives an empty list, not an error.
    const Case cases[] = {
        {{NaviNodeType::Top100},
         NaviMode::ByDate,
         "Top 100",
         {"100% lecker", "", "Hotel 'Seeblick'", "Pizza"}},
        {{NaviNodeType::CurrentMonth}, NaviMode::ByDate, "aktueller Monat", {"100% lecker"}},
        {{NaviNodeType::CurrentQuarter},
         NaviMode::ByDate,
         "aktuelles Quartal",
         {"100% lecker", ""}},
        {{NaviNodeType::CurrentYear}, NaviMode::ByDate, "aktuelles Jahr", {"100% lecker", ""}},
        {{NaviNodeType::Quarter, 0, 2009, 3},
         NaviMode::ByDate,
         "Quartal 3.2009",
         {"Hotel 'Seeblick'", "Pizza"}},
        {{NaviNodeType::Quarter, restaurant, 2009, 3, 0, "Restaurant"},
         NaviMode::ByKind,
         "Belegart: Restaurant - Quartal 3.2009",
         {"Pizza"}},
        {{NaviNodeType::Month, holiday, 2009, 3, 7, "Urlaub"},
         NaviMode::ByGroup,
         "Beleggruppe: Urlaub - Juli 2009",
         {"Hotel 'Seeblick'"}},
        {{NaviNodeType::Month, 0, 2009, 3, 8}, NaviMode::ByDate, "August 2009", {}},
        {{NaviNodeType::Kind, stay, 0, 0, 0, "Urlaub Übernachung"},
         NaviMode::ByKind,
         "Belegart: Urlaub Übernachung",
         {"", "Hotel 'Seeblick'"}},
        {{NaviNodeType::Group, holiday, 0, 0, 0, "Urlaub"},
         NaviMode::ByGroup,
         "Beleggruppe: Urlaub",
         {"", "Hotel 'Seeblick'"}},
    };
    for (const Case& c : cases) {
        const VoucherSelection s = NaviSelection(c.node, c.mode, today);
        EXPECT_EQ(s.caption, c.caption);
        EXPECT_EQ(remarks(s.query), c.remarks) << c.caption.toStdString();
    }
    // the list narrows to the account of its selector
    EXPECT_EQ(remarks(NaviSelection({NaviNodeType::Top100}, NaviMode::ByDate, today).query, giro),
              QStringList({"Hotel 'Seeblick'", "Pizza"}));
}

TEST_F(NavigationTest, SearchFindsTextAmountsDatesAndAccounts) {
    struct Case {
        SearchCriteria criteria;
        QStringList remarks;
    };
    // Amount bounds count without their sign and include both ends: -50 to 55,5 finds 50.00 and
    // 55.50 but neither 40.00 nor 120.00, and with no upper bound 120.00 comes in too. In the
    // dates 19 July leaves out the hotel of the 20th. The last case names the account by its ID 2,
    // the second one the fixture adds.
    const Case cases[] = {
        {{}, {"100% lecker", "", "Hotel 'Seeblick'", "Pizza"}},
        {{"über"}, {"", "Hotel 'Seeblick'"}},   // kind name, German case folding
        {{"'SEEBLICK'"}, {"Hotel 'Seeblick'"}}, // apostrophes are text
        {{"0%"}, {"100% lecker"}},              // '%' is a character, not a wildcard
        {{"", "-50", "55,5"}, {"100% lecker", ""}},
        {{"", "50", ""}, {"100% lecker", "", "Hotel 'Seeblick'"}},
        {{"", "", "", QDate(2009, 7, 3), QDate(2009, 7, 19)}, {"Pizza"}},
        {{"", "", "", {1970, 1, 1}, {2500, 12, 31}, 2, "2 ()"}, {"100% lecker", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(remarks(SearchSelection(c.criteria).query), c.remarks)
            << c.criteria.text.toStdString();
    SearchCriteria all;
    all.text = "Pizza";
    // Bounds and an account that were not given are shown as dashes, while the dates show the
    // widest range, which the criteria start with.
    EXPECT_EQ(SearchSelection(all).caption,
              "gefunde Belege zu 'Pizza' / --- - --- / 01.01.1970 - 31.12.2500 / Konto ---");
}

TEST(QuickRangeTest, FirstDaysBelongToThePeriodBefore) {
    struct Case {
        QuickRange range;
        QDate today, from, to;
    };
    // On a Monday the week is the one before: 13 May 2024 gives 6 to 12 May. The first of March
    // gives February, with 29 days in 2024. For the year, 15 January still gives 2023, but 1
    // February gives 2024. The last day of a quarter stays in its own quarter.
    const Case cases[] = {
        {QuickRange::Week, {2024, 5, 15}, {2024, 5, 13}, {2024, 5, 19}}, // Wednesday
        {QuickRange::Week, {2024, 5, 13}, {2024, 5, 6}, {2024, 5, 12}},  // Monday
        {QuickRange::Month, {2024, 3, 2}, {2024, 3, 1}, {2024, 3, 31}},
        {QuickRange::Month, {2024, 3, 1}, {2024, 2, 1}, {2024, 2, 29}},
        {QuickRange::Quarter, {2024, 5, 15}, {2024, 4, 1}, {2024, 6, 30}},
        {QuickRange::Quarter, {2024, 12, 31}, {2024, 10, 1}, {2024, 12, 31}},
        {QuickRange::Year, {2024, 2, 1}, {2024, 1, 1}, {2024, 12, 31}},
        {QuickRange::Year, {2024, 1, 15}, {2023, 1, 1}, {2023, 12, 31}},
    };
    for (const Case& c : cases) {
        // Both dates belong to the range, so the second is the last day of the period and not the
        // first of the next.
        const auto [from, to] = QuickRangeDates(c.range, c.today);
        EXPECT_EQ(from, c.from) << c.today.toString().toStdString();
        EXPECT_EQ(to, c.to) << c.today.toString().toStdString();
    }
}

TEST_F(NavigationTest, SearchAmountsAreReadAsTyped) {
    SearchCriteria c;
    // The point groups thousands and the comma starts the decimals. Read the other way round, the
    // bound would be 1 and all four vouchers would be found.
    c.amountFrom = "1.000,00"; // above every voucher of the fixture
    EXPECT_TRUE(remarks(SearchSelection(c).query).isEmpty());
    // The bound itself is included: 55.50 is found along with 120.00.
    c.amountFrom = "55,5";
    EXPECT_EQ(remarks(SearchSelection(c).query), QStringList({"100% lecker", "Hotel 'Seeblick'"}));
}

TEST(SearchCheckTest, BoundsThatAreNoAmountsAreRefused) {
    SearchCriteria c;
    // Empty bounds are no error; the result then holds nothing, which is why the checks below make
    // sure of one before they read its message and field.
    EXPECT_FALSE(CheckSearchCriteria(c));
    c.amountFrom = "12abc";
    ASSERT_TRUE(CheckSearchCriteria(c));
    EXPECT_EQ(CheckSearchCriteria(c)->message, QStringLiteral("Betrag ungültig !!!"));
    EXPECT_EQ(CheckSearchCriteria(c)->field, 0);
    // A valid lower bound lets the check get to the upper one, where the point and the comma have
    // changed places. The field tells which input is wrong: 0 the lower bound, 1 the upper.
    c.amountFrom = "1.234,56";
    c.amountTo = "1,234.56";
    EXPECT_EQ(CheckSearchCriteria(c)->field, 1);
}

TEST_F(NavigationTest, TextSearchGivesTheRowsOfTheFoldedLikeItReplaces) {
    // Pairs that a careless search would mix up or miss: ß and ss, a real underscore and any
    // character in its place, upper and lower case of accented letters, and the letters dž and ij
    // that are a single character.
    const QStringList texts{
        "Müller",      "MÜLLER",    "Maße",          "Masse",   "100% Rabatt", "a_b",
        "axb",         "O'Brien",   "Straße",        "STRASSE", "ǆemal",       "Ĳssel",
        "back\\slash", "tab\there", "Ärger über Öl", "édition", "ÉDITION",     ""};
    // Even positions go to the holiday kind and odd ones to the restaurant, so the searches for
    // parts of a kind name hit some of the texts and not others. One day per text makes the order
    // by date definite.
    for (int i = 0; i < texts.size(); ++i)
        book(i % 2 ? restaurant : stay, giro, {2024, 1, 1 + i}, 1 + i, texts[i]);
    const auto ids = [this](const QString& sql, const QVariantList& params) {
        QList<qint64> list;
        for (Statement st = db->ExecSql(sql, params); !st.eof(); st.moveNext())
            list << st.value(0).toLongLong();
        return list;
    };
    for (const QString& search : {"müller", "MÜL", "ß", "maße", "MASSE",  "ss",     "%",    "0%",
                                  "_",      "a_b", "'", "o'b",  "\\",     "\t",     "über", "ÖL",
                                  "é",      "Édi", "ǅ", "ĳ",    "urlaub", "RESTAU", "x"}) {
        SearchCriteria c;
        c.text = search;
        const SqlQuery fast = SearchSelection(c).query.sql();
        // the search as the folded LIKE wrote it before
        QString pattern = search;
        // The backslash has to be doubled first; done later, it would also double those just put
        // before the wildcards. The search 0% thus becomes %0\%%, in which only the outer two
        // signs are wildcards.
        pattern.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_");
        pattern = "%" + pattern + "%";
        const QList<qint64> before =
            ids("SELECT ID FROM SEL_VOUCHER01 WHERE (UCASE(KNAME) LIKE UCASE(?) ESCAPE '\\' OR "
                "UCASE(REM) LIKE UCASE(?) ESCAPE '\\') ORDER BY BUDAT DESC, KNAME, ID DESC",
                {pattern, pattern});
        // Narrowed to the ID because ids() reads the first column. Comparing lists, not sets, also
        // holds the new search to the old order.
        EXPECT_EQ(ids(QString(fast.sql).replace("SELECT *", "SELECT ID"), fast.params), before)
            << search.toStdString();
    }
}

// The search through the text index finds what a pass over every remark
// finds, while the file is booked, edited, taken back and compacted.
TEST_F(NavigationTest, TheIndexedSearchFindsWhatAPassOverEveryRemarkFinds) {
    // Some of these are shorter than three characters, such as Öl, ab and x. They contain no whole
    // trigram and still have to be found.
    const QStringList texts{"Tankstelle Groß",
                            "TANKSTELLE",
                            "Straße 12",
                            "STRASSE",
                            "GROẞE Straße",
                            "Ärger über Öl",
                            "100% Rabatt",
                            "a_b c",
                            "Müller & Söhne",
                            "Lohn\tJuni",
                            "CAFÉ am Eck",
                            "Restbetrag",
                            "\"Zitat\" drin",
                            "Fisch",
                            "Öl",
                            "ab",
                            "x"};
    for (int i = 0; i < texts.size(); ++i)
        book(i % 2 ? restaurant : stay, giro, {2024, 2, 1 + i}, 1 + i, texts[i]);
    const QString file = path("haus.wbq");
    // Uses the member db at the time of the call, so the same lambda goes on working after the
    // file has been closed and opened again further down.
    const auto ids = [this](const QString& sql, const QVariantList& params) {
        QList<qint64> list;
        for (Statement st = db->ExecSql(sql, params); !st.eof(); st.moveNext())
            list << st.value(0).toLongLong();
        return list;
    };
    // Runs the whole set of searches against the vouchers as they are at that moment; the given
    // word names the stage in a failure.
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const QString& search :
             {"tankstelle", "STELLE G", "straße",    "strasse", "ROßE", "ärger ü",      "0% r",
              "a_b",        "_b ",      "% Rab",     "&",       "ü",    "ll",           "lohn\tj",
              "café a",     "rest",     "\"zitat\"", "isch",    "Süd",  "nichts davon", "urlaub üb",
              "öl",         "ße",       "ẞe",        "b ",      "\"z",  "0%",           "_b",
              "ab",         "zz",       "fé",        "Ö",       "ǅe",   "lr",           "l",
              "ß",          "x",        "%",         "q",       "\t"}) {
            SearchCriteria c;
            c.text = search;
            // Given the database, unlike in the test before, so that the text index can be used to
            // build the query.
            const VoucherQuery query = SearchSelection(*db, c).query;
            const SqlQuery indexed = query.sql();
            // one character of the Latin letters is narrowed by the index too
            if (search.size() == 1)
                EXPECT_FALSE(query.readsTable) << search.toStdString();
            // Folded to upper case here once, for both the kind names and the remarks.
            const QString needle = GermanUpper(search);
            // The measure for the index: GCONTAINS looks into the remarks themselves, and the
            // order is that of the list.
            const QList<qint64> pass =
                ids("SELECT ID FROM SEL_VOUCHER01 WHERE (KIND_ID IN (SELECT ID FROM KIND WHERE "
                    "GCONTAINS(KNAME, ?)) OR GCONTAINS(REM, ?)) ORDER BY BUDAT DESC, "
                    "KNAME COLLATE GERMAN, ID DESC",
                    {needle, needle});
            EXPECT_EQ(ids(QString(indexed.sql).replace("SELECT *", "SELECT ID"), indexed.params),
                      pass)
                << search.toStdString();
        }
        // Equal results alone would not reveal a wrong entry for a text that none of the searches
        // asks for.
        EXPECT_TRUE(VerifySearchIndex(*db));
    };
    check("gebucht");
    // one or two characters: the trigrams that hold them, unless too many
    // remarks may hold them or the index may fold them otherwise
    EXPECT_EQ(SearchIndexShortMatch(*db, "LL", 10, 1000), "\"lle\" OR \"ell\" OR \"üll\"");
    // The same search with a lower limit: the three trigrams above may occur in more than 3
    // remarks, so no expression is given. That differs from the empty expression for qq below,
    // which says that no trigram holds it.
    EXPECT_EQ(SearchIndexShortMatch(*db, "ll", 3, 1000), std::nullopt);
    EXPECT_EQ(SearchIndexShortMatch(*db, "qq", 0, 1000), "");
    EXPECT_EQ(SearchIndexShortMatch(*db, "Σσ", 10, 1000), std::nullopt);
    EXPECT_EQ(SearchIndexShortMatch(*db, "σ", 10, 1000), std::nullopt);
    // Three characters are a trigram already and need no list of those around them.
    EXPECT_EQ(SearchIndexShortMatch(*db, "lle", 10, 1000), std::nullopt);
    // The capital ẞ is folded onto ß: "GROẞE Straße" alone gives roß, oße, "ße ", raß and aße.
    // STRASSE adds nothing, as ss is not taken for ß.
    EXPECT_EQ(SearchIndexShortMatch(*db, "ß", 10, 1000),
              "\"aße\" OR \"oße\" OR \"raß\" OR \"roß\" OR \"ße \"");
    EXPECT_EQ(SearchIndexShortMatch(*db, "ß", 3, 1000), std::nullopt);
    // Has to be on before the changes, or there would be no step to take back.
    db->history().setRecording(true);
    {
        // The block ends the step before the searches and the undo run. Its three statements are
        // the ways a remark can leave the index: replaced by another, set to NULL, or deleted with
        // its voucher.
        UndoStep step(*db, QStringLiteral("geändert"));
        db->ExecSql("UPDATE VOUCHER SET REM='Tankstelle Süd' WHERE REM='Fisch'");
        db->ExecSql("UPDATE VOUCHER SET REM=NULL WHERE REM='Restbetrag'");
        db->ExecSql("DELETE FROM VOUCHER WHERE REM='STRASSE'");
    }
    check("geändert");
    db->history().undo();
    check("zurückgenommen");
    db->history().redo();
    check("wiederholt");
    // The connection must be closed first, as a file that is open is refused for compaction. The
    // index is then checked once more in the rewritten file.
    db.reset();
    CompactDataFile(file, app->log(), clock);
    db = connect(file);
    check("reorganisiert");
}

// The chart's expenses per kind of a kind, group or period of every
// account come from the month totals; they are what a pass over the list's
// vouchers sums, also with an account, a search, and a voucher whose
// account is gone (which the list leaves out).
TEST_F(NavigationTest, TheChartsExpensesPerKindAreThoseOfTheList) {
    // Put into the holiday group below, so that the group sums up two kinds and not just one.
    const qint64 fuel = db->appendRow("KIND", {{"KNAME", "Tanken"}, {"INCOME", 0}});
    const qint64 pay = db->appendRow("KIND", {{"KNAME", "Gehalt"}, {"INCOME", 1}});
    db->appendRow("GRP2KIND", {{"GRP_ID", holiday}, {"KIND_ID", fuel}});
    book(fuel, giro, {2024, 5, 2}, 61.37, "Tankstelle");
    book(fuel, cash, {2024, 4, 30}, 0.1, "Tankstelle Nord");
    book(fuel, giro, {2009, 7, 31}, 1e9, "");
    // An income, which must not show up among the expenses of any selection that covers its day.
    db->appendRow("VOUCHER", {{"KIND_ID", pay},
                              {"ACCOUNT_ID", giro},
                              {"INCOME", 1},
                              {"BUDAT", QDateTime(QDate(2024, 5, 3), QTime(9, 0))},
                              {"AMOUNT", 2000.0}});
    const QDate today = clock.today(); // 15 May 2024
    // The slow way: adds up the rows of the list itself, in cents, so that many small fractions
    // cannot drift. Expenses carry a minus in the list, hence fabs() before the cents are turned
    // back into an amount.
    const auto pass = [this](const VoucherQuery& q, qint64 account) {
        QStringList rows;
        const SqlQuery list = q.sql(account);
        for (Statement st =
                 db->ExecSql("SELECT KNAME, total(" + CentsSql("AMOUNT_EX") + ") FROM (" +
                                 list.sql + ") WHERE INCOME=0 GROUP BY KNAME ORDER BY KNAME",
                             list.params);
             !st.eof(); st.moveNext())
            rows << st.value(0).toString() + " " +
                        QString::number(std::fabs(st.value(1).toDouble()) / 100, 'f', 2);
        return rows;
    };
    // LoadKindExpenses() gives the largest kind first, which is checked here. After that the rows
    // are sorted by name, as those of pass() are, so that the two can be compared.
    const auto chart = [this](const VoucherQuery& q, qint64 account) {
        QList<KindAmount> kinds = LoadKindExpenses(*db, q, account, true);
        for (int i = 1; i < kinds.size(); ++i)
            EXPECT_GE(kinds[i - 1].amount, kinds[i].amount); // largest first
        QStringList rows;
        for (const KindAmount& k : kinds)
            rows << k.kind + " " + QString::number(k.amount, 'f', 2);
        rows.sort();
        return rows;
    };
    SearchCriteria tank;
    tank.text = "tankstelle";
    // Covers a kind, a group, periods with and without a group, the Top 100 and a text search. The
    // position matters: the group of index 1 is used again below.
    const VoucherQuery selections[] = {
        NaviSelection({NaviNodeType::Kind, fuel, 0, 0, 0, "Tanken"}, NaviMode::ByKind, today).query,
        NaviSelection({NaviNodeType::Group, holiday, 0, 0, 0, "Urlaub"}, NaviMode::ByGroup, today)
            .query,
        NaviSelection({NaviNodeType::Quarter, 0, 2024, 2}, NaviMode::ByDate, today).query,
        NaviSelection({NaviNodeType::Month, holiday, 2009, 3, 7, "Urlaub"}, NaviMode::ByGroup,
                      today)
            .query,
        NaviSelection({NaviNodeType::CurrentYear}, NaviMode::ByDate, today).query,
        NaviSelection({NaviNodeType::Top100}, NaviMode::ByDate, today).query,
        SearchSelection(*db, tank).query};
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        int n = 0;
        for (const VoucherQuery& q : selections)
            for (const qint64 account : {qint64(0), giro}) {
                SCOPED_TRACE(n++);
                EXPECT_EQ(chart(q, account), pass(q, account));
            }
    };
    check("gebucht");
    // Fixed numbers as well, in case both ways were wrong alike: 61.37 + 0.10 for the fuel of 2024
    // and 120 + 50 for the stays, while the huge voucher of 2009 stays out.
    EXPECT_EQ(chart(selections[1], 0),
              QStringList({"Tanken 61.47", "Urlaub Übernachung 170.00"})); // (no sum counts 1e9)
    // a voucher whose account is gone: the list leaves it out
    db->ExecSql(
        "INSERT INTO VOUCHER (KIND_ID, ACCOUNT_ID, INCOME, BUDAT, AMOUNT) VALUES (?, 999, 0, "
        "'2024-05-04 10:00:00', 5)",
        {fuel});
    check("ohne Konto");
}

TEST_F(NavigationTest, AListSortedByTheProgramHasTheOrderOfTheStatement) {
    // kinds in German order, several on one day, and dates as other programs wrote them
    const qint64 apples = db->appendRow("KIND", {{"KNAME", "Äpfel"}, {"INCOME", 0}});
    const qint64 oil = db->appendRow("KIND", {{"KNAME", "öl"}, {"INCOME", 0}});
    const qint64 nameless = db->appendRow("KIND", {{"KNAME", QVariant()}, {"INCOME", 0}});
    // SQLite sorts values of different types by type first: NULL lowest, then numbers, then texts,
    // then blobs. A program that sorts the list itself has to give the same order, also where two
    // texts share their beginning or a time is missing.
    const QVariant dates[] = {QStringLiteral("2024-05-01 12:00:00"),
                              QStringLiteral("2024-05-01 12:00:00 Uhr"), // the same beginning
                              QStringLiteral("2024-05-01 11:59:59"),
                              QStringLiteral("2024-05-01"),
                              QStringLiteral("2024-05-01T08:00:00"),
                              2460000.5,
                              2460000,
                              QVariant(),
                              QStringLiteral("31.12.2023"),
                              QByteArray("\x01blob")};
    // Makes 50 vouchers, ten dates with five kinds each. The number grows while the account is
    // chosen, and as a braced list is evaluated from left to right, the direction and the amount
    // after it see the new value. The apples come twice per date, so that the ID has to decide
    // between equals.
    int n = 0;
    for (const QVariant& date : dates)
        for (const qint64 kind : {oil, apples, restaurant, nameless, apples})
            db->appendRow("VOUCHER", {{"KIND_ID", kind},
                                      {"ACCOUNT_ID", ++n % 2 ? giro : cash},
                                      {"INCOME", n % 3 ? 0 : 1},
                                      {"BUDAT", date},
                                      {"AMOUNT", n}});
    const auto ids = [](const VoucherListResult& list) {
        QList<qint64> result;
        for (const VoucherRow& r : list.rows)
            result << r.id;
        return result;
    };
    const auto statementIds = [this](const SqlQuery& q) {
        QList<qint64> result;
        for (Statement st = db->ExecSql(q); !st.eof(); st.moveNext())
            result << st.value("ID").toLongLong();
        return result;
    };
    SearchCriteria text;
    text.text = QStringLiteral("l"); // Äpfel, öl and "Hotel"
    SearchCriteria indexed;
    indexed.text = QStringLiteral("pfel"); // through the text index
    NaviNode kind{NaviNodeType::Kind, apples};
    NaviNode group{NaviNodeType::Group, holiday};
    const QDate today(2024, 5, 15);
    // For statements that promise which IDs they give but not in what order.
    const auto sortedIds = [](QList<qint64> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Takes each selection, for all accounts and for one, through the different ways of reading a
    // list and compares them. The flag says whether each voucher has its kind and account, as only
    // then may the IDs come from the table instead of the view.
    const auto checkEveryList = [&](bool everyVoucherShown) {
        for (const VoucherQuery& q :
             {VoucherQuery{}, SearchSelection({}).query, SearchSelection(text).query,
              SearchSelection(indexed).query, NaviSelection(kind, NaviMode::ByKind, today).query,
              NaviSelection(group, NaviMode::ByGroup, today).query,
              NaviSelection({NaviNodeType::Top100}, NaviMode::ByDate, today).query})
            for (const qint64 account : {qint64(0), cash}) {
                // The rows sorted by the program, measured against the order SQLite gives for the
                // same query.
                const VoucherListResult list = LoadVoucherRows(*db, q, account, false);
                EXPECT_EQ(ids(list), statementIds(q.sql(account)));
                EXPECT_EQ(list.sum, LoadVoucherRows(*db, q.sql(account), false).sum);
                // the first screen, whichever way it is read, is the list's beginning
                for (const int rows : {1, 7})
                    for (const bool byDate : {false, true})
                        EXPECT_EQ(statementIds(q.firstRowsSql(account, rows, byDate)),
                                  ids(list).mid(0, rows));
                EXPECT_EQ(ids(LoadFirstVoucherRows(*db, q, account, false, 1)),
                          ids(list).mid(0, 1));
                // What follows reads a list by its IDs alone, which is only checked for lists
                // without a limit; the Top 100 ends here.
                if (q.limit > 0)
                    continue;
                // a list of very many rows: its IDs alone, read in portions, in
                // the same order with the same sum; its rows fetched by ID
                VoucherIdReader reader(*db, q, account);
                // read() takes up to three more rows per call and returns true once the list is at
                // its end, so the loop needs no body.
                while (!reader.read(3)) {
                }
                const VoucherIdList idList = reader.finish();
                const std::vector<qint64> idVector = idList.ids.toVector();
                const QList<qint64> byId(idVector.cbegin(), idVector.cend());
                EXPECT_EQ(byId, ids(list));
                EXPECT_EQ(idList.sum, list.sum);
                // the IDs read along the date index, and from the table under
                // the view's name while every voucher has its kind and
                // account, are the view's
                for (const bool fromTable : {false, everyVoucherShown})
                    for (const bool byDate : {false, true})
                        EXPECT_EQ(sortedIds(statementIds(q.idsSql(account, fromTable, byDate))),
                                  sortedIds(ids(list)));
                // Starts at the fourth ID, or at the end of a shorter list, so that the pointer
                // below never leaves the vector. Starting inside the list shows that the rows
                // follow the IDs handed over.
                const qsizetype from = std::min<qsizetype>(3, byId.size());
                const VoucherListResult part = LoadVoucherRowsById(
                    *db, idVector.data() + from, qsizetype(idVector.size()) - from, false);
                // The loop below indexes both lists, so their lengths have to agree first.
                ASSERT_EQ(part.rows.size(), list.rows.size() - from);
                for (int i = 0; i < part.rows.size(); ++i) {
                    EXPECT_EQ(part.rows[i].id, list.rows[int(from) + i].id);
                    EXPECT_EQ(part.rows[i].remark, list.rows[int(from) + i].remark);
                    EXPECT_EQ(part.rows[i].kindText, list.rows[int(from) + i].kindText);
                }
                // sorted by the direction, the date, the kind or the amount
                // as SQLite sorts: by it, then in the list's order
                const struct {
                    VoucherListColumns::Column column;
                    const char* name;
                } columns[] = {{VoucherListColumns::Direction, "INCOME"},
                               {VoucherListColumns::Date, "BUDAT"},
                               {VoucherListColumns::Kind, "KNAME COLLATE GERMAN"},
                               {VoucherListColumns::Amount, "AMOUNT_EX"}};
                for (const auto& c : columns)
                    for (const bool ascending : {true, false}) {
                        const std::vector<qint64> byColumn =
                            SortedVoucherIds(*db, q, account, c.column, ascending).toVector();
                        // Wraps the list's own statement, whose parameters stay bound, and sorts
                        // it anew; the fixed columns at the end settle equal values in the order
                        // of the list. All markers are filled by one arg() call, so a percent sign
                        // within the inserted statement is not taken for a marker.
                        SqlQuery bySqlite = q.sql(account);
                        bySqlite.sql = QStringLiteral("SELECT S.ID FROM (%1) S ORDER BY S.%2 %3, "
                                                      "S.BUDAT DESC, S.KNAME COLLATE GERMAN, "
                                                      "S.ID DESC")
                                           .arg(bySqlite.sql, QLatin1String(c.name),
                                                ascending ? "ASC" : "DESC");
                        EXPECT_EQ(QList<qint64>(byColumn.cbegin(), byColumn.cend()),
                                  statementIds(bySqlite))
                            << c.name << ascending;
                    }
            }
    };
    checkEveryList(true);
    // The 4 vouchers of the fixture and the 50 added here.
    EXPECT_EQ(LoadVoucherRows(*db, VoucherQuery{}, 0, false).rows.size(), 54);
    // a voucher whose kind and account are gone is in no list: the IDs are
    // then read through the view
    db->appendRow("VOUCHER", {{"KIND_ID", 9999},
                              {"ACCOUNT_ID", 9999},
                              {"INCOME", 0},
                              {"BUDAT", QStringLiteral("2024-05-01 12:00:00")},
                              {"AMOUNT", 1}});
    // an ID beyond four bytes: those read before it are widened
    db->appendRow("VOUCHER", {{"ID", Q_INT64_C(5000000000)},
                              {"KIND_ID", apples},
                              {"ACCOUNT_ID", cash},
                              {"INCOME", 0},
                              {"BUDAT", QStringLiteral("2024-05-01 11:59:59")},
                              {"AMOUNT", 2}});
    // Now the table holds a voucher that the view leaves out, so reading from the table would give
    // one ID too many.
    checkEveryList(false);
    // One more than before, although two were added: the voucher with neither kind nor account is
    // not shown.
    EXPECT_EQ(LoadVoucherRows(*db, VoucherQuery{}, 0, false).rows.size(), 55);
}

// A pass over a long list reads through a small page cache, and the
// connection gets its cache back however the pass ends.
TEST_F(NavigationTest, APassOverAListGivesTheCacheBackHoweverItEnds) {
    // Together with the four of the fixture, enough rows that a first portion of two cannot reach
    // the end.
    for (int i = 0; i < 10; ++i)
        db->appendRow("VOUCHER", {{"KIND_ID", restaurant},
                                  {"ACCOUNT_ID", giro},
                                  {"INCOME", 0},
                                  {"BUDAT", QStringLiteral("2024-05-01 12:00:00")},
                                  {"AMOUNT", i}});
    // SQLite gives the size as a negative number when it is set in KiB and not in pages, hence the
    // minus.
    const auto cacheKib = [this] {
        return -db->ExecSql(QStringLiteral("PRAGMA cache_size")).value(0).toInt();
    };
    ASSERT_EQ(cacheKib(), Database::CachedKib);
    {
        VoucherIdReader reader(*db, SearchSelection({}).query, 0);
        // False, as rows are still left; the pass goes on, and with it the small cache.
        EXPECT_FALSE(reader.read(2));
        EXPECT_EQ(cacheKib(), OnePassReading::CachedKib);
    } // left before the end
    EXPECT_EQ(cacheKib(), Database::CachedKib);
    // This reader is still alive at the next check, so it is finish() that has to give the cache
    // back and not the destructor, as in the block above.
    VoucherIdReader reader(*db, SearchSelection({}).query, 0);
    EXPECT_GE(reader.finish().ids.size(), 10u);
    EXPECT_EQ(cacheKib(), Database::CachedKib);
    EXPECT_GE(SortedVoucherIds(*db, {}, 0, VoucherListColumns::Amount, true).size(), 10u);
    EXPECT_EQ(cacheKib(), Database::CachedKib);
    EXPECT_GE(LoadVoucherRows(*db, SearchSelection({}).query, 0, false).rows.size(), 10);
    EXPECT_EQ(cacheKib(), Database::CachedKib);
}

TEST(VoucherIdsTest, HoldTheIdsAsGivenInFourBytesWhileTheyFit) {
    // 4294967295 is the largest number that fits into four bytes without a sign, and 4294967296
    // the first that does not. A negative ID needs the wider form as well, since in four bytes
    // without a sign -1 would turn into 4294967295.
    const std::vector<qint64> cases[] = {
        {},
        {7, 3, 4294967295},
        {1, 2, 4294967296, 3},         // wider from the third on
        {-1, 5},                       // below zero
        {9, 8, Q_INT64_C(5000000000)}, // the last
    };
    for (const std::vector<qint64>& given : cases) {
        VoucherIds ids;
        // Less than most of the cases hold, so the list also has to grow beyond what was reserved.
        ids.reserve(2);
        for (const qint64 id : given)
            ids.push_back(id);
        EXPECT_EQ(ids.toVector(), given);
        ASSERT_EQ(ids.size(), given.size());
        for (size_t i = 0; i < given.size(); ++i) {
            EXPECT_EQ(ids[i], given[i]);
            // Works as a check because no ID occurs twice within a case.
            EXPECT_EQ(ids.indexOf(given[i]), qsizetype(i));
        }
        // Numbers that do not fit into four bytes must come back as not found, also from a list
        // that is still in the narrow form.
        EXPECT_EQ(ids.indexOf(Q_INT64_C(6000000000)), -1);
        EXPECT_EQ(ids.indexOf(-7), -1);
        // A slice that asks for more than there is ends with the list, and one that starts beyond
        // the end is empty.
        if (given.size() >= 2)
            EXPECT_EQ(ids.slice(1, 99), std::vector<qint64>(given.cbegin() + 1, given.cend()));
        EXPECT_TRUE(ids.slice(given.size() + 1, 3).empty());
    }
}

TEST_F(NavigationTest, QuartersFoundThroughTheIndexAreThoseOfThePassOverEveryVoucher) {
    // Each entry is a round of its own: these values are added to five plain dates, so a failure
    // points to the sort of date that caused it.
    const QList<QVariant> odd[] = {
        {},                                            // ISO texts only
        {QStringLiteral("2024-02-30")},                // a day SQLite rolls over
        {QStringLiteral("2023-12-31T23:30:00+02:00")}, // a zone
        {2460000.5},                                   // a Julian day number
        {QStringLiteral("2021-05-05 25:00:00")},       // no time at all
        {QStringLiteral("kein Datum")},
        {QStringLiteral("0999-03-01"), QStringLiteral("2019-06-30 23:59")},
    };
    for (const QList<QVariant>& values : odd) {
        db->execute("DELETE FROM VOUCHER");
        // 30 September and 1 October lie on either side of a quarter's end.
        for (const QDate& d : {QDate(2009, 7, 3), QDate(2009, 9, 30), QDate(2009, 10, 1),
                               QDate(2024, 5, 15), QDate(2024, 12, 31)})
            book(restaurant, giro, d, 1, {});
        for (const QVariant& v : values)
            db->execute("INSERT INTO VOUCHER (KIND_ID, ACCOUNT_ID, INCOME, BUDAT, AMOUNT) "
                        "VALUES (?, ?, 0, ?, 1)",
                        {restaurant, giro, v});
        // The pass over the vouchers decides which quarter, if any, an odd date belongs to; the
        // way through the index only has to agree with it.
        const QStringList scanned = QuarterGroupsByScan(*db);
        EXPECT_EQ(QuarterGroups(*db), scanned)
            << (values.isEmpty() ? "" : values[0].toString().toStdString());
        // The plain dates are also held against a fixed list, as two ways that are wrong alike
        // would still agree. 2009.Q3 appears once, although two vouchers fall into it.
        if (values.isEmpty())
            EXPECT_EQ(scanned, QStringList({"2009.Q3", "2009.Q4", "2024.Q2", "2024.Q4"}));
    }
}
