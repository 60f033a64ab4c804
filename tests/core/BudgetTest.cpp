/*
 * Runs the budget functions against a fresh data file for each test and compares the results with
 * figures worked out by hand. A voucher belongs to a kind, a kind is linked to groups and a budget
 * covers one group, so a booked amount reaches a budget only along that chain. The fixture
 * supplies that minimal household and short helpers, and each test then saves budgets, books
 * vouchers and loads bars, histories, pivot or trend. The clock decides which periods are current,
 * so a test that needs another day sets it before loading. A second fixture generates whole demo
 * households and checks their plausibility with SQL.
 */
#include "TestEnvironment.h"
#include "budget/BudgetStatus.h"
#include "budget/Budgets.h"
#include "budget/ChartData.h"
#include "budget/History.h"
#include "budget/Pivot.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "demo/DemoData.h"
#include "frame/Balance.h"

using namespace wbq;
using namespace wbq::test;

namespace {

// A household with a group "Essen" (kind Lebensmittel), a group "Auto"
// (kind Tanken) and the kind Gehalt; the clock stands at 15 May 2024.
class BudgetTest : public TestEnvironment {
protected:
    void SetUp() override {
        db = connect(newDataFile(QStringLiteral("haus.wbq")));
        // The ids that appendRow returns are kept because the links and vouchers below refer to
        // them, so the rows must be created before anything that points at them.
        account = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        fuel = db->appendRow("KIND", {{"KNAME", "Tanken"}, {"INCOME", 0}});
        // This kind is linked to no group, so salary never counts towards a budget; it shows only
        // in the overall balance.
        pay = db->appendRow("KIND", {{"KNAME", "Gehalt"}, {"INCOME", 1}});
        essen = db->appendRow("GRP", {{"GNAME", "Essen"}});
        auto_ = db->appendRow("GRP", {{"GNAME", "Auto"}});
        db->appendRow("GRP2KIND", {{"GRP_ID", essen}, {"KIND_ID", food}});
        db->appendRow("GRP2KIND", {{"GRP_ID", auto_}, {"KIND_ID", fuel}});
    }
    void book(qint64 kind, QDate day, double amount) {
        // Only the salary kind is income; any other kind is booked as an expense. The flag is
        // stored on the voucher itself, so it has to agree with the INCOME value of the kind.
        const int income = kind == pay ? 1 : 0;
        db->appendRow("VOUCHER", {{"KIND_ID", kind},
                                  {"ACCOUNT_ID", account},
                                  {"INCOME", income},
                                  {"BUDAT", QDateTime(day, QTime(0, 0))},
                                  {"AMOUNT", amount}});
    }
    // The amount is passed as typed text in German notation, with a dot for thousands and a comma
    // for cents, so its parsing is tested too. With the default id of -1 a new budget is stored;
    // passing the id of a saved one stores over it.
    SaveResult save(qint64 group, const char* code, QDate from, QDate to, const char* amount,
                    qint64 id = -1) {
        return SaveBudget(
            *db, {id, group, QString::fromUtf8(code), from, to, QString::fromUtf8(amount)});
    }
    // Gives an empty string when nothing was refused, so comparing it with an expected message
    // also fails if the save went through by mistake.
    static QString message(const SaveResult& r) {
        return r.refusal ? r.refusal->message : QString();
    }

