/*
 * Exports vouchers in the program's file formats and builds print pages, then compares the bytes
 * or texts that come out. The fixture fills a new data file and keeps what the export tests share:
 * the connection, the statement to export and the row count of the last export. A test sets the
 * statement first and then calls exportAs(), which writes to the same path each time, so what one
 * call left there is still on disk for the next. The print page tests need no data file and work
 * on rows given in the code.
 */
#include "TestEnvironment.h"
#include "data/Schema.h"
#include "exchange/Export.h"
#include "exchange/ExportWriters.h"
#include "exchange/PrintPage.h"
#include "exchange/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace wbq;
using wbq::test::TestEnvironment;

// Three vouchers whose remarks hold what breaks naive writers.
class ExchangeTest : public TestEnvironment {
protected:
    // The vouchers get the IDs 1 to 4 in the order they are booked here, and the statements of the
    // tests pick them by these numbers. A voucher booked in between would shift the expected
    // files.
    void SetUp() override {
        const QString file = path("haus.wbq");
        CreateDataFile(file, app->log(), clock);
        db = connect(file);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 rent = db->appendRow("KIND", {{"KNAME", "Miete"}, {"INCOME", 0}});
        const qint64 pay = db->appendRow("KIND", {{"KNAME", "Gehalt"}, {"INCOME", 1}});
        const auto voucher = [&](qint64 kind, int income, const QDate& day, double amount,
                                 const QVariant& remark) {
            db->appendRow("VOUCHER", {{"CREDAT", QDateTime(QDate(2021, 3, 1), QTime(8, 0))},
                                      {"KIND_ID", kind},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", income},
                                      {"BUDAT", day},
                                      {"AMOUNT", amount},
                                      {"SPEZIAL", 0},
                                      {"REM", remark}});
        };
        voucher(rent, 0, QDate(2021, 3, 5), 750, "Miete 3/4 & Strom; \"Haus\"");
        voucher(pay, 1, QDate(2021, 3, 6), 2000.5, "Zeile eins\nZeile <zwei>");
        // No remark at all: the CSV row then ends right after its last separator, and the workbook
        // cell reads back as None, not as an empty text.
        voucher(rent, 0, QDate(2021, 3, 7), 12.25, QVariant());
        // The default statement leaves this voucher out by its ID<=3; only the formula check asks
        // for it.
        voucher(rent, 0, QDate(2021, 3, 8), 65.96, "=HYPERLINK(\"http://x\")");
    }
    // Returns the bytes found at the path after the export, which need not come from this call:
    // when the statement gives no row, they are those of the export before.
    QByteArray exportAs(ExportFormat format, bool names = true, QChar separator = ';') {
        const QString file = path("export.out");
        ExportOptions o;
        o.format = format;
        o.columnNames = names;
        o.separator = separator;
        o.clientName = QStringLiteral("Müller & <Söhne>");
        count = ExportVouchers(*db, query, file, o);
        return readBytes(file);
    }
    SqlQuery query{"SELECT ID, BUDAT, AMOUNT, REM FROM VOUCHER WHERE ID<=3 ORDER BY ID", {}};
    std::unique_ptr<Database> db;
    int count = 0;
};

TEST_F(ExchangeTest, CsvIsQuotedOnlyWhereItMustBeAndReadsBack) {
    // Kept apart from the text after it, as a hexadecimal escape in C++ takes in each hex digit
    // that follows: in one literal with the rows, the 1 of the first voucher would become part of
    // the last escape.
    const QByteArray bom("\xEF\xBB\xBF");
    // The first remark is quoted for its semicolon and quotation marks, which are doubled inside;
    // the second for its line break, which stays a bare line feed while the rows end with CR LF.
    // Amounts have six decimals after a point, so 2000.5 becomes 2000.500000.
    EXPECT_EQ(exportAs(ExportFormat::Csv),
              bom + "ID;BUDAT;AMOUNT;REM\r\n"
                    "1;05.03.2021 00:00:00;750.000000;\"Miete 3/4 & Strom; \"\"Haus\"\"\"\r\n"
                    "2;06.03.2021 00:00:00;2000.500000;\"Zeile eins\nZeile <zwei>\"\r\n"
                    "3;07.03.2021 00:00:00;12.250000;");
    EXPECT_EQ(count, 3);
    // without names; with a tab as separator the semicolon needs no quotes (the
    // quotation marks still do)
    EXPECT_EQ(exportAs(ExportFormat::Csv, false, '\t'),
              bom + "1\t05.03.2021 00:00:00\t750.000000\t\"Miete 3/4 & Strom; \"\"Haus\"\"\"\r\n"
                    "2\t06.03.2021 00:00:00\t2000.500000\t\"Zeile eins\nZeile <zwei>\"\r\n"
                    "3\t07.03.2021 00:00:00\t12.250000\t");
}

