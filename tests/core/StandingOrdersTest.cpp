/*
 * Checks the dates of recurring postings, and then how standing orders are saved and posted in a
 * real data file. The schedule test needs no database. The fixture for the others creates a file
 * with one account and one expense kind. Orders enter either through SaveStandingOrder, which
 * checks them, or as raw CRON rows, which allow past dates and damaged values. Posting is judged
 * by its result, by the VOUCHER rows and by NEXT_EXEC. The clock decides which dates are due, so
 * posting tests set it first.
 */
#include "standing/StandingOrders.h"
#include "TestEnvironment.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "standing/Schedule.h"

using namespace wbq;
using wbq::test::TestEnvironment;

TEST(ScheduleTest, FirstAndNextExecutions) {
    struct Case {
        const char* what;
        // The month gives the position within the period: quarterly 3 means March, June, September
        // and December, and half-yearly 4 means April and October. Monthly rows carry 1.
        int sequence, day, month;
        QDate from; // "today" for the first execution
        QDate first;
        QDate next; // the execution after 'first'
    };
    // Days beyond the end of a month move back to an earlier day, and the next date starts again
    // from the day of the order: 28 February is followed by 31 March, not 28 March. The rows also
    // fix the handling of February 2024: day 31 gives the 28th, days 29 and 30 give the 29th.
    const Case cases[] = {
        {"monthly 15 on 10 March", CronMonthly, 15, 1, {2024, 3, 10}, {2024, 3, 15}, {2024, 4, 15}},
        {"monthly 15 on 15 March", CronMonthly, 15, 1, {2024, 3, 15}, {2024, 4, 15}, {2024, 5, 15}},
        {"monthly 31 on 31 January",
         CronMonthly,
         31,
         1,
         {2024, 1, 31},
         {2024, 2, 28},
         {2024, 3, 31}},
        {"monthly 31 in April", CronMonthly, 31, 1, {2023, 3, 31}, {2023, 4, 30}, {2023, 5, 31}},
        {"monthly 31 on 30 April", CronMonthly, 31, 1, {2023, 4, 30}, {2023, 5, 31}, {2023, 6, 30}},
        {"quarterly 3/20 on 15 March",
         CronQuarterly,
         20,
         3,
         {2024, 3, 15},
         {2024, 3, 20},
         {2024, 6, 20}},
        {"quarterly 3/20 on 25 March",
         CronQuarterly,
         20,
         3,
         {2024, 3, 25},
         {2024, 6, 20},
         {2024, 9, 20}},
        {"quarterly 3/20 on 1 December",
         CronQuarterly,
         20,
         3,
         {2024, 12, 1},
         {2024, 12, 20},
         {2025, 3, 20}},
        {"quarterly 1/10 on 5 November",
         CronQuarterly,
         10,
         1,
         {2024, 11, 5},
         {2025, 1, 10},
         {2025, 4, 10}},
        {"quarterly 2/31: February",
         CronQuarterly,
         31,
         2,
         {2024, 1, 5},
         {2024, 2, 28},
         {2024, 5, 31}},
        {"half-yearly 4/1 on 2 April",
         CronHalfYearly,
         1,
         4,
         {2024, 4, 2},
         {2024, 10, 1},
         {2025, 4, 1}},
        {"half-yearly 4/1 on 2 October",
         CronHalfYearly,
         1,
         4,
         {2024, 10, 2},
         {2025, 4, 1},
         {2025, 10, 1}},
        {"half-yearly 2/30 in a leap year",
         CronHalfYearly,
         30,
         2,
         {2024, 1, 1},
         {2024, 2, 29},
         {2024, 8, 30}},
        {"yearly 12/24 on 24 December",
         CronYearly,
         24,
         12,
         {2024, 12, 24},
         {2025, 12, 24},
         {2026, 12, 24}},
        {"yearly 2/29", CronYearly, 29, 2, {2023, 3, 1}, {2024, 2, 29}, {2025, 2, 28}},
        {"yearly 6/31", CronYearly, 31, 6, {2024, 1, 1}, {2024, 6, 30}, {2025, 6, 30}},
    };
    for (const Case& c : cases) {
        const QDate first =
            CronFirstExecution(QDateTime(c.from, QTime(9, 0)), c.sequence, c.day, c.month);
        EXPECT_EQ(first, c.first) << c.what;
        EXPECT_GT(first, c.from) << c.what; // always after today
        // The next date is computed from the date just returned, as in a real run of postings.
        EXPECT_EQ(CronNextExecution(first, c.sequence, c.day, c.month), c.next) << c.what;
    }
    // A monthly order accepts no month other than 1 here, as 2 is refused.
    EXPECT_EQ(CheckSchedule(0, 15, 2), QStringLiteral("Monat der Sequenz ungültig !!!"));
    EXPECT_EQ(CheckSchedule(7, 15, 1), QStringLiteral("Sequenz ungültig !!!"));
    EXPECT_EQ(CheckSchedule(3, 32, 1), QStringLiteral("Tag der Sequenz ungültig !!!"));
    // An empty result means the schedule is valid. Day 31 is accepted for June, although that
    // month has 30 days, because the date is shortened when it is computed.
    EXPECT_FALSE(CheckSchedule(2, 31, 6));
}

