/*
 * Checks the way of a document through the program: inspection of raw bytes, storage with links to
 * vouchers, search, import, compaction, backup and the package handed out. The plain tests need no
 * data file; the fixture tests start from a fresh household with four vouchers and work on a real
 * data file. Bytes first pass InspectDocument, by way of intakeOf, and the resulting intake goes
 * to AttachDocument, which returns the id that later calls use. Expected values are mostly exact
 * row counts, ids and bytes, so a change to the vouchers booked in SetUp shifts results in several
 * tests.
 */
#include "DocumentFixtures.h"
#include "DocumentIntake.h"
#include "TestEnvironment.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "documents/DocumentPackage.h"
#include "documents/Documents.h"
#include "exchange/DataFileImport.h"
#include "exchange/ZipWriter.h"
#include "frame/Compaction.h"
#include "masterdata/Accounts.h"
#include "masterdata/Kinds.h"
#include "navigation/VoucherQuery.h"
#include "vouchers/Booking.h"
#include "vouchers/VoucherList.h"

#include <QCryptographicHash>
#include <stdexcept>

using namespace wbq;
using namespace wbq::test;

namespace {

// Turns bytes that must be acceptable into an intake. On a refusal the message is recorded first,
// because the std::get below then throws std::bad_variant_access, which alone would not say why
// the document was refused.
DocumentIntake intakeOf(const QString& name, const QByteArray& bytes) {
    const auto read = InspectDocument(name, bytes);
    if (const auto* refusal = std::get_if<Refusal>(&read))
        ADD_FAILURE() << refusal->message.toStdString();
    return std::get<DocumentIntake>(read);
}

} // namespace

// What the program takes in: the type from the content, shown once, the
// text of a PDF read; everything else refused with what is accepted.
TEST(DocumentIntakeTest, AcceptsWhatCanBeShownAndRefusesTheRest) {
    // Reused below whole, cut to 40 bytes and with a ZIP header behind it, so those cases differ
    // from the accepted one only in that change.
    const QByteArray invoice =
        PdfWithPages({"Zahnarztpraxis Dr. Weiß", "Wurzelbehandlung 42,17 EUR"});
    struct Case {
        const char* what;
        QString name;
        QByteArray bytes;
        DocumentType type; // Unknown: refused
        const char* refusal = "";
    };
    const QByteArray png = ImageBytes("PNG");
    // The names deliberately disagree with the content in places: a JPEG called .png is still a
    // JPEG, a PNG without extension is accepted, and plain text called .pdf is refused. The
    // oversized case is nine header bytes plus MaxDocumentBytes blanks, hence nine bytes over the
    // limit.
    const Case cases[] = {
        {"a PDF", "Rechnung.pdf", invoice, DocumentType::Pdf},
        {"a JPEG named .png", "Foto.png", ImageBytes("JPEG"), DocumentType::Jpeg},
        {"a PNG", "Quittung", png, DocumentType::Png},
        {"a WebP", "Bon.webp", ImageBytes("WEBP"), DocumentType::Webp},
        {"a TIFF", "Scan.tif", ImageBytes("TIFF"), DocumentType::Tiff},
        // a PDF that wants to run a script and carries a file: shown, nothing run
        {"a PDF with JavaScript", "Skript.pdf",
         PdfWithPages({"Beitrag"},
                      "/OpenAction << /S /JavaScript /JS (app.alert\\(1\\)) >> /Names << "
                      "/EmbeddedFiles << /Names [(a.exe) << /Type /Filespec /F (a.exe) >>] >> >>"),
         DocumentType::Pdf},
        // a PDF with a ZIP behind it is a PDF
        {"a polyglot", "Beides.pdf", invoice + QByteArray("PK\x03\x04", 4) + png,
         DocumentType::Pdf},
        {"a text named .pdf", "Rechnung.pdf", "Rechnung vom 5.3.", DocumentType::Unknown,
         "kein Dokument"},
        {"an empty file", "leer.pdf", {}, DocumentType::Unknown, "leer"},
        {"above 25 MB", "groß.pdf", QByteArray("%PDF-1.4\n") + QByteArray(MaxDocumentBytes, ' '),
         DocumentType::Unknown, "größer als 25 MB"},
        {"a truncated PDF", "halb.pdf", invoice.left(40), DocumentType::Unknown, "nicht anzeigen"},
        {"a PDF of garbage", "Müll.pdf", QByteArray("%PDF-1.7\n") + QByteArray(5000, '\x9c'),
         DocumentType::Unknown, "nicht anzeigen"},
        {"a truncated PNG", "halb.png", png.left(png.size() / 2), DocumentType::Unknown,
         "nicht anzeigen"},
        {"a picture claiming 100000 × 100000", "Bombe.png", PngClaiming(100000, 100000),
         DocumentType::Unknown, "zu groß"},
    };
    for (const Case& c : cases) {
        // Names the case in any failure below, since the assertions are shared by the whole table.
        SCOPED_TRACE(c.what);
        const auto read = InspectDocument(c.name, c.bytes);
        if (c.type == DocumentType::Unknown) {
            const auto* refusal = std::get_if<Refusal>(&read);
            // ASSERT rather than EXPECT, because the pointer is dereferenced next. A failure here
            // ends the whole test, so the cases after it do not run.
            ASSERT_NE(refusal, nullptr);
            // Only a fragment of the message is compared, so the wording around it may change. The
            // table holds UTF-8 literals, which matters for the umlauts in "größer".
            EXPECT_TRUE(refusal->message.contains(QString::fromUtf8(c.refusal)))
                << refusal->message.toStdString();
            continue;
        }
        const auto* d = std::get_if<DocumentIntake>(&read);
        // The refusal is fetched only when the assertion fails, as the streamed part is not
        // evaluated otherwise; for an accepted document std::get<Refusal> would throw.
        ASSERT_NE(d, nullptr) << std::get<Refusal>(read).message.toStdString();
        EXPECT_EQ(d->type, c.type);
        // Nothing is cut or rewritten on the way in: the PDF with the ZIP behind it keeps that
        // tail, and the one with JavaScript keeps its script.
        EXPECT_EQ(d->bytes, c.bytes);
        EXPECT_FALSE(d->thumbnail.isEmpty());
    }
    // the text layer of every page
    const DocumentIntake d = intakeOf("Rechnung.pdf", invoice);
    EXPECT_TRUE(d.text.contains("Weiß")) << d.text.toStdString();
    EXPECT_TRUE(d.text.contains("Wurzelbehandlung 42,17 EUR")) << d.text.toStdString();
}