    // Opened in SetUp on a new file. GoogleTest builds a new fixture object for each test, so rows
    // and ids do not carry over from one test to the next.
    std::unique_ptr<Database> db;
    qint64 account = 0, food = 0, fuel = 0, pay = 0, essen = 0, auto_ = 0;
};

TEST_F(BudgetTest, SavingChecksInTheDialogsOrder) {
    const QDate jan1(2024, 1, 1);
    // Each row breaks a single rule and meets the others, so the message shows which check fired.
    // A code of one blank counts as missing, and "1.200.5" is refused like a zero amount. Both
    // period errors carry field -1, as they belong to no single input. From 1 January 2024 to 2
    // January 2025 is 367 days because 2024 is a leap year.
    const struct {
        const char* what;
        qint64 group;
        const char* code;
        QDate from, to;
        const char* amount;
        const char* message;
        int field;
    } cases[] = {
        {"no code",
         1,
         " ",
         jan1,
         {2024, 12, 31},
         "1",
         "Bitte zuerst ein Kurzzeichen angeben !!!",
         BudgetCode},
        {"no group",
         -1,
         "E",
         jan1,
         {2024, 12, 31},
         "1",
         "Bitte zuerst eine Gruppe auswählen !!!",
         BudgetGroup},
        {"no amount",
         1,
         "E",
         jan1,
         {2024, 12, 31},
         "0",
         "Bitte zuerst ein Budget angeben !!!",
         BudgetAmount},
        {"junk amount",
         1,
         "E",
         jan1,
         {2024, 12, 31},
         "1.200.5",
         "Bitte zuerst ein Budget angeben !!!",
         BudgetAmount},
        {"same day", 1, "E", jan1, jan1, "1", "Zeitraum ungültig !!!", -1},
        {"367 days", 1, "E", jan1, {2025, 1, 2}, "1", "Zeitraum größer als ein Jahr !!!", -1},
    };
    for (const auto& c : cases) {
        // CheckBudget gets no database, so it can judge only the input itself; an overlap with
        // stored budgets shows up only in SaveBudget, further down.
        const auto refusal = CheckBudget(
            {-1, c.group, QString::fromUtf8(c.code), c.from, c.to, QString::fromUtf8(c.amount)});
        // This must be an ASSERT, since the next lines dereference the refusal.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(refusal->field, c.field) << c.what;
    }
    // 366 days apart is a year; the amount is read to the cent
    const SaveResult saved = save(essen, "Essen", {2025, 1, 1}, {2026, 1, 2}, "1.200,50");
    ASSERT_TRUE(saved.saved()) << message(saved).toStdString();
    EXPECT_EQ(GetSqlValue(*db, "BUDGET", "BUDGET", "ID=?", {saved.id}), QVariant(1200.5));
    // March and April 2025 lie inside the period just stored for the same group, which is enough
    // to be refused although the code differs.
    EXPECT_EQ(message(save(essen, "Neu", {2025, 3, 1}, {2025, 4, 30}, "5")),
              QStringLiteral("Zeitraum des Budget bereits vorhanden !!!"));
    EXPECT_TRUE(save(auto_, "Auto", {2025, 3, 1}, {2025, 4, 30}, "5").saved()); // another group
    // saved again unchanged: it does not overlap itself
    EXPECT_TRUE(save(essen, "Essen", {2025, 1, 1}, {2026, 1, 2}, "1200,50", saved.id).saved());
}

TEST_F(BudgetTest, CopyingAYearOnKeepsTheDayAndRefusesASecondCopy) {
    // The period ends on a leap day, which the following year lacks. The copy therefore runs from
    // 1 March 2024 to 28 February 2025 and starts the day after its source ends, so the two do not
    // overlap.
    const SaveResult leap = save(essen, "E", {2023, 3, 1}, {2024, 2, 29}, "100");
    ASSERT_TRUE(leap.saved());
    const SaveResult copy = CopyBudgetNextYear(*db, leap.id);
    ASSERT_TRUE(copy.saved());
    const auto b = LoadBudget(*db, copy.id);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->from, QDate(2024, 3, 1));
    EXPECT_EQ(b->to, QDate(2025, 2, 28));
    EXPECT_EQ(b->code, QStringLiteral("E"));
    // The second copy would cover exactly the period of the first, so the ordinary overlap check
    // refuses it. The count of two proves that the refusal stored nothing.
    EXPECT_EQ(message(CopyBudgetNextYear(*db, leap.id)),
              QStringLiteral("Zeitraum des Budget bereits vorhanden !!!"));
    EXPECT_EQ(GetSqlCount(*db, "*", "BUDGET", {}), 2);
    // a period of 366 days would overlap its own source a year on
    const SaveResult longOne = save(auto_, "A", {2025, 1, 1}, {2026, 1, 2}, "100");
    ASSERT_TRUE(longOne.saved());
    EXPECT_EQ(message(CopyBudgetNextYear(*db, longOne.id)),
              QStringLiteral("Zeitraum des Budget bereits vorhanden !!!"));
    // no year after 9999
    const SaveResult last = save(auto_, "L", {9999, 1, 1}, {9999, 12, 31}, "100");
    ASSERT_TRUE(last.saved());
    EXPECT_FALSE(CopyBudgetNextYear(*db, last.id).saved());
    // The four rows are the leap year budget, its one copy, the long budget and the one for 9999;
    // neither failed copy left a row behind.
    EXPECT_EQ(GetSqlCount(*db, "*", "BUDGET", {}), 4);
}