class StandingOrdersTest : public TestEnvironment {
protected:
    // Both rows are needed by the helpers below, which put their IDs into every order.
    void SetUp() override {
        const QString file = path("haus.wbq");
        CreateDataFile(file, app->log(), clock);
        db = connect(file);
        account = db->appendRow("ACCOUNTS", {{"KTNR", "1"}});
        rent = db->appendRow("KIND", {{"KNAME", "Miete"}, {"INCOME", 0}});
    }
    // Builds an input that passes all checks, so a test can spoil one field and know where the
    // refusal comes from. Without an ID it is saved as a new order. The amount is text because
    // parsing it belongs to saving.
    StandingOrderInput order(const QString& name) {
        StandingOrderInput o;
        o.name = name;
        o.income = 0;
        o.kindId = rent;
        o.accountId = account;
        o.amountText = "800";
        o.sequence = CronMonthly;
        o.day = 5;
        return o;
    }
    // Writes the row directly, so the next date may lie in the past and the sequence may be
    // invalid. The day is fixed at 5, so the date passed should be a 5th to fit the schedule.
    // Sequence 0 is monthly.
    qint64 orderWithNext(const QString& name, const QDate& next, int sequence = 0, int month = 1) {
        return db->appendRow("CRON", {{"CNAME", name},
                                      {"INCOME", 0},
                                      {"KIND_ID", rent},
                                      {"ACCOUNT_ID", account},
                                      {"AMOUNT", 800.0},
                                      {"SEQUENZE", sequence},
                                      {"CDAY", 5},
                                      {"CMONTH", month},
                                      {"NEXT_EXEC", next},
                                      {"ACTIVE", 1}});
    }
    // The column holds a date with time, of which only the date is compared.
    QDate nextOf(qint64 id) {
        return GetSqlValue(*db, "NEXT_EXEC", "CRON", "ID=?", {id}).toDateTime().date();
    }
    std::unique_ptr<Database> db;
    qint64 account = 0, rent = 0;
};

TEST_F(StandingOrdersTest, SavingChecksAndSchedules) {
    struct Case {
        std::function<void(StandingOrderInput&)> change;
        QString message;
    };
    // An ID or direction of -1 stands for nothing chosen. The last case is refused because the
    // order is monthly and its month is not 1.
    const Case cases[] = {
        {[](StandingOrderInput& o) { o.name.clear(); }, "Bitte zuerst einen Namen angeben !!!"},
        {[](StandingOrderInput& o) { o.income = -1; },
         "Bitte zuerst eine Buchungsart auswählen !!!"},
        {[](StandingOrderInput& o) { o.kindId = -1; }, "Bitte zuerst eine Belegart auswählen !!!"},
        {[](StandingOrderInput& o) { o.accountId = -1; }, "Bitte zuerst ein Konto auswählen !!!"},
        {[](StandingOrderInput& o) { o.amountText = "abc"; }, "Betrag ungültig !!!"},
        {[](StandingOrderInput& o) { o.day = 32; }, "Tag der Sequenz ungültig !!!"},
        {[](StandingOrderInput& o) { o.month = 2; }, "Monat der Sequenz ungültig !!!"},
    };
    for (const Case& c : cases) {
        // A fresh order per case keeps one spoiled field from leaking into the next.
        StandingOrderInput o = order("Miete");
        c.change(o);
        EXPECT_EQ(SaveStandingOrder(*db, clock, o).refusal->message, c.message);
    }
    // today is 15 May 2024: the 5th is past, so 5 June
    const SaveResult saved = SaveStandingOrder(*db, clock, order("Miete 'Haus'"));
    // The quotes in the name must arrive as plain text, both when storing it and when looking for
    // a duplicate.
    ASSERT_TRUE(saved.saved());
    EXPECT_EQ(nextOf(saved.id), QDate(2024, 6, 5));
    // This input has no ID and counts as a new order, so the same name in capitals is refused.
    EXPECT_EQ(SaveStandingOrder(*db, clock, order("MIETE 'HAUS'")).refusal->message,
              QStringLiteral("Dauerauftrag bereits vorhanden !!!"));
    // an inactive order keeps its date, an active one restarts from today
    db->execute("UPDATE CRON SET NEXT_EXEC='2024-01-05 00:00:00'");
    StandingOrderInput edit = order("Miete 'Haus'");
    // With its ID set the order is updated in place, and its own name is not taken for a
    // duplicate.
    edit.id = saved.id;
    edit.active = false;
    ASSERT_TRUE(SaveStandingOrder(*db, clock, edit).saved());
    EXPECT_EQ(nextOf(saved.id), QDate(2024, 1, 5));
    edit.active = true;
    ASSERT_TRUE(SaveStandingOrder(*db, clock, edit).saved());
    EXPECT_EQ(nextOf(saved.id), QDate(2024, 6, 5));
}

