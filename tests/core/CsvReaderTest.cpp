/*
 * Follows a bank statement from raw bytes to bookable rows: decoding the text, splitting it into
 * records, reading dates, proposing the column settings and applying them. ImportSettings links
 * the last two steps: DetectImportSettings fills it from the bytes and ReadStatement reads by it.
 * Its columns count from 1, and 0 means there is no such column. ReadStatement returns the rows it
 * could read beside a list of lines it left out, and the tests hold it to accounting for each
 * booking line in one of the two.
 */
#include "exchange/CsvReader.h"
#include "exchange/CsvImport.h"
#include "exchange/ImportDetection.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace wbq;

TEST(CsvReaderTest, RecordsAreReadAsCsvDoes) {
    // Here skip is the number of lines before the table, and lines holds the line of the text on
    // which each expected record starts, counted from 1.
    struct Case {
        const char* what;
        QString text;
        QChar separator;
        QChar quote;
        int skip;
        QList<QStringList> records;
        QList<int> lines;
    };
    const QChar dq('"');
    const Case cases[] = {
        {"a quoted separator stays in its field",
         "05.03.2024;\"Miete; Wohnung\";\"-1.234,56\"\n",
         ';',
         dq,
         0,
         {{"05.03.2024", "Miete; Wohnung", "-1.234,56"}},
         {1}},
        {"a record broken over lines inside quotes is one record",
         "01.02.2024;\"Zeile eins\r\nZeile zwei\";-5,00\r\n02.02.2024;x;1",
         ';',
         dq,
         0,
         {{"01.02.2024", "Zeile eins\nZeile zwei", "-5,00"}, {"02.02.2024", "x", "1"}},
         {1, 3}},
        {"a doubled quote is one",
         "\"Sag \"\"Hallo\"\"\",2",
         ',',
         dq,
         0,
         {{"Sag \"Hallo\"", "2"}},
         {1}},
        {"lines before the table and empty lines are left out",
         "Konto;123\nZeitraum;Mai\n\nDatum;Betrag\n01.05.2024;3\n\n",
         ';',
         dq,
         3,
         {{"Datum", "Betrag"}, {"01.05.2024", "3"}},
         {4, 5}},
        {"without a quote character quotes are text",
         "a;\"b;c\"",
         ';',
         QChar(),
         0,
         {{"a", "\"b", "c\""}},
         {1}},
        {"trailing separators give empty fields, blanks are trimmed",
         " 1 ;  x  ;\n",
         ';',
         dq,
         0,
         {{"1", "x", ""}},
         {1}},
        {"a tab separator", "1\t\"a\tb\"\t3", '\t', dq, 0, {{"1", "a\tb", "3"}}, {1}},
    };
    for (const Case& c : cases) {
        const QList<CsvRecord> records = ReadCsvRecords(c.text, c.separator, c.quote, c.skip);
        // Has to stop the test on a mismatch, since the loop below indexes the expected lists by
        // the number of records read.
        ASSERT_EQ(records.size(), c.records.size()) << c.what;
        for (qsizetype i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].fields, c.records[i]) << c.what;
            EXPECT_EQ(records[i].line, c.lines[i]) << c.what;
        }
    }
}

