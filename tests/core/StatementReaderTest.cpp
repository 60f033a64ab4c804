/*
 * Feeds hand-made statements to ReadBankStatement and compares what comes back, for MT940 and
 * MT942 text, CAMT XML and ZIP archives of CAMT files. The builders nest: tx goes into entry,
 * entry into statement, statement into camt, and zipOf packs the finished documents. Function
 * entries flattens the parsed result into one string per booking, so a whole file is compared in
 * one go. Files that must be read are checked for an empty error first and then for their
 * bookings, and in places StatementAddsUp compares them with the balances. Files that must be
 * refused have to come back with an error text.
 */
#include "exchange/BankStatement.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace wbq;

namespace {

// One line per entry: date, cents, state, payee | purpose | reference, note.
QStringList entries(const StatementFile& f) {
    // The bookings of all statements run on in one list, so an expected list does not show where
    // one statement ends.
    QStringList out;
    for (const BankStatement& s : f.statements)
        for (const StatementEntry& e : s.entries) {
            const char* state = e.state == EntryState::Booked    ? "neu"
                                : e.state == EntryState::Pending ? "vorgemerkt"
                                                                 : "unlesbar";
            // A missing date or amount becomes "-", so an unreadable booking still gives a line.
            // The last five values go through a single arg call, which replaces them in one pass:
            // a percent sign in a payee or purpose is not taken for a placeholder. An empty payee
            // and purpose leave the two bars side by side, as in "2025-01-15 1000 neu ||".
            out << QStringLiteral("%1 %2 %3 %4|%5|%6%7")
                       .arg(e.date ? e.date->toString(Qt::ISODate) : QStringLiteral("-"))
                       .arg(e.cents ? QString::number(*e.cents) : QStringLiteral("-"))
                       .arg(QLatin1String(state), e.payee, e.purpose, e.reference,
                            e.note.isEmpty() ? QString() : QStringLiteral(" (") + e.note + ')');
        }
    return out;
}

// A page of a German MT940 statement, cut into lines as the banks do.
const QByteArray mt940 =
    ":20:STARTUMSE\r\n"
    ":25:12030000/1234567890EUR\r\n"
    ":28C:00001/001\r\n"
    ":60F:C241230EUR1000,00\r\n"
    // December value date, January entry date: booked in the next year
    ":61:2412310102DR80,N005NONREF//BANKREF1\r\n"
    // ?20 fills its 27 characters (cut inside a word): ?21 goes on directly
    ":86:105?00LASTSCHRIFT?20EREF+4711 SVWZ+Stromabschla?21g Januar?32Stadt\r\n"
    "werke Nord ?\r\n"
    "33GmbH\r\n"
    // a reversal of a debit is a credit, a reversal of a credit a debit
    ":61:2501020102RDR12,50N068NONREF\r\n"
    ":86:899?00STORNO?20Rueckbuchung\r\n"
    // the owner's reference repeats with every standing order: none of the bank's
    ":61:2501030103RC2,25NMSCKUNDENREF\r\n"
    ":86:Ohne Unterfelder\r\n"
    ":62F:C250103EUR930,25\r\n"
    "-\r\n"
    // a second page without "-" before the next ":20:", no final line end
    ":20:STARTUMSE\n"
    ":25:DE02120300000000202051\n"
    ":60M:C250103EUR930,25\n"
    // 30 February without entry date: the month's last day, marked
    ":61:230230C5,00NTRFNONREF\n"
    ":86:166?00GUTSCHRIFT?32M\xfcller\n"
    ":62M:C250103EUR935,25";

TEST(StatementReaderTest, Mt940PagesFieldsAndDates) {
    const StatementFile f = ReadBankStatement(mt940, QStringLiteral("EUR"));
    // ASSERT ends the test here, because the lines below index into the statements.
    ASSERT_TRUE(f.error.isEmpty()) << f.error.toStdString();
    EXPECT_EQ(f.format, QStringLiteral("MT940"));
    ASSERT_EQ(f.statements.size(), 2);
    // The first page's :25: holds bank code and account number with a slash between them, the
    // second page's an IBAN, which goes into its own field.
    EXPECT_EQ(f.statements[0].bankCode, QStringLiteral("12030000"));
    EXPECT_EQ(f.statements[0].accountNumber, QStringLiteral("1234567890"));
    EXPECT_EQ(f.statements[1].iban, QStringLiteral("DE02120300000000202051"));
    // In "DR80," the R after the D is the funds code, so this is a plain debit of -8000 cents,
    // while "RDR12,50" starts with RD, a reversed debit, and gives +1250. The payee is ?32 and ?33
    // joined, although line breaks cut the name and even the mark "?33" in two. NONREF is a filler
    // and gives no reference; what follows "//" does. The byte fc in the second page is not valid
    // UTF-8 and still has to come out as "ü".
    EXPECT_EQ(
        entries(f),
        (QStringList{"2025-01-02 -8000 neu Stadtwerke Nord GmbH|EREF+4711 SVWZ+Stromabschlag "
                     "Januar|BANKREF1",
                     "2025-01-02 1250 neu |Rueckbuchung|", "2025-01-03 -225 neu |Ohne Unterfelder|",
                     "2023-02-28 500 neu Müller||"
                     " (Datum 30.02.2023 gibt es nicht: 28.02.2023 angenommen)"}));
    // The booking text comes from ?00 and is kept apart from the purpose.
    EXPECT_EQ(f.statements[0].entries[0].bookingText, QStringLiteral("LASTSCHRIFT"));
    // 1000,00 - 80,00 + 12,50 - 2,25 = 930,25; the second page adds up too
    EXPECT_EQ(StatementAddsUp(f.statements[0]), true);
    // 930,25 + 5,00 = 935,25, here between the intermediate balances :60M: and :62M:.
    EXPECT_EQ(StatementAddsUp(f.statements[1]), true);
}

TEST(StatementReaderTest, Mt942LinesArePendingAndForeignMoneyIsUnreadable) {
    // This report has :34F: and :13D: but no balances. Its line also has no entry date, so the
    // value date 250109 is the date expected.
    const StatementFile interim =
        ReadBankStatement(":20:INTERIM\n:25:12030000/1\n:34F:EURD0,\n:13D:2501091200+0100\n"
                          ":61:250109C9792,00NTRFNONREF\n:86:166?00GUTSCHRIFT\n-\n",
                          QStringLiteral("EUR"));
    EXPECT_EQ(entries(interim), QStringList({"2025-01-09 979200 vorgemerkt ||"}));
    EXPECT_EQ(interim.statements[0].entries[0].bookingText, QStringLiteral("GUTSCHRIFT"));
    // Without balances there is nothing to add up: the answer is nullopt, neither true nor false.
    EXPECT_EQ(StatementAddsUp(interim.statements[0]), std::nullopt);

    // A :61: line names no currency, so USD can come only from the balances. The wanted currency
    // is EUR, hence "unlesbar", yet the date and the amount of -100 are kept for display.
    const StatementFile dollars =
        ReadBankStatement(":20:X\n:25:1/2\n:60F:C250101USD1,00\n:61:250102D1,00NTRFNONREF\n"
                          ":62F:C250102USD0,00\n-\n",
                          QStringLiteral("EUR"));
    EXPECT_EQ(entries(dollars), QStringList({"2025-01-02 -100 unlesbar || (Währung USD)"}));
}

// The version text, such as "053.001.02", only changes the namespace; the elements around the
// statements stay the same for 052, 053 and 054.
QByteArray camt(const char* version, const QByteArray& statements) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt." +
           QByteArray(version) + "\"><BkToCstmrStmt><GrpHdr><MsgId>1</MsgId></GrpHdr>" +
           statements + "</BkToCstmrStmt></Document>";
}

