/*
 * Takes a household's tax data from booking to yearly summary. SetUp creates a data file with a
 * bank and a cash account and with kinds tied to tax lines by code; the tests book vouchers
 * through the ordinary booking call and compare the totals, the HTML report and the workbook. A
 * voucher's labour share is followed from its check at booking, through editing, to the sum it
 * adds to. The catalogue is tested without vouchers: how codes are resolved and which year's
 * figures apply.
 */
#include "TestEnvironment.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "masterdata/Accounts.h"
#include "masterdata/Kinds.h"
#include "masterdata/StandardKinds.h"
#include "tax/TaxExport.h"
#include "tax/TaxLines.h"
#include "tax/TaxSummary.h"
#include "vouchers/Booking.h"

#include <QFile>

using namespace wbq;
using wbq::test::TestEnvironment;

// A household's tax year 2023 with a case of everything the summary tells
// apart; the figures below are worked out by hand.
class TaxTest : public TestEnvironment {
protected:
    void SetUp() override {
        const QString file = path("haus.wbq");
        // The file has to be created before connect() opens it. The id -1 further down makes
        // SaveAccount and SaveKind create a new record.
        CreateDataFile(file, app->log(), clock);
        db = connect(file);
        giro = SaveAccount(*db, {-1, "4711", "37040044", {}}).id;
        cash = SaveAccount(*db, {-1, "Haushaltskasse", {}, {}, true}).id;
        const auto kind = [&](const char* name, int income, const char* line) {
            return SaveKind(*db, {-1, name, income, {}, 0, line}).id;
        };
        craftsman = kind("Handwerker", 0, "35a-3");
        help = kind("Haushaltshilfe", 0, "35a-2");
        minijob = kind("Minijob", 0, "35a-1");
        church = kind("Kirchensteuer", 0, "SA-KIST");
        // The code in small letters still has to end up on the line SA-KIST, so that the refund is
        // set against the church tax.
        churchBack = kind("Kirchensteuer Erstattung", 1, "sa-kist");
        interest = kind("Zinsen", 1, "KAP-ZINSEN");
        fees = kind("Kontoführung", 0, "WK-KONTO");
        food = kind("Lebensmittel", 0, "");
    }

    qint64 book(qint64 kind, qint64 account, const QDateTime& when, const QString& amount,
                const QString& labour = {}, bool noTax = false) {
        VoucherInput v;
        // The direction follows from the kind: a further income kind has to be named here, or its
        // vouchers would be booked as expenses.
        v.mode = kind == churchBack || kind == interest ? VoucherMode::NewIncome
                                                        : VoucherMode::NewExpense;
        v.kindId = kind;
        v.accountId = account;
        v.bookingDate = when;
        v.amountText = amount;
        v.labourText = labour;
        v.noTax = noTax;
        const BookResult r = BookVoucher(*db, clock, v, [] { return true; });
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(r.booked()) << (r.refusal ? r.refusal->message.toStdString() : "");
        return r.id;
    }
    static QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min));
    }

    std::unique_ptr<Database> db;
    qint64 giro = -1, cash = -1, craftsman = -1, help = -1, minijob = -1, church = -1,
           churchBack = -1, interest = -1, fees = -1, food = -1;
};