TEST_F(BudgetTest, BarsShowThePercentageUsedWithTheColourOfItsThreshold) {
    clock.set(QDateTime(QDate(2023, 5, 15), QTime(10, 30))); // a year of 365 days
    const QDate jan1(2023, 1, 1), dec31(2023, 12, 31);
    ASSERT_TRUE(save(essen, "Essen", jan1, dec31, "1.200,00").saved());
    // The amount stands for a full year and is scaled to the length of the period, so this
    // half-year budget allows less than 1.200,00.
    ASSERT_TRUE(save(auto_, "Auto", jan1, {2023, 6, 30}, "1.200,00").saved());
    ASSERT_TRUE(save(auto_, "Alt", {2022, 1, 1}, {2022, 12, 31}, "1").saved()); // not today
    const struct {
        double spent;
        double percent;
        quint32 colour;
    } cases[] = {{1134, 94.5, BarYellow}, {1212, 101.0, BarRed}, {600, 50.0, BarGreen}};
    // Both expenses together give the percentage: 1034 + 100 = 1134, and 1134 of 1200 is 94.5 %.
    // The salary of 1000 must not change it, as it is income and belongs to no group.
    for (const auto& c : cases) {
        db->execute("DELETE FROM VOUCHER");
        book(food, {2023, 2, 1}, c.spent - 100);
        book(food, {2023, 12, 1}, 100); // later in the period counts too
        book(pay, {2023, 2, 1}, 1000);
        const QList<BudgetBar> bars = LoadBudgetBars(*db);
        // Two current budgets plus the balance, which comes last. The size is asserted before the
        // list is indexed.
        ASSERT_EQ(bars.size(), 3);
        EXPECT_EQ(bars[1].label, QStringLiteral("Essen")); // by code: Auto, Essen
        EXPECT_DOUBLE_EQ(bars[1].percent, c.percent) << c.spent;
        EXPECT_EQ(bars[1].colour, c.colour) << c.spent;
    }
    // half a year: 1.200,00 / 365 × 181; nothing spent is 0,0 % green
    const QList<BudgetBar> bars = LoadBudgetBars(*db);
    EXPECT_EQ(bars[0].tooltip, QStringLiteral("Budget: 595,07 € / Betrag: 0,00 €\r\n"
                                              "Zeitraum: 01.01.2023 - 30.06.2023"));
    EXPECT_EQ(bars[0].colour, BarGreen);

    // the balance: 2.850,00 of 3.000,00 spent is 95 %, yellow
    db->execute("DELETE FROM VOUCHER");
    book(pay, {2023, 2, 1}, 3000);
    book(fuel, {2023, 2, 1}, 2850);
    // Copied by value, because the list is a temporary and a reference to its last element would
    // dangle.
    const BudgetBar balance = LoadBudgetBars(*db).last();
    EXPECT_EQ(balance.label, QStringLiteral("Bilanz"));
    EXPECT_EQ(balance.id, -1);
    EXPECT_DOUBLE_EQ(balance.percent, 95.0);
    EXPECT_EQ(balance.colour, BarYellow);
    EXPECT_EQ(balance.tooltip,
              QStringLiteral("Gesamtbilanz\r\nEinnahmen: 3.000,00 € / Ausgaben: 2.850,00 €"));
}