// PRCD is the opening balance, CLBD the closing one, both in credit. The default amounts fit the
// first case of the table below (100.00 + 10.50 = 110.50); a case with other bookings passes its
// own amounts if the sum matters. The IBAN is written in groups of four, so the reader has to take
// out the blanks.
QByteArray statement(const QByteArray& entries, const char* open = "100.00",
                     const char* close = "110.50") {
    return "<Stmt><Id>S1</Id><Acct><Id><IBAN>DE02 1203 0000 0000 2020 51</IBAN></Id>"
           "<Ccy>EUR</Ccy></Acct>"
           "<Bal><Tp><CdOrPrtry><Cd>PRCD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">" +
           QByteArray(open) +
           "</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2025-01-01</Dt></Dt></Bal>"
           "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">" +
           QByteArray(close) +
           "</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2025-01-31</Dt></Dt></Bal>" + entries +
           "</Stmt>";
}

// Status and date are passed as whole elements, because their form differs between versions: plain
// text or a Cd child, Dt or DtTm. An empty date leaves BookgDt without content, which makes the
// date invalid. The amount comes unsigned; the direction, CRDT or DBIT, gives the sign.
QByteArray entry(const char* amount, const char* direction, const QByteArray& status,
                 const QByteArray& inner = {}, const char* date = "<Dt>2025-01-15</Dt>") {
    return "<Ntry><Amt Ccy=\"EUR\">" + QByteArray(amount) + "</Amt><CdtDbtInd>" +
           QByteArray(direction) + "</CdtDbtInd>" + status + "<BookgDt>" + QByteArray(date) +
           "</BookgDt>" + inner + "</Ntry>";
}