TEST_F(TaxTest, TheYearAddsUpLineByLineWithTheLabourSharesTheirCreditAndTheCaps) {
    book(craftsman, giro, at(2023, 3, 10), "1.500,00", "800,00");
    const qint64 missing = book(craftsman, giro, at(2023, 6, 1), "500,00");
    // Paid in cash, the 300,00 count towards the amount of the line, but the 200,00 of labour earn
    // no credit.
    const qint64 paidCash = book(craftsman, cash, at(2023, 7, 1), "300,00", "200,00");
    // the last minute of the year; 6.300 € of labour give 1.260 €, cut at 1.200 €
    book(craftsman, giro, at(2023, 12, 31, 23, 59), "6.000,00", "5.500,00");
    // the years around
    book(craftsman, giro, at(2022, 12, 31, 23, 59), "999,00", "999,00");
    // The year ends exactly at midnight: this voucher is already outside, while the one at 23:59
    // on 31.12.2023 is still inside.
    book(craftsman, giro, at(2024, 1, 1), "999,00", "999,00");
    // below the cap: 20 % of 1.234,58 € are 246,916 €
    book(help, giro, at(2023, 1, 1), "1.234,58", "1.234,58");
    // above it: 600 € cut at 510 €
    book(minijob, giro, at(2023, 2, 1), "3.000,00", "3.000,00");
    // church tax less its refund; the private part left out
    book(church, giro, at(2023, 4, 1), "400,00");
    book(churchBack, giro, at(2023, 9, 1), "50,00");
    book(church, giro, at(2023, 5, 1), "100,00", {}, true);
    book(food, giro, at(2023, 5, 5), "80,00");
    book(interest, giro, at(2023, 12, 30), "12,34");
    book(fees, giro, at(2023, 1, 31), "4,95");

    const TaxSummary s = LoadTaxSummary(*db, 2023);
    QStringList records;
    for (const QStringList& r : TaxSummaryRecords(s))
        records << r.join(' ');
    // 35a-3 counts four vouchers: 1.500 + 500 + 300 + 6.000 = 8.300, with labour of 800 + 5.500 =
    // 6.300. SA-KIST counts two: 400 - 50 = 350. Food has no line and does not appear. The last
    // two records name the vouchers that earn no credit, one for its missing labour share, one for
    // the cash payment.
    EXPECT_EQ(records,
              QStringList({"35a-1 1 3000.00 3000.00 510.00", "35a-2 1 1234.58 1234.58 246.92",
                           "35a-3 4 8300.00 6300.00 1200.00", "SA-KIST 2 350.00", "WK-KONTO 1 4.95",
                           "KAP-ZINSEN 1 12.34",
                           QStringLiteral("fehlt %1 2023-06-01 500.00").arg(missing),
                           QStringLiteral("bar %1 2023-07-01 300.00").arg(paidCash)}));
    EXPECT_TRUE(s.line("35a-3")->capped);
    EXPECT_FALSE(s.line("35a-2")->capped);
    EXPECT_TRUE(s.line("35a-1")->capped);
    EXPECT_EQ(s.sectionCents("Sonderausgaben"), 35000);
    // the flat amounts of 2023 are larger than what the household spent
    ASSERT_EQ(s.notes.size(), 2);
    EXPECT_TRUE(s.notes[0].contains("Arbeitnehmer-Pauschbetrag von 1.230,00 €"))
        << s.notes[0].toStdString();
    EXPECT_TRUE(s.notes[1].contains("Sparer-Pauschbetrag von 1.000,00 €"))
        << s.notes[1].toStdString();

    const QString html = TaxSummaryHtml(s, "€");
    for (const char* text : {"Handwerkerleistungen (Abs. 3)", "6.300,00", "(Höchstbetrag)",
                             "Arbeitskostenanteil fehlt", "bar bezahlt – nicht begünstigt"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(text))) << text;

    // the workbook holds the same lines
    const QString sheet = path("steuer.xlsx");
    WriteTaxSummaryXlsx(s, sheet, {}, "Familie");
    // An xlsx file is a ZIP archive, and those begin with PK.
    EXPECT_TRUE(readBytes(sheet).startsWith("PK"));
    const QList<QVariantList> rows = TaxSummarySheet(s);
    // One row stands ahead of the lines, so the summary's third line is row 3. Amounts are numbers
    // in euros here, not cents.
    EXPECT_EQ(rows[3][1].toString(), "35a-3");
    EXPECT_DOUBLE_EQ(rows[3][6].toDouble(), 1200.0);
}

TEST_F(TaxTest, TheLabourShareIsCheckedAgainstTheAmountAndKeptOnlyForLinesOfTheParagraph) {
    struct Case {
        const char* labour;
        const char* refusal; // nullptr: booked
    };
    // A share equal to the amount is accepted, one cent more is refused; 0 is a valid share.
    const Case cases[] = {
        {"0", nullptr},
        {"1.500,00", nullptr},
        {"1.500,01", "Der Arbeitskostenanteil ist größer als der Betrag !!!"},
        {"-1", "Arbeitskostenanteil ungültig !!!"},
        {"12abc", "Arbeitskostenanteil ungültig !!!"},
    };
    for (const Case& c : cases) {
        VoucherInput v;
        v.kindId = craftsman;
        v.accountId = giro;
        v.bookingDate = at(2023, 3, 10);
        v.amountText = "1.500,00";
        v.labourText = c.labour;
        const BookResult r = BookVoucher(*db, clock, v, [] { return true; });
        EXPECT_EQ(r.refusal ? r.refusal->message.toStdString() : "", c.refusal ? c.refusal : "")
            << c.labour;
        if (r.refusal) {
            EXPECT_EQ(r.refusal->field, VoucherLabour);
            continue;
        }
        // edited and saved again, the share stays
        VoucherInput edit = *LoadVoucher(*db, r.id, VoucherMode::Edit);
        // Compared in cents, because the text read back may be written differently from the one
        // typed, such as 0 and 0,00.
        EXPECT_EQ(*ReadAmountCents(edit.labourText), *ReadAmountCents(c.labour));
        edit.remark = "Rechnung";
        ASSERT_TRUE(BookVoucher(*db, clock, edit, [] { return true; }).booked());
        EXPECT_EQ(LoadVoucher(*db, r.id, VoucherMode::Edit)->labourText, edit.labourText);
    }
    // a kind of no line of the paragraph keeps no share; the one of "wbq-cli
    // labour" is refused there
    const qint64 bread = book(food, giro, at(2023, 3, 10), "5,00", "5,00");
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHERTAX", "VOUCHER_ID=?", {bread}), 0);
    // SetLabourShare returns the refusal, so true means refused. Booking drops the share for such
    // a kind silently, while setting it directly is turned down.
    EXPECT_TRUE(SetLabourShare(*db, bread, "1,00"));
    const qint64 invoice = book(craftsman, giro, at(2023, 3, 11), "100,00");
    EXPECT_TRUE(SetLabourShare(*db, invoice, "100,01"));
    ASSERT_FALSE(SetLabourShare(*db, invoice, "60"));
    // The booked 0 and 1.500,00 from the table plus the 60,00 set last; the refused 100,01 must
    // leave no trace in the sum.
    EXPECT_EQ(LoadTaxSummary(*db, 2023).line("35a-3")->labourCents, 0 + 150000 + 6000);
    // a voucher left out keeps its share and stays left out when it is set
    const qint64 mixed = book(craftsman, giro, at(2023, 3, 12), "100,00", {}, true);
    ASSERT_FALSE(SetLabourShare(*db, mixed, "10"));
    EXPECT_TRUE(LoadVoucher(*db, mixed, VoucherMode::Edit)->noTax);
}