TEST_F(BudgetTest, TotalsReadOnceFollowEveryChangeOfTheVouchers) {
    book(pay, {2024, 1, 20}, 500);
    book(fuel, {2024, 1, 10}, 100.10);
    // Reads the totals anew on each call and gives them as income/expense in whole cents, so 500
    // and 100.10 appear as 50000/10010.
    const auto totals = [this] {
        const VoucherTotals t = AllVoucherTotals(*db);
        return QStringLiteral("%1/%2").arg(t.incomeCents).arg(t.expenseCents);
    };
    EXPECT_EQ(totals(), QStringLiteral("50000/10010"));
    // Changes the amount by plain SQL, without any budget function being told, and the totals must
    // still follow.
    db->execute("UPDATE VOUCHER SET AMOUNT=20 WHERE INCOME=0");
    EXPECT_EQ(totals(), QStringLiteral("50000/2000"));
    {
        // The transaction is never committed, so leaving the block undoes the booking. Inside it
        // the totals include the 5 and read 2500 cents; afterwards they must fall back to 2000 and
        // not keep the figure seen in between.
        Transaction t(*db); // rolled back: the figures are read again, unchanged
        book(fuel, {2024, 2, 1}, 5);
        EXPECT_EQ(totals(), QStringLiteral("50000/2500"));
    }
    EXPECT_EQ(totals(), QStringLiteral("50000/2000"));
    EXPECT_DOUBLE_EQ(ComputeBalance(*db, 0).balance, 480.0);
    EXPECT_EQ(LoadBudgetBars(*db).last().tooltip,
              QStringLiteral("Gesamtbilanz\r\nEinnahmen: 500,00 € / Ausgaben: 20,00 €"));
}

