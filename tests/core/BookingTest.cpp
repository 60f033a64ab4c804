/*
 * Follows vouchers from the typed amount to the stored row and back. Amount texts are read to
 * cents, BookVoucher checks an input and writes it, and LoadVoucher fetches it again for editing
 * or copying. Transfers and splits go through their own functions and write several vouchers that
 * belong together, which the list and deletion tests then rely on. The fixture gives each test a
 * new data file with two accounts and one expense kind. Refused input comes back as a message in
 * the result, so the tests also count rows to show that nothing was written.
 */
#include "vouchers/Booking.h"
#include "TestEnvironment.h"
#include "data/Conversions.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "frame/Balance.h"
#include "vouchers/Split.h"
#include "vouchers/VoucherList.h"

using namespace wbq;
using wbq::test::TestEnvironment;

class BookingTest : public TestEnvironment {
protected:
    // TestEnvironment::SetUp is not called from here, so `app` and `clock` must be ready once the
    // fixture is constructed. The file has to be created before it can be connected, and appendRow
    // returns the ids that the tests use.
    void SetUp() override {
        const QString file = path("haus.wbq");
        CreateDataFile(file, app->log(), clock);
        db = connect(file);
        account = db->appendRow("ACCOUNTS", {{"KTNR", "1"}, {"BLZ", "2"}});
        other = db->appendRow("ACCOUNTS", {{"KTNR", "3"}, {"BLZ", "4"}});
        kind = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
    }
    // Builds an input that passes every check, so that a test need change only the field it is
    // about. Without a valid `when` the booking date is the current time of the test clock.
    VoucherInput expense(const QString& amount, const QDateTime& when = {}) {
        VoucherInput v;
        v.mode = VoucherMode::NewExpense;
        v.kindId = kind;
        v.accountId = account;
        v.bookingDate = when.isValid() ? when : clock.now();
        v.amountText = amount;
        return v;
    }
    // A member of the derived class is destroyed before those of TestEnvironment, so the database
    // goes before the environment it was opened in.
    std::unique_ptr<Database> db;
    qint64 account = 0, other = 0, kind = 0;
};

TEST(AmountTextTest, OneReaderForEveryAmount) {
    struct Case {
        const char* text;
        std::optional<qint64> cents;
    };
    const std::optional<qint64> no;
    // A point is read by the digits after it. Three make it a thousands separator, so "-1.450" is
    // -145000 cents; exactly two after a single point make it a decimal point, so "328.00" is
    // 32800. "12.5" fits neither and is refused rather than guessed. After a comma none, one or
    // two digits may follow: "12," is 1200 and ",5" is 50. The largest amount is 9999999999 cents,
    // in either direction.
    const Case cases[] = {
        // as people and German banks write them
        {"12,50", 1250},
        {"-12,50", -1250},
        {"+1.001,00", 100100},
        {"1.234,56", 123456},
        {"1.234,56 €", 123456},
        {"12,50 EUR", 1250},
        {"€ 7", 700},
        {"EUR -3,1", -310},
        {"-10,7", -1070},
        {"-1.450", -145000},
        {"1.000,0", 100000},
        {"12.345.678", 1234567800},
        {",5", 50},
        {"0", 0},
        {"  7 ", 700},
        {"1234", 123400},
        {"12,", 1200},
        // a decimal point with exactly two digits, as some exports write
        {"328.00", 32800},
        {"-0.99", -99},
        // Swiss exports group thousands by apostrophes
        {"11'373.94", 1137394},
        {"1’234,50", 123450},
        {"1'23.00", no},
        {"1'234'5", no},
        {"1.234'567", no},
        // silent errors of reading from the start of the text
        {"1,234.56", no},
        {"12abc", no},
        {"12,345", no},
        {"12,34,56", no},
        {"12.5", no},
        {"1.23.45", no},
        {"1.234.56", no},
        {"12 34", no},
        {"0,005", no},
        // junk
        {"abc", no},
        {"", no},
        {"-", no},
        {"€", no},
        {",", no},
        {"1e308", no},
        {"inf", no},
        {"nan", no},
        {"€ 5 €", no},
        {"--5", no},
        {"0x10", no},
        {"\u0663", no},
        {"EUR € 1", no},
        // the limit: 100.000.000,00 € and more
        {"99.999.999,99", 9999999999},
        {"-99999999,99", -9999999999},
        {"100.000.000,00", no},
        {"100000000", no},
        {"99999999999999999999", no},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAmountCents(QString::fromUtf8(c.text)), c.cents) << c.text;
        // Both readers must accept and refuse the same texts. "0" is a readable amount here; it is
        // booking that turns it down.
        const auto amount = ParseAmountText(QString::fromUtf8(c.text));
        EXPECT_EQ(amount.has_value(), c.cents.has_value()) << c.text;
    }
    // ParseAmountText gives the amount in whole units as a double, where ReadAmountCents gives
    // 123456.
    EXPECT_EQ(ParseAmountText(QStringLiteral("1.234,56")), 1234.56);
}