// A booking line must come back either as a row or in the list of lines left out. Empty lines are
// the exception: they appear in neither.
TEST(CsvReaderTest, NoStatementLineVanishes) {
    ImportSettings s;
    s.dateColumn = 1;
    s.amountColumn = 3;
    s.remark1 = 2;
    struct Case {
        const char* what;
        QByteArray text;
        QStringList remarks;  // of the rows read, in order
        QList<int> leftLines; // the lines left out, each listed
    };
    const Case cases[] = {
        {"an empty line between bookings",
         "01.02.2024;Markt;-5,00\r\n\r\n02.02.2024;Lohn;100,00\r\n\r\n03.02.2024;Kiosk;-1,00\r\n",
         {"Markt", "Lohn", "Kiosk"},
         {}},
        {"an unclosed quote at the start",
         "01.02.2024;\"Markt;-5,00\n02.02.2024;\"Lohn\";100,00\n03.02.2024;Kiosk;-1,00\n",
         {"Lohn", "Kiosk"},
         {1}},
        {"an unclosed quote in the middle",
         "01.02.2024;Markt;-5,00\n02.02.2024;\"Lohn;100,00\n03.02.2024;\"Bäcker\";-2,00\n"
         "04.02.2024;Kiosk;-1,00\n",
         {"Markt", "Bäcker", "Kiosk"},
         {2}},
        {"an unclosed quote at the end",
         "01.02.2024;Markt;-5,00\n02.02.2024;Lohn;100,00\n03.02.2024;\"Kiosk;-1,00",
         {"Markt", "Lohn"},
         {3}},
        {"CR-only line ends", "01.02.2024;Markt;-5,00\r02.02.2024;Lohn;100,00\r03.02.2024;Kiosk;-1,00",
         {"Markt", "Lohn", "Kiosk"},
         {}},
        {"two identical coffees", "01.02.2024;Café;-3,50\n01.02.2024;Café;-3,50\n",
         {"Café", "Café"},
         {}},
    };
    for (const Case& c : cases) {
        const ImportReadResult read = ReadStatement(c.text, s);
        QStringList remarks;
        for (const ImportRow& r : read.rows)
            remarks << r.remark;
        // The order matters as well as the content: rows come back in the order of the statement.
        EXPECT_EQ(remarks, c.remarks) << c.what;
        QList<int> lines;
        for (const LeftOutLine& l : read.leftOut) {
            lines << l.line;
            // The line number alone would not help the user, so each entry must also say why the
            // line was left out and what it held.
            EXPECT_FALSE(l.reason.isEmpty()) << c.what;
            EXPECT_FALSE(l.text.isEmpty()) << c.what;
        }
        EXPECT_EQ(lines, c.leftLines) << c.what;
    }
}

// The balance lines of the footer have a valid date and a valid amount, so their shape alone would
// pass for bookings. An empty line cannot be the sole sign of the end either: the one after the
// titles is passed over here, and the test above reads bookings on both sides of one.
TEST(CsvReaderTest, AFooterAfterAnEmptyLineIsNoBooking) {
    ImportSettings s;
    // Leaves out the title line; the empty line below it is not part of the count.
    s.skipLines = 1;
    s.dateColumn = 1;
    s.amountColumn = 3;
    s.remark1 = 2;
    const ImportReadResult read = ReadStatement("Datum;Text;Betrag\r\n\r\n"
                                                "01.02.2024;Markt;-5,00\r\n"
                                                "02.02.2024;Lohn;100,00\r\n\r\n"
                                                "01.02.2024;Anfangssaldo;0,00\r\n"
                                                "29.02.2024;Endsaldo;2.729,50\r\n",
                                                s);
    ASSERT_EQ(read.rows.size(), 2);
    EXPECT_EQ(read.rows[1].remark, QStringLiteral("Lohn"));
    // listed with their reason, never booked
    ASSERT_EQ(read.leftOut.size(), 2);
    // Counted in the whole file: title 1, empty 2, two bookings on 3 and 4, empty 5, opening
    // balance 6, closing balance 7.
    EXPECT_EQ(read.leftOut[1].line, 7);
    EXPECT_EQ(read.leftOut[1].text, QStringLiteral("29.02.2024;Endsaldo;2.729,50"));
}

TEST(CsvReaderTest, UmlautsComeOutRightInBothEncodings) {
    // With a byte order mark the text is UTF-8, and the mark itself must not end up in the result.
    EXPECT_EQ(DecodeStatementText("\xEF\xBB\xBFM\xC3\xBCller \xE2\x82\xAC"),
              QStringLiteral("Müller €"));
    // Without a mark, bytes that form valid UTF-8 are still read as such.
    EXPECT_EQ(DecodeStatementText("M\xC3\xBCller"), QStringLiteral("Müller"));
    // These bytes are not valid UTF-8, so they are taken as Windows-1252, where 0x80 is the euro
    // sign; in Latin-1 it would be a control character. The literal is split before the e because
    // a hex escape would take that letter as another digit.
    EXPECT_EQ(DecodeStatementText("M\xFCller \x80 Stra\xDF"
                                  "e"),
              QStringLiteral("Müller € Straße"));
}