TEST_F(TaxTest, KindsTakeTheirLineByCodeAndTheCatalogueOfAYearIsTheLatestUpToIt) {
    EXPECT_EQ(KindTaxLine(*db, churchBack), "SA-KIST"); // as the catalogue writes it
    EXPECT_EQ(SaveKind(*db, {-1, "Spende", 0, {}, 0, "SPENDE"}).refusal->message,
              UnknownTaxLineMessage("SPENDE"));
    EXPECT_TRUE(SetKindTaxLine(*db, "Gibt es nicht", "SA-KIST"));
    // The kind is found despite the small first letter, and "none" takes its line off.
    ASSERT_FALSE(SetKindTaxLine(*db, "kirchensteuer", "none"));
    EXPECT_EQ(KindTaxLine(*db, church), "");

    // the standard kinds carry a line only where it is plain
    QList<StandardKind> chosen;
    // SetUp already made a kind of this name, so it is not created a second time.
    for (const StandardKind& k : StandardKinds(*db))
        if (k.name != "Kontoführung")
            chosen << k;
    CreateStandardKinds(*db, chosen);
    const auto lineOf = [&](const char* name) {
        return GetSqlValue(*db, "TAXLINE", "KIND", "KNAME=?", {name}).toString();
    };
    EXPECT_EQ(lineOf("Gesundheit Arztkosten"), "AGB-KRANKHEIT");
    EXPECT_EQ(lineOf("Habenzinsen"), "KAP-ZINSEN");
    EXPECT_EQ(lineOf("Wohnung Instandhaltung"), "35a-3");
    EXPECT_EQ(lineOf("Versicherung Leben"), "");

    // a year without rows of its own takes the latest year's before it
    const TaxCatalogue y2026 = LoadTaxCatalogue(2026);
    EXPECT_EQ(y2026.lines.size(), LoadTaxCatalogue(2009).lines.size());
    EXPECT_EQ(y2026.lines.size(), 19);
    EXPECT_EQ(y2026.find("35a-2")->capCents, 400000);
    EXPECT_TRUE(y2026.find("KAP-ZINSEN")->income);
    EXPECT_EQ(y2026.sections().first(), "Steuerermäßigungen (§ 35a EStG)");
    struct Flat {
        int year;
        const char* section;
        qint64 cents;
    };
    // The years straddle a change of amount: 1.000,00 in 2021 becomes 1.200,00 in 2022, and 801,00
    // in 2022 becomes 1.000,00 in 2023, so a later figure must not reach back. 2026 gets the
    // 1.230,00 that also holds for 2023.
    for (const Flat& f :
         {Flat{2026, "Werbungskosten", 123000}, Flat{2022, "Werbungskosten", 120000},
          Flat{2021, "Werbungskosten", 100000}, Flat{2022, "Kapitalerträge", 80100},
          Flat{2023, "Kapitalerträge", 100000}})
        EXPECT_EQ(LoadTaxCatalogue(f.year).flat(QString::fromUtf8(f.section))->cents, f.cents)
            << f.year << f.section;
    // Before the catalogue's first year there is nothing to fall back on: no lines are found, yet
    // the summary still loads and carries a single note.
    EXPECT_TRUE(LoadTaxCatalogue(2000).lines.isEmpty());
    EXPECT_EQ(LoadTaxSummary(*db, 2000).notes.size(), 1);
}