TEST(DocumentIntakeTest, AFileIsReadOnlyWhenItIsARegularFileOfAtMost25MB) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("Rechnung.pdf");
    ASSERT_TRUE(WriteFileBytes(pdf, PdfWithPages({"Rechnung"})));
    const auto read = ReadDocumentFile(pdf);
    ASSERT_TRUE(std::holds_alternative<DocumentIntake>(read));
    // The intake carries the bare file name, without the directory it was read from.
    EXPECT_EQ(std::get<DocumentIntake>(read).name, "Rechnung.pdf");
    const QString big = dir.filePath("groß.pdf");
    QFile f(big);
    // One byte over the limit, the smallest size that must be refused. resize sets the length
    // without the test building that much content in memory.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(MaxDocumentBytes + 1));
    f.close();
    // Too large, a directory, and a path where nothing exists: each must come back as a Refusal
    // value, not as an exception.
    for (const QString& path : {big, dir.path(), dir.filePath("fehlt.pdf")})
        EXPECT_TRUE(std::holds_alternative<Refusal>(ReadDocumentFile(path))) << path.toStdString();
}

// A household with one account, two expense kinds and four vouchers, created anew for each test,
// so tests may delete vouchers or close the database freely.
class ReceiptsTest : public TestEnvironment {
protected:
    // The file must exist before it is connected to, and the account and kinds must be saved
    // before book uses their ids. Voucher i is dated 1 + i March 2024 and has the remark "Einkauf
    // i"; index 0 belongs to the dentist, 1 to 3 to food. At 12,50 they stay below the 100,00
    // asked for in the test of missing receipts.
    void SetUp() override {
        file = path("haus.wbq");
        CreateDataFile(file, app->log(), clock);
        db = connect(file);
        giro = SaveAccount(*db, {-1, "4711", "37040044", {}}).id;
        dentist = SaveKind(*db, {-1, "Zahnarzt", 0, {}, 0}).id;
        food = SaveKind(*db, {-1, "Lebensmittel", 0, {}, 0}).id;
        for (int i = 0; i < 4; ++i)
            vouchers << book(i == 0 ? dentist : food, QDate(2024, 3, 1 + i), "12,50",
                             QStringLiteral("Einkauf %1").arg(i));
    }