TEST_F(ExchangeTest, XmlAndHtmlEscapeTheirValues) {
    const QByteArray xml = exportAs(ExportFormat::Xml);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Rowsets "
                               "Version=\"1.0\">\r\n\t<Rowset>\r\n\t\t<Columns>\r\n"
                               "\t\t\t<Column Description=\"ID\" Name=\"ID\" SQLDataType=\"3\" "
                               "SourceColumn=\"ID\" />\r\n"));
    EXPECT_TRUE(xml.contains("SQLDataType=\"7\" SourceColumn=\"BUDAT\""));
    EXPECT_TRUE(xml.contains("SQLDataType=\"5\" SourceColumn=\"AMOUNT\""));
    EXPECT_TRUE(xml.contains("SQLDataType=\"202\" SourceColumn=\"REM\""));
    // In XML the slash and the ampersand become numeric references, while quotation marks stay as
    // they are in the text of an element. The time of day is written without colons.
    EXPECT_TRUE(
        xml.contains("\t\t<Row>\r\n\t\t\t<ID>1</ID>\r\n\t\t\t<BUDAT>2021-03-05T000000</BUDAT>\r\n"
                     "\t\t\t<AMOUNT>750.000000</AMOUNT>\r\n"
                     "\t\t\t<REM>Miete 3&#047;4 &#038; Strom; \"Haus\"</REM>\r\n\t\t</Row>\r\n"));
    EXPECT_TRUE(xml.endsWith("\t</Rowset>\r\n</Rowsets>\r\n"));

    const QByteArray excel = exportAs(ExportFormat::Excel);
    EXPECT_TRUE(excel.startsWith("<html>\r\n<head>\r\n<meta name=ProgId content=Excel.Sheet>\r\n"));
    EXPECT_TRUE(excel.contains("<title>Mandant: Müller &amp; &lt;Söhne&gt;</title>"));
    EXPECT_TRUE(excel.contains("<tr bgcolor='#dddddd'>\r\n<th>ID</th>\r\n"));
    EXPECT_TRUE(excel.contains("<td>Zeile eins\nZeile &lt;zwei&gt;</td>"));
    const QByteArray html = exportAs(ExportFormat::Html, false);
    EXPECT_TRUE(html.startsWith("<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"));
    EXPECT_FALSE(html.contains("<th>"));
    EXPECT_TRUE(html.endsWith("</table>\r\n</body></html>\r\n"));

    // no row: no count, and an existing file stays as it was
    query = {"SELECT * FROM VOUCHER WHERE ID<0", {}};
    // Equal to html because that was the last export to write to this path. Another export with
    // rows between the two would break the comparison.
    EXPECT_EQ(exportAs(ExportFormat::Csv), html);
    EXPECT_EQ(count, 0);

    // a remark the spreadsheet would run as a formula is text in the page for
    // Excel, and stays as it is in the plain page
    query = {"SELECT REM FROM VOUCHER WHERE ID=4", {}};
    EXPECT_TRUE(
        exportAs(ExportFormat::Excel).contains("<td>'=HYPERLINK(&quot;http://x&quot;)</td>"));
    EXPECT_TRUE(exportAs(ExportFormat::Html).contains("<td>=HYPERLINK(&quot;http://x&quot;)</td>"));
}