TEST_F(BookingTest, ChecksInTheirOrder) {
    struct Case {
        // Breaks one rule of an otherwise valid input. The case with the future date captures
        // `this` because it needs the fixture's clock.
        std::function<void(VoucherInput&)> change;
        QString message;
    };
    const Case cases[] = {
        {[](VoucherInput& v) { v.kindId = -1; }, "Bitte zuerst eine Belegart auswählen !!!"},
        {[](VoucherInput& v) { v.accountId = -1; }, "Bitte zuerst ein Konto auswählen !!!"},
        {[](VoucherInput& v) { v.amountText = "0"; }, "Betrag ungültig !!!"},
        {[](VoucherInput& v) { v.amountText = "zwölf"; }, "Betrag ungültig !!!"},
        {[this](VoucherInput& v) { v.bookingDate = clock.now().addDays(1); },
         "Buchungsdatum liegt in der Zukunft !!!"},
        // what XML and spreadsheet files cannot carry: noncharacters, half pairs
        {[](VoucherInput& v) { v.remark = QString("Kaffee") + QChar(0xFFFE); },
         "Die Bemerkung enthält ungültige Zeichen !!!"},
        {[](VoucherInput& v) { v.remark = QString("Kaffee") + QChar(0xFFFF); },
         "Die Bemerkung enthält ungültige Zeichen !!!"},
        {[](VoucherInput& v) { v.remark = QString("Kaffee") + QChar(0xD800) + "x"; },
         "Die Bemerkung enthält ungültige Zeichen !!!"},
        {[](VoucherInput& v) { v.remark = QString(QChar(0xDC00)) + "Kaffee"; },
         "Die Bemerkung enthält ungültige Zeichen !!!"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new valid expense, so the changes do not add up and the message
        // belongs to one rule.
        VoucherInput v = expense("12,50");
        c.change(v);
        // The callback answers yes to the duplicate question, so a voucher that is not booked here
        // was stopped by a check.
        const BookResult r = BookVoucher(*db, clock, v, [] { return true; });
        ASSERT_TRUE(r.refusal);
        EXPECT_EQ(r.refusal->message, c.message);
    }
    // The refusals come before any write: after all cases the table is still empty.
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", {}), 0);
    // a whole pair (an emoji) is a character like any other
    VoucherInput v = expense("12,50");
    v.remark = QString::fromUtf8("Kaffee \xE2\x98\x95 \xF0\x9F\x8D\xB0");
    EXPECT_TRUE(BookVoucher(*db, clock, v, [] { return true; }).booked());
}

TEST_F(BookingTest, NewEditAndCopy) {
    // An hour before the clock, so that the booking date and the creation time stored below can be
    // told apart.
    VoucherInput v = expense("-12,50", clock.now().addSecs(-3600));
    v.remark = "Wochenmarkt";
    BookResult r = BookVoucher(*db, clock, v, [] { return true; });
    ASSERT_TRUE(r.booked());
    Statement st = db->ExecSql("SELECT AMOUNT, INCOME, CREDAT, BUDAT, REM, SPEZIAL FROM VOUCHER");
    EXPECT_EQ(st.value(0), QVariant(12.5)); // no sign: the direction says expense
    EXPECT_EQ(st.value(1), QVariant(0));
    EXPECT_EQ(st.value(2), QVariant(clock.now()));
    EXPECT_EQ(st.value(3), QVariant(clock.now().addSecs(-3600)));
    EXPECT_EQ(st.value(4), QVariant("Wochenmarkt"));
    st.close();

    // the same kind, day and amount asks; No books nothing
    int asked = 0;
    // "12,5" and "-12,50" are the same amount, and 09:30 and 10:30 the same day, so the second
    // expense counts as a duplicate although its remark and time differ.
    r = BookVoucher(*db, clock, expense("12,5"), [&] {
        ++asked;
        return false;
    });
    EXPECT_TRUE(r.declined);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", {}), 1);

    // editing never asks and sets CREDAT to the time of the edit
    clock.set(clock.now().addSecs(60));
    auto loaded = LoadVoucher(*db, 1, VoucherMode::Edit);
    ASSERT_TRUE(loaded);
    // The loaded text uses a decimal point with two digits, a form the amount reader accepts, so
    // an unchanged voucher can be booked again as it is.
    EXPECT_EQ(loaded->amountText, "12.50");
    loaded->remark.clear();
    // The voucher would match itself in kind, day and amount. The callback would say no, so a
    // question asked here would both raise the counter and stop the edit.
    r = BookVoucher(*db, clock, *loaded, [&] {
        ++asked;
        return false;
    });
    EXPECT_TRUE(r.booked());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(GetSqlValue(*db, "CREDAT", "VOUCHER", "ID=1"), QVariant(clock.now()));
    EXPECT_FALSE(GetSqlValue(*db, "REM", "VOUCHER", "ID=1").isValid()); // empty is NULL

    // a copy keeps the loaded direction and asks about the duplicate
    const qint64 pay = db->appendRow("KIND", {{"KNAME", "Gehalt"}, {"INCOME", 1}});
    VoucherInput income = expense("2000");
    income.mode = VoucherMode::NewIncome;
    income.kindId = pay;
    r = BookVoucher(*db, clock, income, [] { return true; });
    // The first income has no earlier twin, so its callback does not count. Its id then serves as
    // the source of the copy.
    auto copy = LoadVoucher(*db, r.id, VoucherMode::Copy);
    r = BookVoucher(*db, clock, *copy, [&] {
        ++asked;
        return true;
    });
    EXPECT_EQ(asked, 2);
    // Copy mode itself names no direction. Two income rows show that the direction was taken from
    // the loaded voucher.
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "INCOME=1"), 2);
    EXPECT_FALSE(LoadVoucher(*db, 999, VoucherMode::Edit));
}