    // Books an expense on the giro account and returns its id. The result is not checked for
    // success here, so callers should pass input that can be booked.
    qint64 book(qint64 kind, const QDate& day, const QString& amount, const QString& remark) {
        VoucherInput v;
        v.mode = VoucherMode::NewExpense;
        v.kindId = kind;
        v.accountId = giro;
        v.bookingDate = QDateTime(day, QTime(0, 0));
        v.amountText = amount;
        v.remark = remark;
        return BookVoucher(*db, clock, v, [] { return true; }).id;
    }

    // Runs the text through the same selection and row loading as a voucher list. The ids are
    // sorted, so expectations are written in ascending order and do not depend on the list's own
    // order; a voucher returned twice would still show up as a difference.
    QList<qint64> found(const QString& text) {
        SearchCriteria c;
        c.text = text;
        QList<qint64> ids;
        for (const VoucherRow& r : LoadVoucherRows(*db, SearchSelection(c).query, 0, false).rows)
            ids << r.id;
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    long count(const char* table) { return GetSqlCount(*db, "*", table, {}); }

    QString file;
    // Held by pointer so that a test can close the connection with reset() while file still names
    // the data file.
    std::unique_ptr<Database> db;
    qint64 giro = -1, dentist = -1, food = -1;
    // In the order of booking; the tests pick vouchers by index.
    QList<qint64> vouchers;
};

// One table of steps on one household: each document is stored once by its
// content, linked to any number of vouchers, and goes with its last link.
TEST_F(ReceiptsTest, DocumentsAreStoredOnceLinkedAndRemovedWithTheirLastVoucher) {
    const QByteArray contract = PdfWithPages({"Mietvertrag"});
    const QByteArray photo = ImageBytes("JPEG", 64, 48, 7);
    const qint64 a = vouchers.at(0), b = vouchers.at(1), c = vouchers.at(2);
    // Filled by the steps, which capture them by reference. Later steps use the ids stored by
    // earlier ones, so the steps cannot be reordered or run singly.
    qint64 contractId = 0, photoId = 0;
    struct Step {
        const char* what;
        std::function<void()> action;
        long documents; // rows of DOCUMENT and of DOCUMENTDATA
        long links;
    };
    const Step steps[] = {
        {"a contract for two vouchers",
         [&] {
             contractId = AttachDocument(*db, {a, b}, intakeOf("Vertrag.pdf", contract));
         },
         1, 2},
        {"the same content under another name: linked, not stored again",
         [&] { EXPECT_EQ(AttachDocument(*db, {c}, intakeOf("Kopie.pdf", contract)), contractId); },
         1, 3},
        {"a photo of one voucher",
         [&] { photoId = AttachDocument(*db, {a}, intakeOf("Bon.jpg", photo)); }, 2, 4},
        {"the same link twice is one", [&] { LinkDocument(*db, a, photoId); }, 2, 4},
        {"removing one link keeps the document of the others",
         [&] { EXPECT_TRUE(DetachDocument(*db, c, contractId)); }, 2, 3},
        {"a link that is not there", [&] { EXPECT_FALSE(DetachDocument(*db, c, contractId)); }, 2,
         3},
        {"deleting a voucher takes the photo only it had", [&] { DeleteVouchers(*db, {a}); }, 1, 1},
        {"and the contract with its last voucher", [&] { DeleteVouchers(*db, {b}); }, 0, 0},
    };
    // The counts follow the links: the contract on a and b gives 2, c makes 3, the photo on a
    // makes 4, and detaching c leaves 3. Deleting a then removes two links at once, contract and
    // photo, leaving one link and one document.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.action();
        EXPECT_EQ(count("DOCUMENT"), s.documents);
        EXPECT_EQ(count("DOCUMENTDATA"), s.documents);
        EXPECT_EQ(count("VOUCHERDOC"), s.links);
        // Two documents exist only while both ids are set; in the first two steps photoId is still
        // 0.
        if (s.documents == 2) {
            // the bytes exactly as added, the first name kept
            EXPECT_EQ(DocumentBytes(*db, contractId), contract);
            EXPECT_EQ(DocumentBytes(*db, photoId), photo);
            const auto info = FindDocument(*db, contractId);
            ASSERT_TRUE(info);
            // The second attach came as "Kopie.pdf" and must not rename the stored document.
            EXPECT_EQ(info->name, "Vertrag.pdf");
            EXPECT_EQ(info->type, "pdf");
            EXPECT_EQ(info->size, contract.size());
            EXPECT_EQ(info->sha256, QCryptographicHash::hash(contract, QCryptographicHash::Sha256));
        }
    }
    // an unknown voucher and unchecked content change nothing
    EXPECT_THROW(AttachDocument(*db, {999}, intakeOf("Vertrag.pdf", contract)),
                 std::invalid_argument);
    // This intake is put together by hand, without InspectDocument, and calls plain text a PDF.
    // Voucher c still exists at this point, so the exception is due to the content and not to the
    // voucher.
    EXPECT_THROW(AttachDocument(*db, {c}, {"x.pdf", "kein PDF", DocumentType::Pdf}),
                 std::invalid_argument);
    EXPECT_EQ(count("DOCUMENT"), 0);
    EXPECT_EQ(VouchersWithDocuments(*db), QSet<qint64>{});
}