TEST(CsvReaderTest, BookingDates) {
    struct Case {
        const char* text;
        QDate date; // invalid: unreadable
    };
    // Stricter than ReadDate for typed dates: the year must be there, and hyphens are accepted in
    // ISO order only. A time after the date is dropped. Of the years, 1899 is refused and 9999
    // still read.
    const Case cases[] = {
        {"05.03.2024", {2024, 3, 5}},
        {"5.3.24", {2024, 3, 5}},
        {"1.2.2020", {2020, 2, 1}},
        {"05.03.2024 10:00", {2024, 3, 5}},
        {"2024-03-05", {2024, 3, 5}},
        {"2024-03-05T08:00:00", {2024, 3, 5}},
        {"31.02.2024", {}},
        {"05.03", {}},
        {"05-03-2024", {}},
        {"", {}},
        {"Datum", {}},
        {"05.03.1899", {}},
        {"01.01.0024", {}}, // four digits are the year as written
        {"31.12.9999", {9999, 12, 31}},
    };
    for (const Case& c : cases) {
        const auto date = ReadImportDate(QString::fromUtf8(c.text));
        // A refused date becomes an invalid QDate here, which equals the empty date of the table.
        EXPECT_EQ(date.value_or(QDate()), c.date) << c.text;
    }
}

TEST(ImportDetectionTest, ProposesTheSettingsOfCommonLayouts) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QChar separator;
        // Rows that leave out sign and credit expect 0, so they also check that no such column is
        // proposed by mistake.
        int skip, date, amount, remark1, remark2, sign = 0, credit = 0;
    };
    const Case cases[] = {
        {"titles after notes, semicolons, quotes",
         "\"Kontonummer:\";\"DE123\";\n\"Von:\";\"01.05.2024\";\n\n"
         "\"Buchungstag\";\"Wertstellung\";\"Auftraggeber / "
         "Beg\xfcnstigter\";\"Verwendungszweck\";\"Betrag (EUR)\";\n"
         "\"02.05.2024\";\"02.05.2024\";\"Markt\";\"Einkauf\";\"-12,50\";\n"
         "\"03.05.2024\";\"03.05.2024\";\"Firma\";\"Lohn\";\"2.000,00\";\n",
         ';', 4, 1, 5, 3, 4},
        {"commas and a decimal point, ISO dates",
         "Date,Payee,Account number,Transaction type,Payment reference,Amount (EUR)\n"
         "2024-03-05,Shop,DE1,Card,Coffee,-3.50\n2024-03-06,Employer,DE2,Income,Salary,\"2,000."
         "00\"\n",
         ',', 1, 1, 6, 2, 5},
        {"no titles: the columns are read by what they hold; the same text in every row is "
         "no remark",
         "Girokonto;Einkauf bei Markt;05.03.2024;05.03.2024;-12,50;EUR\r\n"
         "Girokonto;Miete Wohnung Mai;06.03.2024;06.03.2024;-800,00;EUR\r\n",
         ';', 0, 3, 5, 2, 0},
        {"a note shaped like a booking above the table; 'Umsatzart' is no amount",
         "Umsätze ab;Enddatum;Saldo\n01.01.2024;15.02.2024;12.345,67\nWeitere;keine\n\n"
         "Buchungstag;Umsatzart;Buchungstext;Betrag;Währung\n"
         "20.01.2024;Lastschrift;Markt;-11,99;EUR\n28.01.2024;Gutschrift;Lohn;2.000,00;EUR\n",
         ';', 5, 1, 4, 3, 2}, // the booking text first, the kind of booking after it
        {"unsigned amounts with their sign in a column of its own",
         "\"Buchungstag\";\"Auftraggeber\";\"Empf\xe4nger\";\"Vorgang\";\"Umsatz\";\" \"\n"
         "\"08.08.2012\";\"Ich\";\"Bank\";\"Geb\xfchr\";\"7,50\";\"S\"\n"
         "\"07.08.2012\";\"Ich\";\"Firma\";\"Lohn\";\"170,00\";\"H\"\n",
         ';', 1, 1, 5, 3, 4, 6},
        {"debit and credit in two columns",
         "Produit;Date de comptabilisation;Description 1;D\xc3\xa9""bit;Cr\xc3\xa9""dit;Solde\n"
         "UBS;31.03.2019;Prix;10.00;;11'373.94\nUBS;28.02.2019;Virement;;240.00;11'613.94\n",
         ';', 1, 2, 4, 3, 0, 0, 5},
        {"the own IBAN in nearly every row is no remark; the booking text names the payee",
         "Buchungstag;Wertstellung;Umsatzart;Buchungstext;Betrag;WÃ¤hrung;IBAN Kontoinhaber\n"
         "31.12.2024;31.12.2024;Entgelte;KontofÃ¼hrung;-10,7;EUR;DE79500400000123456700\n"
         "21.01.2025;21.01.2025;Lastschrift;Stadtwerke Strom;-60,00;EUR;DE79500400000123456700\n"
         "30.04.2025;30.04.2025;Gutschrift;Firma Lohn April;2.100,00;EUR;DE79500400000123456700\n"
         "02.05.2025;02.05.2025;Lastschrift;Versicherung;-30,00;EUR;DE12345678900123456789\n"
         "07.08.2025;07.08.2025;Kartenzahlung;Markt;-12,00;EUR;DE79500400000123456700\n",
         ';', 1, 1, 5, 4, 3},
        {"the payee before an 'abweichender EmpfÃ¤nger'",
         "Buchungstag;Wert;Umsatzart;BegÃ¼nstigter / Auftraggeber;Verwendungszweck;Betrag;"
         "Abweichender EmpfÃ¤nger\n"
         "25.2.2026;25.2.2026;\xc3\x9c""berweisung;Max GmbH;Rechnung 7;2.688,15;Max GmbH Filiale\n"
         "26.2.2026;26.2.2026;Lastschrift;Stadtwerke;Abschlag;-70,00;Stadtwerke Nord\n",
         ';', 1, 1, 6, 4, 5},
    };
    for (const Case& c : cases) {
        // Detection sees the undecoded bytes, so a case may hold its umlauts in either encoding.
        const ImportSettings s = DetectImportSettings(c.bytes);
        EXPECT_EQ(s.separator, c.separator) << c.what;
        EXPECT_EQ(s.skipLines, c.skip) << c.what;
        EXPECT_EQ(s.dateColumn, c.date) << c.what;
        EXPECT_EQ(s.amountColumn, c.amount) << c.what;
        EXPECT_EQ(s.remark1, c.remark1) << c.what;
        EXPECT_EQ(s.remark2, c.remark2) << c.what;
        EXPECT_EQ(s.signColumn, c.sign) << c.what;
        EXPECT_EQ(s.creditColumn, c.credit) << c.what;
    }
}