TEST_F(ExchangeTest, TheWorkbookIsReadBackWithItsCellTypes) {
    // Only a missing interpreter skips the test. Without the openpyxl module the script ends with
    // an error, and the check of the exit code fails.
    if (!QFile::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    const QString file = path("belege.xlsx");
    ExportOptions o;
    o.format = ExportFormat::Xlsx;
    // Square brackets are not allowed in the name of a sheet, so both come back as underscores.
    o.clientName = QStringLiteral("Familie [Müller]");
    ASSERT_EQ(ExportVouchers(*db, query, file, o), 3);
    QProcess python;
    // The checks below go by line number: 0 the sheet, 1 the header, 2 to 4 a voucher each, 5
    // sample values, 6 the numbers that hold anything but digits and a point, such as 2000,5. The
    // remark with a line break is printed through repr(), as its break would otherwise move the
    // lines after it.
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys, openpyxl\n"
                  "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                  "print(ws.title, ws.freeze_panes, ws.auto_filter.ref)\n"
                  "print([c.value for c in ws[1]], [c.font.b for c in ws[1]])\n"
                  "for row in ws.iter_rows(min_row=2):\n"
                  "    print([('num' if type(c.value).__name__ in ('int', 'float') else\n"
                  "            type(c.value).__name__, c.number_format) for c in row])\n"
                  "print(ws['B2'].value.date(), ws['C3'].value, repr(ws['D3'].value))\n"
                  "import re, zipfile\n"
                  "xml = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()\n"
                  "print(re.findall('<v>[^<]*[^0-9.<][^<]*</v>', xml))\n",
                  file});
    // False also when the process did not start or is still running after 30 seconds.
    ASSERT_TRUE(python.waitForFinished(30000));
    const QString out = QString::fromUtf8(python.readAllStandardOutput());
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines = out.split('\n');
    // Frozen at A2, the header row stays in view; the filter A1:D4 spans the header and three
    // vouchers over four columns.
    EXPECT_EQ(lines[0], "Familie _Müller_ A2 A1:D4");
    EXPECT_EQ(lines[1], "['ID', 'BUDAT', 'AMOUNT', 'REM'] [True, True, True, True]");
    EXPECT_EQ(lines[2], "[('num', 'General'), ('datetime', 'dd.mm.yyyy'), ('num', '#,##0.00'), "
                        "('str', 'General')]");
    EXPECT_EQ(lines[4], "[('num', 'General'), ('datetime', 'dd.mm.yyyy'), ('num', '#,##0.00'), "
                        "('NoneType', 'General')]");
    EXPECT_EQ(lines[5], "2021-03-05 2000.5 'Zeile eins\\nZeile <zwei>'");
    // numbers as the file format writes them, under any locale of the desktop
    EXPECT_EQ(lines[6], "[]");
}

// The rows a print window keeps come back as they went in, each text whole.
// A long export tells how far it is and stops when told to: the file of
// the export before stays as it was and nothing is left beside it.
TEST_F(ExchangeTest, ALongExportTellsHowFarItIsAndStopsWhenAsked) {
    // Makes its rows without booking any voucher. With 4500 of them the progress is told at 2000
    // and 4000, and the last 500 end the export without another call.
    const SqlQuery many{"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 4500) SELECT i AS ID, 'Zeile' AS REM FROM n",
                        {}};
    const QString file = path("export.out");
    for (const ExportFormat format :
         {ExportFormat::Csv, ExportFormat::Xml, ExportFormat::Html, ExportFormat::Xlsx}) {
        SCOPED_TRACE(int(format));
        ExportOptions o;
        o.format = format;
        QList<int> told;
        o.progress = [&told](int rows) {
            told << rows;
            return true;
        };
        EXPECT_EQ(ExportVouchers(*db, many, file, o), 4500);
        EXPECT_EQ(told, QList<int>({2000, 4000}));
        const QByteArray before = readBytes(file);
        // Hidden files are listed too, so a half-written file with a leading dot would be noticed.
        const QStringList files = QDir(path("")).entryList(QDir::Files | QDir::Hidden);
        // Stops at the first call, when 2000 rows have already been read.
        o.progress = [](int) { return false; };
        EXPECT_THROW(ExportVouchers(*db, many, file, o), ExportCancelled);
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(QDir(path("")).entryList(QDir::Files | QDir::Hidden), files);
    }
}

