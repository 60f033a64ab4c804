// Receipts kept in the data file, measured as a household meets them:
//   wbq_documents_bench [--gigabytes G] [benchmark options]
// - opening the 100,000-voucher demo household with G GB of documents
//   (default 2) and without them;
// - the list of a year with its paper clips and without them;
// - the first page of a 20-page PDF shown in the viewer;
// - the memory a 25 MB photo takes while it is shown.
// Runs on any Qt platform; without a display: QT_QPA_PLATFORM=offscreen.
// The file with documents stays in the temp folder for the open-time script:
//   OPEN_TIME_FILE=/tmp/wbq-bench-documents-100000.wbq open-time.sh build/bin

#include "BenchSupport.h"
#include "DocumentIntake.h"
#include "app/GuiContext.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "documents/DocumentViewer.h"
#include "documents/Documents.h"
#include "navigation/VoucherQuery.h"
#include "vouchers/VoucherList.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

using namespace wbq;
using namespace wbq::bench;

SystemClock clock_;
std::unique_ptr<AppCore> app_;
int gigabytes_ = 2;

// The demo household of 100,000 vouchers with documents of 1 MB each to the
// given total, linked to the newest vouchers, made once and kept.
QString fileWithDocuments() {
    const QString plain = DemoFile(*app_, clock_, 100000);
    const QString file = QDir::temp().filePath(QStringLiteral("wbq-bench-documents-100000.wbq"));
    if (QFile::exists(file))
        return file;
    std::fprintf(stderr, "Erzeuge %s (%d GB Dokumente) ...\n", qPrintable(file), gigabytes_);
    QFile::copy(plain, file);
    auto db = Database::open(file, app_->log(), clock_);
    Transaction tx(*db);
    const int documents = gigabytes_ * 1024;
    // bytes the open never reads: what they hold does not matter here
    db->ExecSql(QStringLiteral(
                    "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<?) "
                    "INSERT INTO DOCUMENT (ID, SHA256, NAME, TYPE, SIZE) SELECT I, randomblob(32), "
                    "'Rechnung ' || I || '.pdf', 'pdf', 1048576 FROM N"),
                {documents});
    db->ExecSql(QStringLiteral("INSERT INTO DOCUMENTDATA (DOCUMENT_ID, DATA) SELECT ID, "
                               "CAST('%PDF-1.4' AS BLOB) || randomblob(1048568) FROM DOCUMENT"));
    db->ExecSql(QStringLiteral("INSERT INTO VOUCHERDOC (VOUCHER_ID, DOCUMENT_ID) SELECT V.ID, "
                               "D.ID FROM (SELECT ID, ROW_NUMBER() OVER (ORDER BY BUDAT DESC) AS R "
                               "FROM VOUCHER) V INNER JOIN DOCUMENT D ON D.ID=V.R"));
    tx.commit();
    return file;
}

void BM_OpenHousehold(benchmark::State& state) {
    const QString file = state.range(0) ? fileWithDocuments() : DemoFile(*app_, clock_, 100000);
    SilentPrompter prompter;
    DemoHooks hooks;
    for (auto _ : state) {
        CWBQDoc doc(*app_, prompter, hooks);
        if (!doc.OpenDataFile(file))
            state.SkipWithError("not opened");
        doc.OnCloseDocument(std::nullopt);
    }
    state.counters["file_MiB"] = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
}

// Last year's list (about 3,300 vouchers at 100,000) as the window
// fills it: its rows and, with the clips, the vouchers that have documents.
void BM_YearList(benchmark::State& state) {
    const QString file = fileWithDocuments();
    // last year: a whole one, whatever the day
    SearchCriteria year;
    year.from = QDate(clock_.now().date().year() - 1, 1, 1);
    year.to = QDate(clock_.now().date().year() - 1, 12, 31);
    const VoucherQuery query = SearchSelection(year).query;
    RunStep(state, *app_, clock_, file, [&](Database& db) {
        benchmark::DoNotOptimize(LoadVoucherRows(db, query, 0, false));
        if (state.range(0))
            benchmark::DoNotOptimize(VouchersWithDocuments(db));
    });
}

// A data file holding one document, the viewer's window shown and painted.
struct ShownDocument {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    qint64 id = 0;
};