// There are two ways to get a sign: a letter in a column of its own, or a second column for
// credits. A row whose amount stays unclear is still returned, but without cents.
TEST(CsvReaderTest, SignAndCreditColumnsGiveTheAmountItsSign) {
    ImportSettings s;
    s.dateColumn = 1;
    s.amountColumn = 2;
    s.signColumn = 3;
    ImportReadResult read =
        ReadStatement("01.02.2024;7,50;S\n02.02.2024;2.023,00;H\n03.02.2024;1,00;X\n", s);
    ASSERT_EQ(read.rows.size(), 3);
    // S turns the unsigned 7,50 into -750 cents, while H leaves the amount positive.
    EXPECT_EQ(read.rows[0].cents, -750);
    EXPECT_EQ(read.rows[1].cents, 202300);
    EXPECT_FALSE(read.rows[2].cents); // neither S nor H: marked, never booked

    // The sign column is switched off first, so that the credit column alone decides from here on.
    s.signColumn = 0;
    s.creditColumn = 3;
    // An amount in column 2 is a debit and one in column 3 a credit. A debit that already carries
    // a minus is not turned round: -4,99 stays -499. Both the decimal point and the Swiss
    // apostrophe are understood, so 11'373.94 gives 1137394.
    read = ReadStatement("01.02.2024;10.00;\n02.02.2024;;11'373.94\n03.02.2024;-4,99;\n"
                         "04.02.2024;1,00;2,00\n05.02.2024;0,00;3,00\n06.02.2024;;\n",
                         s);
    ASSERT_EQ(read.rows.size(), 6);
    const std::optional<qint64> no;
    // Row 4 has both columns filled and row 6 neither, so they have no amount. In row 5 the debit
    // of 0,00 counts as empty and the credit of 3,00 wins.
    const QList<std::optional<qint64>> expected{-1000, 1137394, -499, no, 300, no};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(read.rows[i].cents, expected[i]) << i;
}