TEST(PrintPageTest, TheKeptRowsComeBackAsTheyWentIn) {
    // Group rows carry only a text. The others probe what a packed form could lose: letters beyond
    // ASCII, empty texts, a remark longer than 255 characters and an amount whose cents need the
    // full precision of a double.
    const QList<PrintListRow> in{
        {false, {}, 0, "Fr 05.03.2021", "Miete", -750, "100", "Straße 3/4 – Öl €"},
        {true, "Gruppe <A>"},
        {false, {}, 1, "Fr 05.03.2021", "Gehalt", 12.25, "100", ""},
        {false, {}, 1, "Sa 06.03.2021", "Miete", 1e9 + 0.01, "", QString(300, u'x')},
        {true, ""}};
    PrintRows rows;
    for (const PrintListRow& r : in)
        rows.append(r);
    const auto same = [](const PrintListRow& a, const PrintListRow& b) {
        return a.groupRow == b.groupRow && a.groupText == b.groupText && a.income == b.income &&
               a.date == b.date && a.kind == b.kind && a.amount == b.amount &&
               a.account == b.account && a.remark == b.remark;
    };
    // Must hold before the loop, which takes its expected rows from the input by a running index.
    ASSERT_EQ(rows.size(), in.size());
    int i = 0;
    for (const PrintListRow& r : rows)
        EXPECT_TRUE(same(r, in[i++])) << i;
    const PrintRows part = rows.mid(2, 2);
    ASSERT_EQ(part.size(), 2);
    EXPECT_TRUE(same(part.at(0), in[2]));
    EXPECT_TRUE(same(part.at(1), in[3]));
    // Only the row at index 4 is left of the five, so a count beyond the end is cut and not an
    // error.
    EXPECT_EQ(rows.mid(4, 10).size(), 1);
}

TEST(PrintPageTest, ThePlaceholdersAreFilled) {
    // The sum comes in as a finished text and is printed as given; here it fits the rows, -750 +
    // 12.25 = -737.75.
    const QString list = VoucherListPrintHtml(
        {"E/A", "Datum", "Belegart", "Betrag (EUR)", "Konto", "Bemerkung"},
        {false, false, false, true, false, false}, "EUR", "-737,75 €",
        {{false, {}, 0, "Fr 05.03.2021", "Miete", -750, "100", "<b>3/4</b> & Strom"},
         {true, "Gruppe <A>"},
         {false, {}, 1, "Sa 06.03.2021", "Gehalt", 12.25, "100", ""}});
    const auto page = MakePrintPage({"Top 100 <neu>", list, "Müller & Co",
                                     QDateTime(QDate(2021, 3, 15), QTime(14, 5, 9)), "/opt/wbq"});
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->startsWith("<HTML>\r\n<HEAD>\r\n<BASE url=\"res:///opt/wbq\">\r\n"));
    // The title takes the time of the output down to the second, the visible heading only to the
    // minute.
    EXPECT_TRUE(page->contains("<TITLE>WBQ_20210315140509</TITLE>"));
    EXPECT_TRUE(page->contains("<u>Müller &amp; Co - Top 100 &lt;neu&gt;</u></span><b>&nbsp;&nbsp;"
                               "&nbsp;&nbsp;Ausgabe vom 15.03.2021 14:05</b>"));
    EXPECT_TRUE(page->contains("<FOOTER>") && page->contains("<STYLEEX>"));
    // The marker has given way to the table, while the other two stay in the page.
    EXPECT_FALSE(page->contains("<LIST>"));
    EXPECT_TRUE(page->contains("<thead>\n<tr>\n<th align='left'"));
    EXPECT_TRUE(page->contains("Summe [EUR]:</th><th align='right'>-737,75 €</th>"));
    EXPECT_TRUE(page->contains("<b>-750.00</b>"));
    EXPECT_TRUE(page->contains("&lt;b&gt;3/4&lt;/b&gt; &amp; Strom"));
    EXPECT_TRUE(page->contains("<tr>\n<td colspan=6><b>Gruppe &lt;A&gt;</b></td>"));
    EXPECT_TRUE(page->contains("<tr bgcolor='#ece9d8'>\n<td><font color='#009900'>&#x2192;"));
    EXPECT_EQ(SheetName("a:b/c?d*e[f]g\\h-ein sehr langer Name über 31 Zeichen"),
              QStringLiteral("a_b_c_d_e_f_g_h-ein sehr langer"));
}