TEST_F(StandingOrdersTest, PostingCatchesUpEveryMissedDate) {
    clock.set(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    const qint64 id = orderWithNext("Miete", QDate(2024, 1, 5));
    orderWithNext("Später", QDate(2024, 5, 5));
    // Only "Miete" is due on 10 April, as the other order waits until 5 May.
    const QList<DueOrder> due = DueStandingOrders(*db, clock.today());
    ASSERT_EQ(due.size(), 1);
    EXPECT_EQ(due[0].name, QStringLiteral("Miete"));

    // The flag asks for vouchers to be booked. The callback answers the question about possible
    // duplicates, here with yes.
    const PostResult r =
        PostStandingOrder(*db, clock, id, true, [](const QString&) { return true; });
    // The dates are 5 January, February, March and April. The date after them, 5 May, lies past
    // today and becomes the next execution.
    EXPECT_EQ(r.vouchers, 4);
    EXPECT_EQ(nextOf(id), QDate(2024, 5, 5));
    // The vouchers take over name, amount and direction of the order, the name as their remark.
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "REM='Miete' AND AMOUNT=800 AND INCOME=0"), 4);
    EXPECT_TRUE(DueStandingOrders(*db, clock.today()).isEmpty());
}

TEST_F(StandingOrdersTest, DuplicatesWithoutVoucherAndBrokenSchedules) {
    clock.set(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    const qint64 id = orderWithNext("Miete", QDate(2024, 3, 5));
    // This voucher matches the order in kind, account, direction, date and amount. It has no
    // remark, so the duplicate is recognised without one.
    db->appendRow("VOUCHER", {{"KIND_ID", rent},
                              {"ACCOUNT_ID", account},
                              {"INCOME", 0},
                              {"BUDAT", QDate(2024, 3, 5)},
                              {"AMOUNT", 800.0}});
    QStringList asked;
    // Recording the questions shows that only 5 March is asked about, while 5 April is booked
    // without asking.
    const PostResult r = PostStandingOrder(*db, clock, id, true, [&](const QString& q) {
        asked << q;
        return false;
    });
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("(Miete, 05.03.2024, 800.00)"));
    EXPECT_EQ(r.vouchers, 1); // 5 April only; 5 March was declined but counts as done
    EXPECT_EQ(nextOf(id), QDate(2024, 5, 5));

    // without voucher: one period, nothing booked
    const qint64 other = orderWithNext("Strom", QDate(2024, 1, 5));
    EXPECT_EQ(PostStandingOrder(*db, clock, other, false, nullptr).vouchers, 0);
    // Today is 10 April, so this date is still past: without vouchers a call moves one step and
    // does not catch up.
    EXPECT_EQ(nextOf(other), QDate(2024, 2, 5));

    // a broken schedule is refused, not looped over
    const qint64 broken = orderWithNext("Kaputt", QDate(2024, 1, 5), 9);
    const PostResult b = PostStandingOrder(*db, clock, broken, true, nullptr);
    ASSERT_TRUE(b.refusal);
    EXPECT_TRUE(b.refusal->message.contains("'Kaputt'"));
    // The unchanged date shows that a refusal leaves the order as it was.
    EXPECT_EQ(nextOf(broken), QDate(2024, 1, 5));
}

