#include "TestEnvironment.h"
#include "calendar/CalendarMonth.h"
#include "data/Schema.h"

using namespace wbq;
using wbq::test::TestEnvironment;

TEST(CalendarMonthTest, WeeksNavigationAndTexts) {
    // the Mondays of the weeks shown (ISO weeks: Monday first, four days make the first week)
    struct Case {
        QDate month;
        QDate firstMonday;
        int weeks;
        int firstWeekNumber;
    };
    const Case cases[] = {
        {{2021, 2, 10}, {2021, 2, 1}, 4, 5},    // the 1st a Monday, the 28th a Sunday
        {{2020, 12, 1}, {2020, 11, 30}, 5, 49}, // ends with the week of 31.12.2020 (week 53)
        {{2021, 1, 31}, {2020, 12, 28}, 5, 53}, // starts with Monday 28.12.2020
    };
    for (const Case& c : cases) {
        const QDate first(c.month.year(), c.month.month(), 1);
        const QDate start = first.addDays(1 - first.dayOfWeek());
        EXPECT_EQ(start, c.firstMonday);
        EXPECT_EQ(start.weekNumber(), c.firstWeekNumber);
    }
    EXPECT_EQ(CalendarNextMonth({2021, 1, 31}), QDate(2021, 2, 6));     // February, not March
    EXPECT_EQ(CalendarPreviousMonth({2021, 3, 1}), QDate(2021, 2, 24)); // February
    EXPECT_EQ(CalendarAmountText(-12.5), QStringLiteral("-12.50"));
    EXPECT_EQ(CalendarAmountText(100), QStringLiteral("100.00"));
    EXPECT_EQ(CalendarAmountText(0), QString());
    EXPECT_EQ(CalendarDayHeader({2021, 2, 3}), QStringLiteral(" 3."));
    EXPECT_EQ(CalendarTitle({2021, 3, 1}), QStringLiteral("März 2021"));
}

class CalendarTest : public TestEnvironment {};

TEST_F(CalendarTest, TheMonthsVouchersByDayAndRow) {
    const QString file = path("haus.wbq");
    CreateDataFile(file, app->log(), clock);
    auto db = connect(file);
    const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "1"}});
    const qint64 cash = db->appendRow("ACCOUNTS", {{"KTNR", "2"}});
    const qint64 food = db->appendRow("KIND", {{"KNAME", "Essen"}, {"INCOME", 0}, {"SYMBL", 1005}});
    const qint64 pay = db->appendRow("KIND", {{"KNAME", "Lohn"}, {"INCOME", 1}});
    const auto voucher = [&](const QDate& day, qint64 kind, int income, double amount,
                             qint64 account = 0) {
        return db->appendRow("VOUCHER", {{"KIND_ID", kind},
                                         {"ACCOUNT_ID", account ? account : giro},
                                         {"INCOME", income},
                                         {"BUDAT", QDateTime(day, QTime(9, 0))},
                                         {"AMOUNT", amount},
                                         {"REM", "R"}});
    };
    const qint64 first = voucher({2021, 2, 3}, food, 0, 12.5); // a Wednesday
    voucher({2021, 2, 3}, pay, 1, 100);
    voucher({2021, 2, 3}, food, 0, 0);
    voucher({2021, 2, 5}, food, 0, 1, cash);
    voucher({2021, 1, 31}, food, 0, 99); // a Sunday before the month's first week
    voucher({2021, 3, 1}, food, 0, 99);  // after its last

    const QVector<CalendarWeek> weeks = LoadCalendarMonth(*db, {2021, 2, 17}, 0);
    ASSERT_EQ(weeks.size(), 4);
    EXPECT_EQ(weeks[0].weekNumber, 5);
    EXPECT_EQ(weeks[0].monday, QDate(2021, 2, 1));
    ASSERT_EQ(weeks[0].rows.size(), 3);       // the busiest day has three
    EXPECT_EQ(weeks[0].rows[0][2].id, first); // the Wednesday column, ascending ID
    EXPECT_EQ(weeks[0].rows[0][2].amount, -12.5);
    EXPECT_EQ(weeks[0].rows[0][2].symbol, 1005);
    EXPECT_EQ(weeks[0].rows[1][2].amount, 100.0);
    EXPECT_EQ(CalendarAmountText(weeks[0].rows[2][2].amount), QString()); // 0: empty
    EXPECT_EQ(weeks[0].rows[0][0].id, -1);                                // Monday has none
    EXPECT_EQ(weeks[0].rows[1][4].id, -1); // Friday's one voucher in row 0 only
    EXPECT_EQ(weeks[0].sums[2], 8750);
    EXPECT_EQ(weeks[1].rows.size(), 0);
    // the account filter keeps the weeks
    const QVector<CalendarWeek> cashOnly = LoadCalendarMonth(*db, {2021, 2, 1}, cash);
    ASSERT_EQ(cashOnly.size(), 4);
    ASSERT_EQ(cashOnly[0].rows.size(), 1);
    EXPECT_EQ(cashOnly[0].rows[0][4].amount, -1.0);
    EXPECT_EQ(cashOnly[0].rows[0][2].id, -1);
}