// Whatever stands in "more", such as references or the transaction's own amount, goes before the
// parties.
QByteArray tx(const QByteArray& parties, const QByteArray& more = {}) {
    return "<TxDtls>" + more + "<RltdPties>" + parties + "</RltdPties></TxDtls>";
}

TEST(StatementReaderTest, CamtEntriesAcrossVersions) {
    const QByteArray book = "<Sts>BOOK</Sts>";
    const QByteArray book9 = "<Sts><Cd>BOOK</Cd></Sts>";
    // The first case is used again after the loop for the check of the balances, so it has to stay
    // in first place. In it the payee of a credit is the debtor, not "Ich", and the double blank
    // in the name shrinks to one. Neither NOTPROVIDED nor E2E turns up as a reference: that place
    // is for the bank's own, here R1. Without Ustrd the second case takes its purpose from
    // AddtlNtryInf and its reference from NtryRef.
    const struct {
        const char* what;
        QByteArray xml;
        QStringList expected;
    } cases[] = {
        {"debit to a creditor, credit from a debtor, Ustrd joined, the bank's reference",
         camt("053.001.02",
              statement(entry("10.00", "CRDT", book,
                              "<AcctSvcrRef>R1</AcctSvcrRef><NtryDtls>" +
                                  tx("<Dbtr><Nm>Anna  Muster</Nm></Dbtr><Cdtr><Nm>Ich</Nm></Cdtr>",
                                     "<Refs><EndToEndId>NOTPROVIDED</EndToEndId></Refs>") +
                                  "</NtryDtls>") +
                        entry("0.50", "CRDT", book,
                              "<NtryDtls><TxDtls><Refs><EndToEndId>E2E</EndToEndId></Refs>"
                              "<RltdPties><Dbtr><Nm>Bank</Nm></Dbtr></RltdPties><RmtInf>"
                              "<Ustrd>Zinsen</Ustrd><Ustrd>Januar</Ustrd></RmtInf></TxDtls>"
                              "</NtryDtls>"))),
         {"2025-01-15 1000 neu Anna Muster||R1", "2025-01-15 50 neu Bank|Zinsen Januar|"}},
        {"version 08: status code, date and time, party inside Pty, three decimals",
         camt("053.001.08",
              statement(entry("10.500", "DBIT", book9,
                              "<NtryRef>N7</NtryRef><AddtlNtryInf>Kartenzahlung</AddtlNtryInf>"
                              "<NtryDtls>" +
                                  tx("<Cdtr><Pty><Nm>Markt</Nm></Pty></Cdtr>") + "</NtryDtls>",
                              "<DtTm>2025-01-16T23:30:00+01:00</DtTm>"),
                        "110.50", "100.00")),
         {"2025-01-16 -1050 neu Markt|Kartenzahlung|N7"}},
        {"a batch whose amounts add up: one voucher each; a reversal keeps the booking's own "
         "direction (CdtDbtInd), its party is the original payment's",
         camt("054.001.02",
              statement(entry("30.00", "DBIT", book,
                              "<AcctSvcrRef>B</AcctSvcrRef><RvslInd>true</RvslInd><NtryDtls>" +
                                  tx("<Dbtr><Nm>Eins</Nm></Dbtr>", "<Amt Ccy=\"EUR\">10.00</Amt>") +
                                  tx("<Dbtr><Nm>Zwei</Nm></Dbtr>",
                                     "<AmtDtls><TxAmt><Amt Ccy=\"EUR\">20.00</Amt></TxAmt>"
                                     "</AmtDtls>") +
                                  "</NtryDtls>"))),
         {"2025-01-15 -1000 neu Eins||B#1", "2025-01-15 -2000 neu Zwei||B#2"}},
        {"a batch that does not add up stays one voucher",
         camt("053.001.02",
              statement(entry("30.00", "DBIT", book,
                              "<NtryDtls>" +
                                  tx("<Cdtr><Nm>Eins</Nm></Cdtr>", "<Amt Ccy=\"EUR\">10.00</Amt>") +
                                  tx("<Cdtr><Nm>Zwei</Nm></Cdtr>") + "</NtryDtls>"))),
         {"2025-01-15 -3000 neu ||"}},
        {"pending shown, INFO left, a fraction of a cent and another currency unreadable",
         camt("052.001.02",
              statement(entry("1.00", "DBIT", "<Sts>PDNG</Sts>") +
                        entry("2.00", "DBIT", "<Sts>INFO</Sts>") + entry("1.005", "DBIT", book) +
                        QByteArray(entry("4.00", "DBIT", book)).replace("\"EUR\"", "\"USD\"") +
                        entry("5.00", "DBIT", book, {}, ""))),
         {"2025-01-15 -100 vorgemerkt ||", "2025-01-15 - unlesbar || (ungültiger Betrag 1.005)",
          "2025-01-15 - unlesbar || (Währung USD)", "- -500 unlesbar || (ungültiges Datum)"}},
    };
    // The batch of 30.00 is split because 10.00 + 20.00 gives the whole, and the parts share the
    // reference B with "#1" and "#2" added. In the next case the second part has no amount, so
    // 10.00 does not reach 30.00: one booking of -3000 is left, without a payee, as there are two.
    // Of the five entries in the last case the one with INFO gives no line; the one without a date
    // keeps its amount of -500.
    for (const auto& c : cases) {
        const StatementFile f = ReadBankStatement(c.xml, QStringLiteral("EUR"));
        ASSERT_TRUE(f.error.isEmpty()) << c.what << ": " << f.error.toStdString();
        EXPECT_EQ(f.format, QStringLiteral("CAMT"));
        // 10.500 is a whole number of cents (1050) and is accepted, 1.005 is not and leaves the
        // amount empty.
        EXPECT_EQ(entries(f), c.expected) << c.what;
        EXPECT_EQ(f.statements[0].iban, QStringLiteral("DE02120300000000202051")) << c.what;
    }
    // 100,00 + 10,00 + 0,50 = 110,50; one cent off is found
    const StatementFile first = ReadBankStatement(cases[0].xml, QStringLiteral("EUR"));
    EXPECT_EQ(StatementAddsUp(first.statements[0]), true);
    // The angle brackets make sure that just the closing balance is replaced. The copy is needed
    // because replace changes its object and the table is const.
    const StatementFile off = ReadBankStatement(
        QByteArray(cases[0].xml).replace(">110.50<", ">110.51<"), QStringLiteral("EUR"));
    EXPECT_EQ(StatementAddsUp(off.statements[0]), false);
}