// The search finds a voucher by a word printed on its invoice or the
// invoice's name, as it finds remarks: in any case, short needles too.
TEST_F(ReceiptsTest, TheSearchFindsVouchersByTheTextOfTheirDocuments) {
    // The shop's voucher is the one with the remark "Einkauf 3", so it is found once by its remark
    // and once by the name of its picture.
    const qint64 tooth = vouchers.at(0), shop = vouchers.at(3);
    AttachDocument(*db, {tooth},
                   intakeOf("Rechnung Praxis.pdf",
                            PdfWithPages({"Praxis Dr. Weiß", "Wurzelbehandlung Zahn 36"})));
    AttachDocument(*db, {shop}, intakeOf("Kassenbon Markt.png", ImageBytes("PNG")));
    const struct {
        const char* needle;
        QList<qint64> ids;
    } cases[] = {
        {"wurzelbehandlung", {tooth}}, {"WEISS", {}},    {"weiß", {tooth}},
        {"kassenbon", {shop}},         {"36", {tooth}},  {"Praxis", {tooth}},
        {"Einkauf 3", {shop}},         {"nirgends", {}},
    };
    // "WEISS" finds nothing although "weiß" does: case is ignored, but ß is not equated with ss.
    // "Praxis" stands in both the name and the text of the invoice and must still give its voucher
    // only once.
    for (const auto& c : cases)
        EXPECT_EQ(found(QString::fromUtf8(c.needle)), c.ids) << c.needle;
}

