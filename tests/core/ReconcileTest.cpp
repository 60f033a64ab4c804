/*
 * Follows an account from bank statement to reconciliation and on to the balance forecast.
 * Statements are MT940 texts built in memory that go through the real import: read, given kinds,
 * booked. The outcome is then read back through the reconciliation, the navigation query and plain
 * row counts. The order of calls matters: an opening balance is offered before the statement is
 * booked, and undo takes back the latest import. The forecast needs no statement, just an opening
 * balance, a limit and standing orders.
 */
#include "TestEnvironment.h"
#include "data/SqlValues.h"
#include "data/UndoHistory.h"
#include "exchange/StatementImport.h"
#include "masterdata/AccountStart.h"
#include "masterdata/Accounts.h"
#include "navigation/VoucherQuery.h"
#include "reconcile/BankBalances.h"
#include "reconcile/BankRows.h"
#include "reconcile/Reconciliation.h"
#include "standing/BalanceCourse.h"
#include "standing/Forecast.h"
#include "standing/Schedule.h"

#include <functional>

namespace wbq::test {

namespace {

// Holds one household at a time. household() replaces db and the three ids together, so an id kept
// from an earlier call does not belong to the new file.
class ReconcileTest : public TestEnvironment {
public:
    void SetUp() override { household(QStringLiteral("haus.wbq")); }
    void household(const QString& name) {
        db = connect(newDataFile(name));
        // Recording has to be on before anything is booked, because a later test takes an import
        // back with undo().
        db->history().setRecording(true);
        food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        pay = db->appendRow("KIND", {{"KNAME", "Gehalt"}, {"INCOME", 1}});
        giro = db->appendRow("ACCOUNTS", {{"KTNR", "DE02120300000000202051"}});
    }
    // Writes straight into VOUCHER, as if typed by hand, so no bank row confirms it yet. The
    // amount comes without a sign and INCOME supplies it: income 0 with 20 is compared as -20.
    void voucher(const QDate& day, int income, double amount) {
        db->appendRow("VOUCHER", {{"KIND_ID", income == 1 ? pay : food},
                                  {"ACCOUNT_ID", giro},
                                  {"INCOME", income},
                                  {"BUDAT", QDateTime(day, QTime(0, 0))},
                                  {"AMOUNT", amount}});
    }
    // reads a statement and books its new rows, every kind but 'leftOut''s
    StatementImport import(const QByteArray& bytes, const QString& leftOut = {}) {
        StatementImport read =
            ReadStatementImport(*db, bytes, QStringLiteral("EUR"), -1, clock.today());
        EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        for (ImportRow& r : read.rows) {
            // The test for an empty leftOut has to come first: every string contains the empty
            // one, so all rows would be skipped. A row skipped here gets no voucher, but booking
            // still stores its bank row, and that is what makes the two sides differ.
            if (!leftOut.isEmpty() && r.remark.contains(leftOut))
                continue;
            r.income = *r.cents > 0 ? 1 : 0;
            r.kindId = r.income ? pay : food;
        }
        BookStatementImport(*db, clock, read);
        return read;
    }
    std::unique_ptr<Database> db;
    qint64 food = 0, pay = 0, giro = 0;
};

// One day's MT940: the balance at the end of the day before, the rows, the
// closing balance.
QByteArray statementOf(const char* before, const char* opening, const char* day,
                       const char* closing, const QByteArray& lines) {
    // The C after :60F: and :62F: marks a credit balance. The number after :25: is the KTNR of
    // giro, which ties the rows to that account. 'lines' must end with a newline, or :62F: would
    // run into the last :86: text.
    return ":20:S\n:25:DE02120300000000202051\n:28C:1\n:60F:C" + QByteArray(before) + "EUR" +
           opening + "\n" + lines + ":62F:C" + day + "EUR" + closing + "\n-\n";
}
const QByteArray day2 = statementOf("240501", "1000,00", "240502", "950,00",
                                    ":61:2405020502D50,00NMSCNONREF\n:86:005?00KARTE?32Markt\n");
// Opens with day2's closing balance, so both can be joined into one file: 950,00 + 200,00 - 30,00
// = 1120,00.
const QByteArray day3 = statementOf("240502", "950,00", "240503", "1120,00",
                                    ":61:2405030503C200,00NMSCNONREF\n:86:051?00GEHALT?32Firma\n"
                                    ":61:2405030503D30,00NMSCNONREF\n:86:005?00KARTE?32Kino\n");

} // namespace

// An account's history against the bank's balances: where the two part, and
// what the bank never confirmed.
TEST_F(ReconcileTest, TheFirstDayOnWhichProgramAndBankPartIsFound) {
    // The defaults describe a household where both sides agree; a row states where it departs from
    // that. Values are given by position, so inserting a field shifts the rows.
    struct Case {
        const char* what;
        bool takeOpening = true;
        std::function<void(ReconcileTest&)> before = {};
        QString leftOut;         // a row of the second day left without a kind
        QString firstDifference; // empty: they agree
        int unconfirmed = 0;
        bool lastAgrees = false; // on the last day, whatever came before
        // the parting day's two sides: "=" a voucher beside the bank's row,
        // "P" the program's alone, "B" the bank's alone, with the amount
        QString partingDay = {};
    };
    // Program against bank: with Kino left out, 1.150 to 1.120 on 03.05; with the extra purchase
    // of 20, 930 to 950 on 02.05. In the last case the import takes the typed 50 for the bank's
    // row and books no second voucher, so 02.05 ends at 1.000 against 950 and 03.05 comes out even
    // at 1.120.
    const Case cases[] = {
        {"the statements add up from the opening balance taken"},
        {"without an opening balance the program lacks the 1.000,00 € of the start",
         false,
         {},
         {},
         "01.05.2024"},
        {"a row of the bank left out", true, {}, "Kino", "03.05.2024", 0, false, "=200 B-30"},
        {"a purchase typed in that the bank never booked",
         true,
         [](ReconcileTest& t) { t.voucher(QDate(2024, 5, 2), 0, 20); },
         {},
         "02.05.2024",
         1,
         false,
         "=-50 P-20"},
        {"a purchase typed in a day after the bank booked it is confirmed; the day between parts",
         true,
         [](ReconcileTest& t) { t.voucher(QDate(2024, 5, 3), 0, 50); },
         {},
         "02.05.2024",
         0,
         true,
         "=-50@03.05.2024"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        household(QStringLiteral("fall%1.wbq").arg(++n));
        // Typed vouchers must be there before the import, which can then pair them with the bank's
        // rows.
        if (c.before)
            c.before(*this);
        // the first import offers the statement's opening balance
        const StatementImport first =
            ReadStatementImport(*db, day2, QStringLiteral("EUR"), -1, clock.today());
        const QList<OpeningOffer> offers = OpeningOffers(*db, first);
        ASSERT_EQ(offers.size(), 1);
        EXPECT_EQ(offers[0].question(),
                  QStringLiteral("Der Kontoauszug beginnt am 02.05.2024 mit 1.000,00 €. Als "
                                 "Anfangsbestand übernehmen?"));
        if (c.takeOpening)
            SetOpeningBalance(*db, giro, offers[0].day, offers[0].cents);
        import(day2);
        // The case that declines the offer has set no balance, so the import alone must be enough
        // to end the question.
        EXPECT_TRUE(OpeningOffers(*db, first).isEmpty()); // asked once
        import(day3, c.leftOut);
        // read again, both days: nothing is new, nothing is booked twice
        const long vouchers = GetSqlCount(*db, "*", "VOUCHER", "1=1");
        const StatementImport again = import(day2 + day3, c.leftOut);
        // A row left without a kind has no voucher and is not held to Present. The check for an
        // empty leftOut keeps the other cases from skipping all their rows.
        for (const ImportRow& r : again.rows)
            if (!r.remark.contains(c.leftOut) || c.leftOut.isEmpty())
                EXPECT_EQ(r.state, ImportRow::State::Present) << r.remark.toStdString();
        EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "1=1"), vouchers);

        const Reconciliation r = Reconcile(*db, giro);
        ASSERT_EQ(r.days.size(), 3); // the end of 01.05 (the opening), 02.05, 03.05
        EXPECT_EQ(r.firstDifference < 0 ? QString()
                                        : r.days[r.firstDifference].day.toString("dd.MM.yyyy"),
                  c.firstDifference);
        EXPECT_EQ(UnconfirmedVouchers(*db, giro).size(), c.unconfirmed);
        // the navigation's node lists the same vouchers
        NaviNode node;
        node.type = NaviNodeType::Unconfirmed;
        const SqlQuery q =
            NaviSelection(node, NaviMode::ByDate, clock.today()).query.sql(0, QLatin1String("ID"));
        EXPECT_EQ(GetSqlCount(*db, "*", "(" + q.sql + ")", "1=1", q.params), c.unconfirmed);
        // the bank's rows are kept once, however often the statement is read
        EXPECT_EQ(GetSqlCount(*db, "*", "BANKROW", "1=1"), 3);
        if (r.firstDifference >= 0) {
            QStringList sides;
            for (const DayLine& l : CompareDay(*db, giro, r.days[r.firstDifference].day)) {
                // A line has a bank row, a voucher or both; the bank's amount is taken where there
                // is one, in whole euros. With Kino left out the day reads "=200 B-30".
                const qint64 cents = l.bank ? l.bank->cents : l.voucher->cents;
                QString side = (l.paired() ? "="
                                : l.bank   ? "B"
                                           : "P") +
                               QString::number(cents / 100);
                if (l.voucher && l.voucher->date != r.days[r.firstDifference].day)
                    side += "@" + l.voucher->date.toString("dd.MM.yyyy");
                sides << side;
            }
            EXPECT_EQ(sides.join(' '), c.partingDay);
        }
        const auto side = CompareWithBank(*db, giro);
        ASSERT_TRUE(side.has_value());
        EXPECT_EQ(side->day.day, QDate(2024, 5, 3));
        // The comparison looks at the last day with a bank balance, so an earlier difference that
        // has evened out no longer counts.
        EXPECT_EQ(side->day.agrees(), c.firstDifference.isEmpty() || c.lastAgrees);
    }
}