// The bars and the history read whole months from the month totals the file
// keeps and the days around them from the vouchers, the pivot and the trend
// whole months only: the figures are those of a pass over the vouchers, for
// periods that begin and end on any day.
TEST_F(BudgetTest, PeriodFiguresFromTheMonthTotalsAreThoseOfAPass) {
    // This day lies within all four periods below, so each budget yields a bar.
    clock.set(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    // one group per budget: the periods of a group must not overlap
    const qint64 both = db->appendRow("GRP", {{"GNAME", "Beides"}});
    const qint64 fuel2 = db->appendRow("GRP", {{"GNAME", "Tanken 2"}});
    db->appendRow("GRP2KIND", {{"GRP_ID", both}, {"KIND_ID", food}});
    db->appendRow("GRP2KIND", {{"GRP_ID", both}, {"KIND_ID", fuel}});
    db->appendRow("GRP2KIND", {{"GRP_ID", fuel2}, {"KIND_ID", fuel}});
    const struct {
        qint64 group;
        const char* code;
        QDate from, to;
    } budgets[] = {
        {essen, "Jahr", {2024, 1, 1}, {2024, 12, 31}}, // whole months only
        {both, "Mitte", {2024, 1, 15}, {2024, 4, 14}}, // days, months, days
        {auto_, "Monat", {2024, 3, 2}, {2024, 3, 30}}, // inside one month
        {fuel2, "Rand", {2024, 2, 29}, {2024, 5, 1}},  // a day at each end
    };
    for (const auto& b : budgets)
        ASSERT_TRUE(save(b.group, b.code, b.from, b.to, "1000").saved());
    // a voucher on every edge: before, on and after the first and last days
    for (const QDate day :
         {QDate(2023, 12, 31), QDate(2024, 1, 1), QDate(2024, 1, 14), QDate(2024, 1, 15),
          QDate(2024, 2, 28), QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2024, 3, 2),
          QDate(2024, 3, 30), QDate(2024, 3, 31), QDate(2024, 4, 14), QDate(2024, 4, 15),
          QDate(2024, 5, 1), QDate(2024, 5, 2), QDate(2024, 12, 31)}) {
        // The amounts vary with day and month, and all are positive, so a day wrongly counted or
        // left out at an edge changes the sum.
        book(food, day, 10.01 * day.day());
        book(fuel, day, 3.5 * day.month());
        book(pay, day, 100);
    }
    // Flattens everything the budget views show into text lines, so that two runs can be compared
    // in one step. It queries the database on each call, which allows the same lambda to run
    // before and after the totals are dropped.
    const auto figures = [this] {
        QStringList out;
        for (const BudgetBar& bar : LoadBudgetBars(*db))
            out << bar.label + QLatin1Char(' ') + QString::number(bar.percent) + QLatin1Char(' ') +
                       bar.tooltip;
        // The budgets are the first rows of a new BUDGET table, hence the ids 1 to 4; -1 selects
        // the overall balance. Each history is read both as running totals and month by month. An
        // absent value is written as -1, so it stays distinct from a real zero.
        for (const qint64 id : {qint64(-1), qint64(1), qint64(2), qint64(3), qint64(4)})
            for (const History& h : {LoadHistory(*db, clock, id, {true, false}),
                                     LoadHistory(*db, clock, id, {false, false})})
                for (const HistoryMonth& m : h.months)
                    out << QStringLiteral("%1 %2 %3 %4")
                               .arg(h.title, m.label, QString::number(m.a.value_or(-1)),
                                    QString::number(m.b.value_or(-1)));
        // the pivot of every month and the trend of the groups
        const PivotTable pivot = LoadPivotTable(*db);
        out << pivot.columns.join(' ') << pivot.months.join(' ');
        for (const QList<double>& row : pivot.values) {
            QStringList cells;
            for (const double v : row)
                cells << QString::number(v, 'f', 2);
            out << cells.join(' ');
        }
        const GroupTrend trend = LoadGroupTrend(*db, clock);
        for (const auto& group : trend.values) {
            QStringList cells;
            for (const auto& v : group)
                cells << (v ? QString::number(*v) : QStringLiteral("-"));
            out << cells.join(' ');
        }
        return out;
    };
    // Must be taken while the month totals still exist, since it is the reference for the later
    // pass over the vouchers.
    const QStringList kept = figures();
    ASSERT_EQ(LoadBudgetBars(*db).size(), 5);
    for (const QString& drop : schema::dropTotalsStatements())
        db->execute(drop);
    // Figures remembered from the first run could otherwise answer the second one, and the
    // comparison would prove nothing. The assertion below confirms that the totals are really
    // gone.
    db->forgetRemembered();
    ASSERT_FALSE(HasRunningTotals(*db));
    EXPECT_EQ(kept, figures());
}