TEST_F(BookingTest, TransfersArePairsWithOneTimeStamp) {
    struct Case {
        // The fields are filled in the order from account, to account, date, amount, remark.
        TransferInput input;
        QString message;
    };
    const QDateTime when = clock.now();
    // A minus sign is refused here, while a single voucher just drops it: for a transfer the
    // direction is given by the two accounts.
    const Case cases[] = {
        {{account, other, when, "-5", {}}, "Betrag ungültig !!!"},
        {{account, other, when, "0", {}}, "Betrag ungültig !!!"},
        {{-1, other, when, "5", {}}, "Bitte zuerst von Konto auswählen !!!"},
        {{account, -1, when, "5", {}}, "Bitte zuerst nach Konto auswählen !!!"},
        {{account, account, when, "5", {}}, "Bitte unterschiedliche Konten auswählen !!!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BookTransfer(*db, clock, c.input).refusal->message, c.message);

    // a future date is accepted here
    ASSERT_TRUE(
        BookTransfer(*db, clock, {account, other, when.addDays(3), "250,00", "Sparen"}).saved());
    // a transfer moves each account's money, but over all accounts it is
    // neither income nor expense
    const Balance all = ComputeBalance(*db, 0);
    EXPECT_EQ(all.income, 0.0);
    EXPECT_EQ(all.expense, 0.0);
    EXPECT_EQ(ComputeBalance(*db, int(account)).expense, 250.0);
    EXPECT_EQ(ComputeBalance(*db, int(other)).income, 250.0);
    // The outgoing half is written first and so has the lower id: kind -1 marks money leaving an
    // account, kind -2 money arriving.
    Statement st = db->ExecSql(
        "SELECT KIND_ID, ACCOUNT_ID, INCOME, AMOUNT, CREDAT, REM FROM VOUCHER ORDER BY ID");
    EXPECT_EQ(st.value(0), QVariant(-1));
    EXPECT_EQ(st.value(1), QVariant(int(account)));
    EXPECT_EQ(st.value(2), QVariant(0));
    // Copied before moveNext, because value() reads the current row and the stamp must be compared
    // with that of the second half.
    const QVariant stamp = st.value(4);
    st.moveNext();
    EXPECT_EQ(st.value(0), QVariant(-2));
    EXPECT_EQ(st.value(1), QVariant(int(other)));
    EXPECT_EQ(st.value(2), QVariant(1));
    EXPECT_EQ(st.value(3), QVariant(250.0));
    EXPECT_EQ(st.value(4), stamp);
    EXPECT_EQ(st.value(5), QVariant("Sparen"));
}

TEST(SplitSharesTest, EqualSharesGiveTheRemainderToTheFirst) {
    // The division is made in cents: 10000 over 3 is 3333 with 1 left over, so the first share
    // becomes 33.34 and the sum stays exact. For 5 cents over 2 the result is 3 and 2. A count of
    // zero gives an empty list instead of a division by zero.
    EXPECT_EQ(EqualShares(100.0, 3), QList<double>({33.34, 33.33, 33.33}));
    EXPECT_EQ(EqualShares(0.05, 2), QList<double>({0.03, 0.02}));
    EXPECT_EQ(EqualShares(12.0, 1), QList<double>({12.0}));
    EXPECT_TRUE(EqualShares(12.0, 0).isEmpty());
}

TEST_F(BookingTest, SplitSharesBecomeVouchersThatAddUp) {
    VoucherInput v = expense("100");
    v.remark = "Einkauf";
    v.special = true;
    // not adding up: nothing is booked
    auto r = BookSplit(*db, clock, v, {{account, 60.0}, {other, 30.0}});
    // 60 and 30 make 90 where the voucher says 100, and the message names the sum that was
    // reached.
    ASSERT_TRUE(r.refusal);
    EXPECT_TRUE(r.refusal->message.startsWith("Die Anteile ergeben zusammen 90,00 €"));
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", {}), 0);
    // rows without account or share are left out
    r = BookSplit(*db, clock, v, {{account, 66.67}, {other, 33.33}, {-1, 5.0}, {other, 0.0}});
    // The row without an account carries 5.0 and would bring the sum to 105, so such rows must be
    // dropped before the sum is checked: 66.67 and 33.33 make exactly 100.
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", {}), 2);
    // All parts of a split share one creation time, as the halves of a transfer do.
    EXPECT_EQ(GetSqlCount(*db, "DISTINCT CREDAT", "VOUCHER", {}), 1);
    // Kind, direction, special mark and remark are taken from the one input into each part; only
    // account and amount differ.
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER",
                          "KIND_ID=? AND INCOME=0 AND SPEZIAL=1 AND REM='Einkauf'", {kind}),
              2);
    EXPECT_EQ(GetSqlValue(*db, "SUM(AMOUNT)", "VOUCHER", {}), QVariant(100.0));
}