TEST_F(ReconcileTest, TheMessageBarComparisonAndTakingBackAnImport) {
    SetOpeningBalance(*db, giro, QDate(2024, 5, 2), 100000);
    import(day2);
    import(day3, QStringLiteral("Kino"));
    auto side = CompareWithBank(*db, giro);
    ASSERT_TRUE(side.has_value());
    EXPECT_EQ(side->text(), QStringLiteral("laut Bank am 03.05.2024: 1.120,00 € – im Programm: "
                                           "1.150,00 € (Differenz 30,00 €)"));
    // taking back the last import takes its balance and confirmations with it
    EXPECT_EQ(GetSqlCount(*db, "*", "IMPREF", "DAY LIKE '2024-05-03%'"), 1);
    EXPECT_EQ(GetSqlCount(*db, "*", "BANKROW", "1=1"), 3);
    // One undo step covers the whole booking of day3, so the bank's latest balance is again the
    // one of 02.05, with which the program agrees.
    db->history().undo();
    EXPECT_EQ(GetSqlCount(*db, "*", "IMPREF", "DAY LIKE '2024-05-03%'"), 0);
    EXPECT_EQ(GetSqlCount(*db, "*", "BANKROW", "1=1"), 1);
    side = CompareWithBank(*db, giro);
    ASSERT_TRUE(side.has_value());
    EXPECT_EQ(side->day.day, QDate(2024, 5, 2));
    EXPECT_TRUE(side->day.agrees());
    // the account's balance counts from the opening balance
    voucher(QDate(2024, 4, 1), 1, 5000); // before the opening day: not counted
    EXPECT_EQ(AccountBalanceCents(*db, giro), 95000);
    // an opening balance is typed with the account, checked by the readers
    AccountInput in{
        giro,
        QStringLiteral("DE02120300000000202051"),
        {},
        {},
        false,
        AccountStartInput{QStringLiteral("1.000"), QStringLiteral("2.5."), {}, clock.today()}};
    // The day is typed without a year, which comes from the date passed along: "2.5." is stored as
    // 02.05.2024.
    ASSERT_TRUE(SaveAccount(*db, in).saved());
    EXPECT_EQ(LoadAccountStart(*db, giro).openingDay, QDate(2024, 5, 2));
    EXPECT_FALSE(LoadAccountStart(*db, giro).limitCents.has_value()); // none typed
    in.start->openingDayText.clear();
    EXPECT_EQ(SaveAccount(*db, in).refusal->field, AccountOpeningDay);
    // A limit is entered as a positive amount, so -500 is refused although the balance it allows
    // is negative.
    in.start = AccountStartInput{{}, {}, QStringLiteral("-500"), clock.today()};
    EXPECT_EQ(SaveAccount(*db, in).refusal->field, AccountLimit);
}