TEST_F(BudgetTest, HistoryCarriesRunningTotalsOverEmptyMonthsAndStopsAfterTheLast) {
    clock.set(QDateTime(QDate(2024, 12, 15), QTime(9, 0)));
    book(fuel, {2024, 1, 10}, 100);
    book(fuel, {2024, 3, 10}, 50);
    book(pay, {2024, 1, 20}, 500);
    // Writes one column of a history as a line with "-" for months without a value: the expenses
    // (a) or, when b is true, the income or the budget.
    const auto values = [](const History& h, bool b) {
        QStringList list;
        for (const HistoryMonth& m : h.months) {
            const auto v = b ? m.b : m.a;
            list << (v ? QString::number(*v) : QStringLiteral("-"));
        }
        return list.join(' ');
    };
    History h = LoadHistory(*db, clock, -1, {true, false});
    EXPECT_EQ(h.title, QStringLiteral("Verlauf Gesamtbilanz"));
    ASSERT_EQ(h.months.size(), 13);
    EXPECT_EQ(h.months.first().label, QStringLiteral("2023.12"));
    EXPECT_EQ(h.months.last().label, QStringLiteral("2024.12"));
    // January's 100 is carried through the empty February and becomes 150 in March. The line stops
    // there because no later expense exists. Income stops on its own after January, so the two
    // columns can end in different months.
    EXPECT_EQ(values(h, false), QStringLiteral("- 100 100 150 - - - - - - - - -"));
    EXPECT_EQ(values(h, true), QStringLiteral("- 500 - - - - - - - - - - -"));
    // The difference is b minus a: 500 income less 100 spent in January.
    EXPECT_EQ(h.months[1].difference(), 400.0);
    h = LoadHistory(*db, clock, -1, {false, false});
    // Without running totals February stays empty instead of repeating the 100.
    EXPECT_EQ(values(h, false), QStringLiteral("- 100 - 50 - - - - - - - - -"));

    // a budget of 1.200,00 for the year: 100 a month from its group's first expense on
    const SaveResult budget = save(auto_, "Auto", {2024, 1, 1}, {2024, 12, 31}, "1200");
    ASSERT_TRUE(budget.saved());
    db->execute("DELETE FROM VOUCHER");
    book(fuel, {2024, 2, 10}, 80);
    book(fuel, {2024, 4, 10}, 150);
    h = LoadHistory(*db, clock, budget.id, {true, false});
    EXPECT_EQ(h.title, QStringLiteral("Verlauf Bilanz 'Auto'"));
    // Index 0 is December 2023, so the first value belongs to February, the month of the first
    // expense. The allowance grows by 100 a month up to April, the month of the last expense. By
    // then 80 + 150 = 230 is spent, which leaves 300 - 230 = 70.
    EXPECT_EQ(values(h, true), QStringLiteral("- - 100 200 300 - - - - - - - -"));
    EXPECT_EQ(values(h, false), QStringLiteral("- - 80 80 230 - - - - - - - -"));
    EXPECT_EQ(h.months[4].difference(), 70.0);

    // "Aktuelles Jahr" on 15 June: January of this year to January of the next
    clock.set(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    h = LoadHistory(*db, clock, -1, {true, true});
    EXPECT_EQ(h.months.first().label, QStringLiteral("2024.01"));
    EXPECT_EQ(h.months.last().label, QStringLiteral("2025.01"));
}

TEST_F(BudgetTest, PivotMonthsFollowTheCalendarAndTrendCutsCents) {
    ASSERT_TRUE(save(essen, "Essen", {2023, 1, 1}, {2023, 12, 31}, "100").saved());
    // Booked in reverse order, and a sort of the "MM.YYYY" labels as text would put 01.2024 before
    // 02.2023, so the expected order needs a sort by date.
    book(food, {2024, 1, 5}, 10);
    book(food, {2023, 2, 5}, 20);
    book(food, {2023, 1, 5}, 30);
    const PivotTable t = LoadPivotTable(*db);
    EXPECT_EQ(t.columns, QStringList({"Monat", "Ausgaben", "Essen"}));
    EXPECT_EQ(t.months, QStringList({"01.2023", "02.2023", "01.2024"}));
    // A row holds no cell for the month, so its first value belongs to the second column heading,
    // "Ausgaben". January 2024 counts for the group too, although the saved budget ends with 2023.
    EXPECT_EQ(t.values[2], QList<double>({10, 10}));
    const QString html = PivotTableHtml(t, "EUR");
    EXPECT_TRUE(html.contains("<th align='right'>&nbsp;&nbsp;Essen (EUR)</th>"));
    EXPECT_TRUE(html.contains("<td><nobr>01.2023</nobr></td>\n"
                              "<td align='right'><nobr>&nbsp;&nbsp;<b>30,00</b></nobr></td>\n"))
        << html.toStdString();

    // the trend on 31 March: March of last year to March of this year
    clock.set(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    db->execute("DELETE FROM VOUCHER");
    book(fuel, {2024, 3, 2}, 12.99);
    book(fuel, {2024, 3, 9}, 10);
    const GroupTrend trend = LoadGroupTrend(*db, clock);
    EXPECT_EQ(trend.months.first(), QStringLiteral("2023.03"));
    EXPECT_EQ(trend.months.last(), QStringLiteral("2024.03"));
    EXPECT_EQ(trend.groups, QStringList({"Essen", "Auto"}));
    // The two expenses add up to 22.99; cutting the cents gives 22, where rounding would give 23.
    // Index 12 is March 2024, the last month. Empty months and groups without expenses hold no
    // value rather than zero.
    EXPECT_EQ(trend.values[1][12], 22.0);
    EXPECT_FALSE(trend.values[1][11]);
    EXPECT_FALSE(trend.values[0][12]);
}

} // namespace

// The demo household spends and earns as a household does, at any size.
class DemoTest : public TestEnvironment {};

TEST_F(DemoTest, TheDemoHouseholdKeepsItsBudgetsAndPaysRentAndSalaryMonthly) {
    for (const int vouchers : {3000, 100000}) {
        // A new file for each size, so the exact voucher count below is not disturbed by the
        // previous round.
        const QString file = newDataFile(QStringLiteral("demo%1.wbq").arg(vouchers));
        auto db = connect(file);
        WriteDemoData(*db, clock, DemoOptions{vouchers, vouchers > 10000 ? 30 : 3, 1});
        EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", {}), vouchers);
        // most current bars between 50 and 110 %
        const QList<BudgetBar> bars = LoadBudgetBars(*db);
        int within = 0;
        for (const BudgetBar& b : bars)
            if (b.label != "Bilanz" && b.percent >= 50 && b.percent <= 110)
                ++within;
        // The balance bar is taken off the number of bars, and one further budget may fall outside
        // the range: with six bars, at least four of the five budgets must lie within it.
        EXPECT_GE(within, int(bars.size() - 1) - 1) << vouchers;
        // rent and salary once in every month they were paid, on the giro account
        for (const char* kind : {"Wohnung Miete", "Lohn / Gehalt"}) {
            const QString sameKind =
                QStringLiteral("KIND_ID=(SELECT ID FROM KIND WHERE KNAME='%1')").arg(kind);
            // The subquery stands in the place of a table name and counts the vouchers of each
            // month. A maximum of exactly 1 means the kind was booked at least once and never
            // twice in a month. QString::arg replaces only numbered markers, so the %Y%m meant for
            // SQLite survives.
            EXPECT_EQ(GetSqlValue(*db, "MAX(n)",
                                  QStringLiteral("(SELECT COUNT(*) AS n FROM VOUCHER WHERE %1 "
                                                 "GROUP BY strftime('%Y%m', BUDAT))")
                                      .arg(sameKind),
                                  {})
                          .toInt(),
                      1)
                << kind;
            EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", sameKind + " AND ACCOUNT_ID<>1"), 0);
        }
        // the yearly insurance once a year
        EXPECT_EQ(
            GetSqlValue(*db, "MAX(n)",
                        "(SELECT COUNT(*) AS n FROM VOUCHER WHERE KIND_ID=(SELECT ID FROM "
                        "KIND WHERE KNAME='KFZ Versicherung') GROUP BY strftime('%Y', BUDAT))",
                        {})
                .toInt(),
            1);
        // standing orders come due after today, this month when their day is ahead
        EXPECT_EQ(GetSqlValue(*db, "NEXT_EXEC", "CRON", "CNAME='Gehalt'").toDate(),
                  QDate(2024, 5, 28));
        EXPECT_EQ(GetSqlValue(*db, "NEXT_EXEC", "CRON", "CNAME='Miete'").toDate(),
                  QDate(2024, 6, 1));
    }
}