TEST_F(BookingTest, TheListRowsAndDeletingTransferPairs) {
    const qint64 grp1 = db->appendRow("GRP", {{"GNAME", "Zizuzede"}});
    const qint64 grp2 = db->appendRow("GRP", {{"GNAME", "Essen"}});
    // The kind belongs to two groups, so the list has to name both. They appear as created,
    // "Zizuzede" before "Essen", not by the alphabet.
    db->appendRow("GRP2KIND", {{"GRP_ID", grp1}, {"KIND_ID", kind}});
    db->appendRow("GRP2KIND", {{"GRP_ID", grp2}, {"KIND_ID", kind}});
    VoucherInput v = expense("12,5");
    v.special = true;
    ASSERT_TRUE(BookVoucher(*db, clock, v, [] { return true; }).booked());
    ASSERT_TRUE(BookTransfer(*db, clock, {account, other, clock.now(), "50", {}}).saved());
    // The way back, with the same amount and without moving the clock. The two pairs are alike in
    // both, so finding the right partner takes more than amount and clock time.
    ASSERT_TRUE(BookTransfer(*db, clock, {other, account, clock.now(), "50", {}}).saved());

    const SqlQuery all{"SELECT * FROM SEL_VOUCHER01 ORDER BY ID", {}};
    VoucherListResult list = LoadVoucherRows(*db, all, true);
    // One expense and two transfers of two rows each. Ordered by id they are the expense, the
    // first pair at 1 and 2, and the second pair at 3 and 4.
    ASSERT_EQ(list.rows.size(), 5);
    EXPECT_EQ(list.rows[0].kindText, QStringLiteral("Lebensmittel (Zizuzede, Essen)*"));
    // The table holds 12.5 without a sign; the list gives expenses a minus. The transfers leave
    // the sum at -12.5.
    EXPECT_DOUBLE_EQ(list.rows[0].amount, -12.5);
    EXPECT_DOUBLE_EQ(list.sum, -12.5);
    EXPECT_TRUE(list.rows[4].newest);
    EXPECT_EQ(LoadVoucherRows(*db, all, false).rows[0].kindText, QStringLiteral("Lebensmittel*"));

    // deleting one half of a transfer deletes its partner, not the other transfer
    DeleteVouchers(*db, {list.rows[2].id});
    // The row deleted was the arriving half of the first transfer. Its leaving half went with it,
    // so the expense and the second pair remain.
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", {}), 3);
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "KIND_ID<0"), 2);
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", "ID IN (?, ?)", {list.rows[3].id, list.rows[4].id}),
              2); // the other transfer stays whole
}