// The balance ahead from the standing orders, over the turn of the year.
TEST_F(ReconcileTest, TheForecastFollowsTheStandingOrdersAndWarnsBeforeTheAccountRunsDry) {
    const auto order = [&](const char* name, int income, double amount, int sequence, int day,
                           int month, QDate next, bool active = true) {
        db->appendRow("CRON", {{"CNAME", name},
                               {"INCOME", income},
                               {"KIND_ID", income ? pay : food},
                               {"ACCOUNT_ID", giro},
                               {"AMOUNT", amount},
                               {"SEQUENZE", sequence},
                               {"CDAY", day},
                               {"CMONTH", month},
                               {"NEXT_EXEC", QDateTime(next, QTime(0, 0))},
                               {"ACTIVE", active ? 1 : 0}});
    };
    AccountStart start;
    start.openingDay = QDate(2024, 5, 1);
    start.openingCents = 100000;
    // The limit is how far the account may be overdrawn: 50000 puts the threshold at -500,00.
    start.limitCents = 50000;
    StoreAccountStart(*db, giro, start);
    order("Miete", 0, 800, CronMonthly, 1, 1, QDate(2024, 6, 1));
    order("Gehalt", 1, 2000, CronMonthly, 31, 1, QDate(2024, 6, 30)); // the month's last day
    order("Versicherung", 0, 900, CronQuarterly, 20, 2, QDate(2024, 5, 20));
    order("Kfz-Steuer", 0, 150, CronYearly, 10, 1, QDate(2025, 1, 10));
    order("Alt", 0, 1000, CronMonthly, 5, 1, QDate(2024, 6, 5), false);

    const AccountForecast f = ForecastAccount(*db, giro, clock.today());
    EXPECT_EQ(f.startCents, 100000);
    ASSERT_TRUE(f.firstBelow.has_value());
    EXPECT_EQ(*f.firstBelow, QDate(2024, 6, 1)); // 100,00 - 800,00 is below -500,00
    QStringList names;
    QList<QDate> salaryDays;
    for (const ForecastDay& d : f.days) {
        names += d.orders;
        if (d.orders.contains("Gehalt"))
            salaryDays << d.day;
    }
    // The forecast runs about a year ahead: rents from 01.06.2024 to 01.05.2025 make twelve, and
    // the insurance falls on 20.05, 20.08, 20.11 and 20.02.
    EXPECT_EQ(names.count("Miete"), 12);
    EXPECT_EQ(names.count("Versicherung"), 4);
    EXPECT_EQ(names.count("Kfz-Steuer"), 1);
    EXPECT_EQ(names.count("Alt"), 0);
    // Day 31 is fitted to each month anew. The first payment on 30.06 must not pull the later ones
    // to the 30th.
    EXPECT_TRUE(salaryDays.contains(QDate(2025, 2, 28)));
    EXPECT_TRUE(salaryDays.contains(QDate(2024, 12, 31)));
    ASSERT_FALSE(f.days.isEmpty());
    // The opening balance, 12 rents of 800, 11 salaries of 2.000 (30.06.2024 to 30.04.2025), 4
    // insurance payments of 900 and one tax of 150 leave 9.650,00.
    EXPECT_EQ(f.days.last().balanceCents,
              1000 * 100 - 9600 * 100 + 22000 * 100 - 3600 * 100 - 150 * 100);
    EXPECT_EQ(ForecastWarnings(*db, clock.today()),
              QStringList({"Konto DE02120300000000202051 unterschreitet am 01.06.2024 "
                           "voraussichtlich -500,00 €"}));
    // the history pane's course: the same forecast from today on; over all
    // accounts the others' balances and limits are added
    const BalanceCourse one = LoadBalanceCourse(*db, giro, clock.today());
    EXPECT_EQ(one.title, QStringLiteral("Kontostand DE02120300000000202051 mit Vorschau"));
    ASSERT_EQ(one.past.size(), 1); // the months before the opening day have no balance
    EXPECT_EQ(one.past.last().day, clock.today());
    EXPECT_EQ(one.ahead.first().day, clock.today());
    EXPECT_EQ(one.ahead.last().cents, f.days.last().balanceCents);
    EXPECT_EQ(one.firstBelow, f.firstBelow);
    const qint64 savings = db->appendRow("ACCOUNTS", {{"KTNR", "DE89370400440532013000"}});
    AccountStart saved;
    saved.openingDay = QDate(2020, 1, 1);
    saved.openingCents = 150000;
    saved.limitCents = 10000;
    StoreAccountStart(*db, savings, saved);
    const BalanceCourse all = LoadBalanceCourse(*db, 0, clock.today());
    // The points reach back about a year, before giro's opening day, so the first holds the
    // savings alone and the last both: 150000 + 100000.
    ASSERT_EQ(all.past.size(), 13);
    EXPECT_EQ(all.past.first().cents, 150000);
    EXPECT_EQ(all.past.last().cents, 250000);
    EXPECT_EQ(all.ahead.last().cents, f.days.last().balanceCents + 150000);
    // The limits add up to -50000 - 10000. The lowest balance ahead is 2.500 - 900 - 800 = 800,00
    // on 01.06.
    EXPECT_EQ(all.thresholdCents, -60000);
    EXPECT_FALSE(all.firstBelow.has_value()); // the savings carry the rent of June
    // with the salary a month earlier nothing is named
    db->ExecSql("UPDATE CRON SET NEXT_EXEC='2024-05-31 00:00:00' WHERE CNAME='Gehalt'");
    EXPECT_TRUE(ForecastWarnings(*db, clock.today()).isEmpty());
}

} // namespace wbq::test