// The import from another household's file brings the documents of the
// vouchers it imports; one the open file has already is linked once more.
TEST_F(ReceiptsTest, TheImportOfAnotherFileBringsTheDocumentsOfItsVouchers) {
    const QByteArray invoice = PdfWithPages({"Rechnung Zahnarzt"});
    const QByteArray photo = ImageBytes("PNG", 32, 32, 9);
    // Puts the photo into the open file before the import, so that the import meets content that
    // is already stored.
    AttachDocument(*db, {vouchers.at(1)}, intakeOf("Bon.png", photo));
    const QString other = path("andere.wbq");
    CreateDataFile(other, app->log(), clock);
    {
        // The block closes this connection before the file is opened again as an import source.
        auto src = connect(other);
        const qint64 account = SaveAccount(*src, {-1, "999", "37040044", {}}).id;
        const qint64 kind = SaveKind(*src, {-1, "Arzt", 0, {}, 0}).id;
        VoucherInput v;
        v.mode = VoucherMode::NewExpense;
        v.kindId = kind;
        v.accountId = account;
        v.bookingDate = QDateTime(QDate(2024, 2, 1), QTime(0, 0));
        v.amountText = "80,00";
        const qint64 id = BookVoucher(*src, clock, v, [] { return true; }).id;
        AttachDocument(*src, {id}, intakeOf("Rechnung.pdf", invoice));
        AttachDocument(*src, {id}, intakeOf("Bon.png", photo));
        // a row the other file holds that is no document
        src->ExecSql("INSERT INTO DOCUMENT (ID, SHA256, NAME, TYPE, SIZE) VALUES "
                     "(50, randomblob(32), 'x.pdf', 'pdf', 3)");
        // Three bytes, as the row's SIZE says, under a TYPE of pdf. The row is written by SQL
        // because AttachDocument throws on such content.
        src->ExecSql("INSERT INTO DOCUMENTDATA VALUES (50, CAST('MZ?' AS BLOB))");
        // Linked to the voucher being imported, so the importer comes across it.
        src->ExecSql("INSERT INTO VOUCHERDOC VALUES (?, 50)", {id});
    }
    auto source = ImportSource::open(other, app->log(), clock, schema::CurrentVersion, {});
    auto rows = source->read(QDate(2024, 1, 1), QDate(2024, 12, 31), 0).rows;
    ASSERT_EQ(rows.size(), 1);
    rows[0].marked = true;
    // The source is passed as a plain pointer and stays owned by this test, so it has to outlive
    // the call.
    const auto result = DataFileImporter(*db, clock).import(rows, false, source.get());
    EXPECT_EQ(result.imported, 1);
    // Invoice and photo count as brought along, even though the photo only gains a link; the row
    // with id 50 is the one left out.
    EXPECT_EQ(result.documents, 2);
    EXPECT_EQ(result.documentsLeftOut, 1);
    EXPECT_TRUE(DataFileImporter::DocumentsMessage(result).contains("nicht übernommen"));
    EXPECT_EQ(count("DOCUMENT"), 2); // the photo once
    // The imported voucher is the newest one, so it has the highest id.
    const qint64 imported = db->ExecSql("SELECT MAX(ID) FROM VOUCHER").value(0).toLongLong();
    const QList<DocumentInfo> docs = ListDocuments(*db, imported);
    ASSERT_EQ(docs.size(), 2);
    // The photo comes first and now names both its vouchers, the one booked here and the imported
    // one; the invoice follows.
    EXPECT_EQ(docs.at(0).vouchers, (QList<qint64>{vouchers.at(1), imported}));
    EXPECT_EQ(DocumentBytes(*db, docs.at(1).id), invoice);
}

// The compaction and a backup copy carry every document as it was added;
// the anonymised copy carries none (tested with the other columns).
TEST_F(ReceiptsTest, TheCompactionAndABackupCopyCarryTheDocuments) {
    const QByteArray invoice = PdfWithPages({"Rechnung Dachdecker"});
    const qint64 id = AttachDocument(*db, {vouchers.at(2)}, intakeOf("Dach.pdf", invoice));
    // Closes the fixture's connection before the file is compacted. db is null from here on, so
    // the checks below open their own connections.
    db.reset();
    CompactDataFile(file, app->log(), clock);
    const QString copy = MakeBackupCopy(file, path(""), app->log(), clock, [] { return false; });
    for (const QString& f : {file, copy}) {
        auto c = connect(f);
        // The id from before is used for both files: document ids, and the links to the voucher,
        // must survive compaction and copying unchanged.
        EXPECT_EQ(DocumentBytes(*c, id), invoice) << f.toStdString();
        EXPECT_EQ(ListDocuments(*c, vouchers.at(2)).size(), 1);
    }
}