std::unique_ptr<ShownDocument> holding(const QString& name, const QByteArray& bytes) {
    auto s = std::make_unique<ShownDocument>();
    const QString file = s->dir.filePath(QStringLiteral("haus.wbq"));
    CreateDataFile(file, app_->log(), clock_);
    s->db = Database::open(file, app_->log(), clock_);
    const qint64 account = s->db->appendRow(QStringLiteral("ACCOUNTS"),
                                            {{QStringLiteral("KTNR"), QStringLiteral("1")}});
    const qint64 voucher =
        s->db->appendRow(QStringLiteral("VOUCHER"), {{QStringLiteral("KIND_ID"), -1},
                                                     {QStringLiteral("ACCOUNT_ID"), account},
                                                     {QStringLiteral("INCOME"), 0},
                                                     {QStringLiteral("BUDAT"), clock_.now()},
                                                     {QStringLiteral("AMOUNT"), 1.0}});
    const auto read = InspectDocument(name, bytes);
    if (const auto* refusal = std::get_if<Refusal>(&read)) {
        std::fprintf(stderr, "%s\n", qPrintable(refusal->message));
        return nullptr;
    }
    s->id = AttachDocument(*s->db, {voucher}, std::get<DocumentIntake>(read));
    return s;
}

QByteArray twentyPagePdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    QPainter p(&pdf);
    for (int page = 1; page <= 20; ++page) {
        if (page > 1)
            pdf.newPage();
        QFont font = p.font();
        font.setPointSize(11);
        p.setFont(font);
        for (int line = 0; line < 60; ++line)
            p.drawText(QPointF(300, 300 + line * 200),
                       QStringLiteral("Seite %1, Zeile %2: Wurzelbehandlung Zahn 36, 42,17 EUR")
                           .arg(page)
                           .arg(line));
        p.fillRect(QRectF(300, 13000, 3000, 600), QColor(200, 220, 255));
    }
    p.end();
    return bytes;
}

// A photo of noise, about 25 MB as JPEG (noise does not compress).
QByteArray photo25MB() {
    QImage image(5000, 3750, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random->generate() | 0xFF000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 96);
    return bytes;
}

void showIn(benchmark::State& state, const ShownDocument& s, const gui::GuiContext& context) {
    qint64 peakRise = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QApplication::processEvents();
        ResetPeak();
        const qint64 before = StatusKb("VmRSS");
        QWidget owner;
        state.ResumeTiming();
        gui::CDocumentViewer* viewer = gui::ShowDocument(context, *s.db, s.id, &owner);
        QApplication::processEvents();
        benchmark::DoNotOptimize(viewer->grab());
        // the view renders a PDF's pages in a thread of its own: the first
        // page at the width it is shown, as that thread draws it
        if (QPdfDocument* pdf = viewer->pdfDocument()) {
            const int width = viewer->pdfView()->viewport()->width();
            benchmark::DoNotOptimize(pdf->render(
                0, pdf->pagePointSize(0).scaled(width, 1 << 20, Qt::KeepAspectRatio).toSize()));
        }
        state.PauseTiming();
        peakRise = std::max(peakRise, StatusKb("VmHWM") - before);
        delete viewer;
        state.ResumeTiming();
    }
    state.counters["peak_rise_MiB"] = double(peakRise) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--gigabytes") {
            gigabytes_ = std::max(1, QByteArray(argv[i + 1]).toInt());
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    QApplication application(argc, argv);
    app_ = std::make_unique<AppCore>(QCoreApplication::applicationFilePath(), clock_);
    SilentPrompter prompter;
    const gui::GuiContext context{*app_, prompter, [](const QUrl&) { return true; }, {}};

    benchmark::RegisterBenchmark("OpenHousehold/withoutDocuments", BM_OpenHousehold)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenHousehold/withDocuments", BM_OpenHousehold)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("YearList/withoutClips", BM_YearList)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("YearList/withClips", BM_YearList)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    const auto pdf = holding(QStringLiteral("Zwanzig Seiten.pdf"), twentyPagePdf());
    if (pdf)
        benchmark::RegisterBenchmark("Viewer/firstPageOf20PagePdf", [&](benchmark::State& s) {
            showIn(s, *pdf, context);
        })->Unit(benchmark::kMillisecond);
    const auto photo = holding(QStringLiteral("Foto.jpg"), photo25MB());
    if (photo)
        benchmark::RegisterBenchmark("Viewer/photo25MB", [&](benchmark::State& s) {
            s.counters["document_MiB"] =
                double(FindDocument(*photo->db, photo->id)->size) / (1024.0 * 1024.0);
            showIn(s, *photo, context);
        })->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