TEST_F(StandingOrdersTest, AFailingOrderKeepsTheOnesBefore) {
    clock.set(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    const qint64 first = orderWithNext("A Miete", QDate(2024, 4, 5));
    const qint64 second = orderWithNext("B Strom", QDate(2024, 3, 5));
    // The trigger stops only the April voucher of "B Strom". Its March voucher goes in first, so
    // the failure comes halfway through the order and shows whether the earlier part is undone.
    db->execute("CREATE TRIGGER no_power BEFORE INSERT ON VOUCHER WHEN NEW.REM='B Strom' "
                "AND NEW.BUDAT LIKE '2024-04%' BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
    EXPECT_EQ(PostStandingOrder(*db, clock, first, true, nullptr).vouchers, 1);
    EXPECT_THROW(PostStandingOrder(*db, clock, second, true, [](const QString&) { return true; }),
                 DbError);
    // Each call stands on its own, so the order posted before the failure keeps its voucher.
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "REM='A Miete'"), 1);
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "REM='B Strom'"), 0); // its March voucher too
    EXPECT_EQ(nextOf(second), QDate(2024, 3, 5));
}

TEST_F(StandingOrdersTest, DamagedOrdersAreSkippedWithTheirName) {
    clock.set(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    // This kind exists in every new file and its direction fits the order, so the refusal can only
    // be due to the kind itself.
    const qint64 transferKind = -1; // the account transfer's own kind
    struct Case {
        const char* column;
        QVariant value;
        // Part of the expected message, enough to tell the refusals apart.
        const char* reason;
    };
    // 1e308 is still a finite number but far too large for an amount. The day 4294967301 is 2^32 +
    // 5: cut down to 32 bits it would turn into a valid 5, so the check has to see the full value.
    // INCOME 1 contradicts the expense kind of the order.
    const Case cases[] = {
        {"AMOUNT", QVariant(), "keinen gültigen Betrag"},
        {"AMOUNT", "abc", "keinen gültigen Betrag"},
        {"AMOUNT", 0.0, "keinen gültigen Betrag"},
        {"AMOUNT", 1e308, "keinen gültigen Betrag"},
        {"KIND_ID", 9999, "keine gültige Belegart"},
        {"KIND_ID", transferKind, "keine gültige Belegart"},
        {"ACCOUNT_ID", 9999, "kein gültiges Konto"},
        {"INCOME", 1, "nicht zur Belegart passt"},
        {"CDAY", qint64(4294967301LL), "keinen gültigen Termin"},
        {"SEQUENZE", "x", "keinen gültigen Termin"},
    };
    // This order stays due during the loop and is posted last, to show that the refusals did not
    // affect it.
    const qint64 good = orderWithNext("Gut", QDate(2024, 4, 5));
    for (const Case& c : cases) {
        const qint64 id = orderWithNext("Kaputt", QDate(2024, 3, 5));
        // A column name cannot be bound as a parameter and is put into the text; the value and the
        // ID are bound.
        db->execute(QStringLiteral("UPDATE CRON SET %1=? WHERE ID=?").arg(c.column), {c.value, id});
        // No callback is given, since a refused order never gets as far as a question.
        const PostResult r = PostStandingOrder(*db, clock, id, true, nullptr);
        ASSERT_TRUE(r.refusal) << c.column;
        EXPECT_TRUE(r.refusal->message.contains("'Kaputt'")) << c.column;
        EXPECT_TRUE(r.refusal->message.contains(c.reason)) << r.refusal->message.toStdString();
        EXPECT_EQ(r.vouchers, 0);
        EXPECT_EQ(nextOf(id), QDate(2024, 3, 5)) << c.column;
        // Names in CRON are unique, so the row must go before the next case inserts "Kaputt"
        // again.
        db->execute("DELETE FROM CRON WHERE ID=?", {id});
    }
    // Counted before the good order is posted, so a voucher from any refused case would show.
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", {}), 0);
    // the good order beside them is still posted
    EXPECT_EQ(PostStandingOrder(*db, clock, good, true, nullptr).vouchers, 1);
}