// "ohne Beleg": this year's expenses from the amount on that have no
// document; income, transfers, smaller amounts and other years are none.
TEST_F(ReceiptsTest, WithoutDocumentListsThisYearsLargerExpensesLackingTheirReceipt) {
    const qint64 salary = SaveKind(*db, {-1, "Gehalt", 1, {}, 0}).id;
    const qint64 big = book(food, QDate(2024, 5, 2), "150,00", "Möbel");
    // Exactly the limit, which counts as included; the 99,99 below is one cent short of it.
    const qint64 exact = book(dentist, QDate(2024, 4, 2), "100,00", "Krone");
    const qint64 kept = book(dentist, QDate(2024, 4, 3), "300,00", "Brücke");
    book(food, QDate(2024, 4, 4), "99,99", "knapp darunter");
    book(food, QDate(2023, 12, 30), "500,00", "letztes Jahr");
    VoucherInput income;
    income.mode = VoucherMode::NewIncome;
    income.kindId = salary;
    income.accountId = giro;
    income.bookingDate = QDateTime(QDate(2024, 4, 30), QTime(0, 0));
    income.amountText = "2000";
    // Asserted, because an income that was never booked would be missing from the list for the
    // wrong reason. The same goes for the transfer below; both amounts exceed the limit, so only
    // their nature keeps them out.
    ASSERT_TRUE(BookVoucher(*db, clock, income, [] { return true; }).booked());
    const qint64 savings = SaveAccount(*db, {-1, "4712", "37040044", {}}).id;
    ASSERT_TRUE(
        BookTransfer(*db, clock,
                     {giro, savings, QDateTime(QDate(2024, 4, 5), QTime()), "400", "Sparen"})
            .saved());
    AttachDocument(*db, {kept}, intakeOf("Brücke.pdf", PdfWithPages({"Brücke"})));
    NaviNode node;
    node.type = NaviNodeType::WithoutDocument;
    // 100,00 in cents.
    node.cents = 10000;
    // The year comes from the test clock, which has to stand in 2024 for the caption and the
    // vouchers above to fit.
    const VoucherSelection s = NaviSelection(node, NaviMode::ByDate, clock.now().date());
    EXPECT_EQ(s.caption, QStringLiteral("ohne Beleg: Ausgaben 2024 ab 100,00"));
    QList<qint64> ids;
    for (const VoucherRow& r : LoadVoucherRows(*db, s.query, 0, false).rows)
        ids << r.id;
    // Compared without sorting, so the order counts too: 2 May before 2 April.
    EXPECT_EQ(ids, (QList<qint64>{big, exact}));
}

// The package's index holds the household's texts, never a formula a
// spreadsheet would run.
TEST_F(ReceiptsTest, ThePackagesIndexKeepsTextsAsTexts) {
    // The remark starts with an equals sign and contains quotes and a semicolon, so it tests both
    // the protection against formulas and the quoting of the CSV.
    const qint64 v = book(food, QDate(2024, 3, 9), "5,00", "=HYPERLINK(\"http://x\"; \"Bon\")");
    AttachDocument(*db, {v}, intakeOf("Bon.png", ImageBytes("PNG", 8, 8, 11)));
    const QList<ZipMember> members =
        PackageMembers(*db, VouchersByIdQuery({v}), "Familie", "Belege");
    // Asserted before at(1) is used.
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(members.at(1).name, "Belege/Belege.csv");
    // An apostrophe in front of the equals sign makes the cell text. The field is enclosed in
    // quotes and those inside it are doubled, so "Bon" appears as ""Bon"".
    EXPECT_TRUE(members.at(1).data.contains("\"'=HYPERLINK(\"\"http://x\"\"; \"\"Bon\"\")\""))
        << members.at(1).data.toStdString();
}

// The date leads in the form year-month-day, so sorting by name also sorts by day.
TEST(DocumentNamesTest, APackageNamesEachDocumentForSorting) {
    const struct {
        QDate day;
        // The sign is dropped and two decimals are written with a comma and no thousands
        // separator: -42.17 gives 42,17, 1234.5 gives 1234,50 and 3 gives 3,00.
        double amount;
        const char* kind;
        // An empty remark leaves out its underscore as well. Slash, colon, quotes, tab and line
        // break give way to a single blank even where several meet, and the dots at the end
        // disappear while those inside, as in "Rg.", stay.
        const char* remark;
        DocumentType type;
        const char* name;
    } cases[] = {
        {{2025, 3, 5},
         -42.17,
         "Lebensmittel",
         "Markt am Eck",
         DocumentType::Pdf,
         "2025-03-05_42,17_Lebensmittel_Markt am Eck.pdf"},
        {{2025, 12, 1}, 1234.5, "Gehalt", "", DocumentType::Jpeg, "2025-12-01_1234,50_Gehalt.jpg"},
        {{2024, 1, 2},
         3,
         "Arzt/Zahnarzt",
         "Rg. 12:3 \"Dr.\"\tneu\n..",
         DocumentType::Png,
         "2024-01-02_3,00_Arzt Zahnarzt_Rg. 12 3 Dr. neu.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackageFileName(c.day, c.amount, c.kind, c.remark, c.type), c.name);
}