// A ZIP of the given members, made with libzip in a temporary folder.
QByteArray zipOf(const QList<QPair<QString, QByteArray>>& members) {
    // The folder is deleted when dir goes out of scope, so the archive has to be read into memory
    // before the return.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("a.zip")));
    int error = 0;
    zip_t* z = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, data] : members) {
        // The last argument 0 tells libzip not to free the buffer; it still belongs to the
        // caller's list.
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        // ZIP_FL_OVERWRITE replaces a member of the same name, so members need different names to
        // count separately.
        zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE);
    }
    zip_close(z); // reads the members' buffers, which live until here
    QFile f(QString::fromLocal8Bit(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(StatementReaderTest, AZipOfCamtFilesIsReadInMemoryWithinItsLimits) {
    const QByteArray one = camt(
        "053.001.02", statement(entry("10.00", "CRDT", "<Sts>BOOK</Sts>"), "100.00", "110.00"));
    const QByteArray two =
        camt("053.001.08",
             statement(entry("0.50", "CRDT", "<Sts><Cd>BOOK</Cd></Sts>"), "110.00", "110.50"));
    // The folder entry "ordner/" must cause neither an error nor a booking. The bookings come in
    // the order of the members, although the two files have different CAMT versions.
    const StatementFile both =
        ReadBankStatement(zipOf({{"tag1.xml", one}, {"ordner/", {}}, {"ordner/tag2.xml", two}}),
                          QStringLiteral("EUR"));
    ASSERT_TRUE(both.error.isEmpty()) << both.error.toStdString();
    EXPECT_EQ(entries(both), QStringList({"2025-01-15 1000 neu ||", "2025-01-15 50 neu ||"}));
    // a ZIP made on a Mac, and an empty member: skipped and named
    const StatementFile mac =
        ReadBankStatement(zipOf({{"tag1.xml", one},
                                 {"__MACOSX/._tag1.xml", QByteArray("\x00\x05\x16\x07", 4)},
                                 {"._tag2.xml", "x"},
                                 {"leer.xml", {}}}),
                          QStringLiteral("EUR"));
    ASSERT_TRUE(mac.error.isEmpty()) << mac.error.toStdString();
    EXPECT_EQ(mac.statements.size(), 1);
    // Skipped members do not make the file fail, but their names are reported in the order of the
    // archive.
    EXPECT_EQ(mac.skipped, QStringList({"__MACOSX/._tag1.xml", "._tag2.xml", "leer.xml"}));

    const struct {
        const char* what;
        QList<QPair<QString, QByteArray>> members;
        const char* message;
    } refused[] = {
        // 51 MB of blanks pack into a few kilobytes
        {"a member beyond 50 MB unpacked",
         {{"gross.xml", QByteArray(51 * 1024 * 1024, ' ')}},
         "größer als 50 MB"},
        {"two members beyond 50 MB together",
         {{"a.xml", QByteArray(26 * 1024 * 1024, ' ')},
          {"b.xml", QByteArray(26 * 1024 * 1024, ' ')}},
         "größer als 50 MB"},
        {"a member that is no statement",
         {{"tag1.xml", one}, {"info.pdf", "%PDF-1.4"}},
         "\"info.pdf\" in der ZIP-Datei"},
    };
    // The limit counts the sum: 26 MB + 26 MB = 52 MB is refused although each member alone would
    // fit. One foreign member such as info.pdf refuses the whole archive; even the good tag1.xml
    // then gives no statement.
    for (const auto& c : refused) {
        const StatementFile f = ReadBankStatement(zipOf(c.members), QStringLiteral("EUR"));
        EXPECT_TRUE(f.statements.isEmpty()) << c.what;
        EXPECT_TRUE(f.error.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << f.error.toStdString();
    }
    QList<QPair<QString, QByteArray>> many;
    // The "<=" makes one member more than MaxZipMembers, the smallest number that has to be
    // refused.
    for (int i = 0; i <= MaxZipMembers; ++i)
        many.append({QStringLiteral("%1.xml").arg(i), one});
    EXPECT_TRUE(ReadBankStatement(zipOf(many), QStringLiteral("EUR"))
                    .error.contains(QStringLiteral("mehr als 1000 Dateien")));
    QByteArray damaged = zipOf({{"tag1.xml", one}});
    // The directory of a ZIP ends the file, so cutting 10 bytes damages it while the start still
    // looks like a ZIP. The error must therefore speak of damage, not of an unknown format.
    damaged.truncate(damaged.size() - 10);
    EXPECT_TRUE(ReadBankStatement(damaged, QStringLiteral("EUR"))
                    .error.contains(QStringLiteral("beschädigt")));
}

TEST(StatementReaderTest, FilesThatAreNoStatementAreRefused) {
    const struct {
        const char* what;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"a document type with entities",
         "<?xml version=\"1.0\"?><!DOCTYPE Document [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]><Document><BkToCstmrStmt><Stmt><Id>&b;</Id></Stmt>"
         "</BkToCstmrStmt></Document>",
         "Dokumenttyp-Definition"},
        {"an external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<Document>&x;</Document>",
         "Dokumenttyp-Definition"},
        {"other XML", "<html><body/></html>", "kein CAMT-Kontoauszug"},
        {"broken XML", "<Document><BkToCstmrStmt><Stmt>", "kein lesbares XML"},
        {"a CSV statement", "Buchungstag;Betrag\n01.01.2025;-1,00\n", "kein Kontoauszug"},
        {"an empty file", "", "kein Kontoauszug"},
    };
    // A document type is refused for being there: the first case would unfold to a mere 80
    // characters (8 times 10), and it gets the same message as the external entity.
    for (const auto& c : cases) {
        const StatementFile f = ReadBankStatement(c.bytes, QStringLiteral("EUR"));
        EXPECT_TRUE(f.statements.isEmpty()) << c.what;
        EXPECT_TRUE(f.error.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << f.error.toStdString();
    }
}

} // namespace

// What banks write at the edges of the formats, each read as the bank meant it.
TEST(StatementReaderTest, EdgesOfTheFormatsAreReadAsTheBankMeantThem) {
    // Given to the reader for each case of the table, where the two-digit year 99 must become 1999
    // and 26 must become 2026.
    const QDate today(2026, 12, 14);
    // Hides the function camt above. The element around Stmt is called B here, so the reader must
    // not depend on its name; there are no balances and no account either.
    const auto camt = [](const QByteArray& entry, const QByteArray& ns = "camt.053.001.02") {
        return "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:" + ns +
               "\"><B><Stmt><Id>1</Id><Ntry><Amt Ccy=\"EUR\">1.00</Amt><CdtDbtInd>DBIT"
               "</CdtDbtInd>" +
               entry + "<BookgDt><Dt>2026-01-05</Dt></BookgDt></Ntry></Stmt></B></Document>";
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList expected;
        QString note = {}; // the statement's note
    };
    const Case cases[] = {
        {"a year of the 1990s; the bank's message after the balance is the statement's",
         ":20:X\n:25:1/2\n:60F:C991230EUR1,00\n:61:991231D1,00NMSCNONREF//B9\n"
         ":86:005?00KARTE?32KUNZ MEIER?3357072 SIEGEN\n:62F:C991231EUR0,00\n"
         ":86:Ihr Dispositionskredit betraegt 1000 EUR\n-\n",
         {"1999-12-31 -100 neu KUNZ MEIER 57072 SIEGEN||B9"},
         "Ihr Dispositionskredit betraegt 1000 EUR"},
        {"day 00 is no date; an MT940 without opening balance is no interim report",
         ":20:X\n:25:1/2\n:61:260100D1,00NMSCNONREF\n:61:260102D2,00NMSCNONREF\n"
         ":62F:C260102EUR0,00\n-\n",
         {"- -100 unlesbar || (ungültiges Datum)", "2026-01-02 -200 neu ||"}},
        {"an amount above the program's limit is unreadable",
         ":20:X\n:25:1/2\n:61:260102D100000000,00NMSCNONREF\n-\n",
         {"2026-01-02 - unlesbar || (Betrag 100000000,00 über der Grenze des Programms "
          "(100.000.000,00))"}},
        {"a status in lower case", camt("<Sts>book</Sts>"), {"2026-01-05 -100 neu ||"}},
        {"an entry of another namespace inside the statement is not read",
         "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\" xmlns:x=\"urn:x\">"
         "<B><Stmt><Id>1</Id><x:Ntry><x:Amt Ccy=\"EUR\">9.00</x:Amt></x:Ntry></Stmt></B>"
         "</Document>",
         {}},
    };
    // The first :86: follows a :61: and describes that booking; the second follows :62F: and
    // becomes the statement's note. The payee gets a blank between ?32 and ?33, giving "KUNZ MEIER
    // 57072 SIEGEN". Day 00 spoils just its own line, the next one is booked as usual. An amount
    // that equals the limit of 100.000.000,00 is already refused.
    for (const Case& c : cases) {
        const StatementFile f = ReadBankStatement(c.bytes, QStringLiteral("EUR"), today);
        ASSERT_TRUE(f.error.isEmpty()) << c.what << f.error.toStdString();
        EXPECT_EQ(entries(f), c.expected) << c.what;
        // value(0) gives an empty statement instead of reading past the end if there is none.
        EXPECT_EQ(f.statements.value(0).note, c.note) << c.what;
    }
    // UTF-16 with its byte order mark
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = QString::fromUtf8(camt("<Sts><Cd>BOOK</Cd></Sts>"));
    // Each unit has two bytes, hence the doubled size. utf16() gives them in the machine's own
    // order, which agrees with the mark FF FE on little-endian machines.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(entries(ReadBankStatement(utf16, QStringLiteral("EUR"))),
              QStringList{"2026-01-05 -100 neu ||"});
    // an element with very many attributes is refused at once
    QByteArray wide = "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><B ";
    // The names a0, a1 and so on all differ, because a repeated attribute would already be an XML
    // error of its own.
    for (int i = 0; i < 200000; ++i)
        wide += "a" + QByteArray::number(i) + "=\"1\" ";
    wide += "/></Document>";
    EXPECT_FALSE(ReadBankStatement(wide, QStringLiteral("EUR")).error.isEmpty());
}
