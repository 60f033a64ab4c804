// How what a household does once its file is open grows with its vouchers:
// searches, the lists of the largest selections, the pivot, the trend, and a
// year printed and exported, on the demo files of 10,000, 100,000 and
// 1,000,000 vouchers over 30 years (those of wbq_open_bench), each step on a
// new connection with the rise of the process's peak memory during it.
//   wbq_use_bench [--sizes 10000,100000,1000000] [benchmark options]
// The clicks in the real window are timed by wbq_gui_bench.

#include "BenchSupport.h"
#include "ListPages.h"
#include "PdfOutput.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/ProcessSetup.h"
#include "budget/ChartData.h"
#include "budget/Pivot.h"
#include "exchange/Export.h"
#include "exchange/PrintPage.h"
#include "navigation/VoucherQuery.h"
#include "vouchers/VoucherList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

using namespace wbq;

SystemClock clock_;
AppCore* app_ = nullptr;

// Last year's vouchers, as the search over its dates (or a year's quarters
// in the tree) selects them: about 33,000 at 1,000,000 vouchers.
VoucherQuery lastYear() {
    SearchCriteria c;
    const int year = clock_.today().year() - 1;
    c.from = QDate(year, 1, 1);
    c.to = QDate(year, 12, 31);
    return SearchSelection(c).query;
}

VoucherQuery found(Database& db, const QString& text) {
    SearchCriteria c;
    c.text = text;
    return SearchSelection(db, c).query;
}

// The vouchers of a kind or group, as a click in the tree selects them.
VoucherQuery ofOwner(Database& db, NaviMode mode, const QString& name) {
    const bool kind = mode == NaviMode::ByKind;
    NaviNode node;
    node.type = kind ? NaviNodeType::Kind : NaviNodeType::Group;
    node.id = db.ExecSql(kind ? QStringLiteral("SELECT ID FROM KIND WHERE KNAME=?")
                              : QStringLiteral("SELECT ID FROM GRP WHERE GNAME=?"),
                         {name})
                  .value(0)
                  .toLongLong();
    node.ownerText = name;
    return NaviSelection(node, mode, clock_.today()).query;
}

VoucherQuery ofKind(Database& db, const QString& name) {
    return ofOwner(db, NaviMode::ByKind, name);
}

void loadRows(Database& db, const VoucherQuery& q) {
    benchmark::DoNotOptimize(LoadVoucherRows(db, q, 0, false).rows.size());
}

// The IDs of a list's rows in its order, as a long list holds them.
void loadIds(Database& db, const VoucherQuery& q) {
    VoucherIdReader reader(db, q, 0);
    benchmark::DoNotOptimize(reader.finish().ids.size());
}

// The print page of a list, as the print window lays it out.
QString printPage(Database& db, const VoucherQuery& q) {
    const PrintRows rows = PrintRowsOf(LoadVoucherRows(db, q, 0, false));
    const QString table = VoucherListPrintHtml(
        {QStringLiteral("E/A"), QStringLiteral("Datum"), QStringLiteral("Belegart"),
         QStringLiteral("Betrag (EUR)"), QStringLiteral("Konto"), QStringLiteral("Bemerkung")},
        {false, false, false, true, false, false}, QStringLiteral("EUR"), QStringLiteral("0,00 €"),
        rows);
    return MakePrintPage({QStringLiteral("Jahr"), table, QStringLiteral("Demo"), clock_.now(),
                          QCoreApplication::applicationFilePath()})
        .value_or(QString());
}

void exportYear(Database& db, ExportFormat format) {
    const QString out = QDir::temp().filePath(QStringLiteral("wbq-use-bench.out"));
    ExportOptions o;
    o.format = format;
    o.clientName = QStringLiteral("Demo");
    benchmark::DoNotOptimize(ExportVouchers(db, lastYear().sql(), out, o));
    QFile::remove(out);
}

void registerSize(int vouchers) {
    const QString file = bench::DemoFile(*app_, clock_, vouchers);
    const struct {
        const char* name;
        bench::Step step;
    } steps[] = {
        {"search_nothing", [](Database& db) { loadRows(db, found(db, QStringLiteral("Zzqx"))); }},
        {"search_tankstelle",
         [](Database& db) { loadRows(db, found(db, QStringLiteral("Tankstelle"))); }},
        // two letters: the index's trigrams that hold them ("ll": those of
        // "Tankstelle"; "mt": "Finanzamt")
        {"search_two_letters", [](Database& db) { loadRows(db, found(db, QStringLiteral("ll"))); }},
        {"search_two_letters_rare",
         [](Database& db) { loadRows(db, found(db, QStringLiteral("mt"))); }},
        // one letter: "y" of "Handy" through the trigrams, "e" of most
        // remarks by a pass over them
        {"search_one_letter_rare",
         [](Database& db) { loadRows(db, found(db, QStringLiteral("y"))); }},
        {"search_one_letter", [](Database& db) { loadRows(db, found(db, QStringLiteral("e"))); }},
        {"list_kind_largest",
         [](Database& db) { loadRows(db, ofKind(db, QStringLiteral("Einkaufen Lebensmittel"))); }},
        {"list_year", [](Database& db) { loadRows(db, lastYear()); }},
        {"ids_kind_largest",
         [](Database& db) { loadIds(db, ofKind(db, QStringLiteral("Einkaufen Lebensmittel"))); }},
        {"ids_group_largest",
         [](Database& db) {
             loadIds(db, ofOwner(db, NaviMode::ByGroup, QStringLiteral("Lebenshaltung")));
         }},
        {"ids_tankstelle",
         [](Database& db) { loadIds(db, found(db, QStringLiteral("Tankstelle"))); }},
        {"ids_two_letters", [](Database& db) { loadIds(db, found(db, QStringLiteral("ll"))); }},
        {"ids_two_letters_rare",
         [](Database& db) { loadIds(db, found(db, QStringLiteral("mt"))); }},
        {"pivot", [](Database& db) { benchmark::DoNotOptimize(LoadPivotTable(db).months.size()); }},
        // the chart window's pie of a list: a group's from the month totals,
        // a search's from a pass over its hits
        {"chart_pie_group_largest",
         [](Database& db) {
             benchmark::DoNotOptimize(
                 LoadKindExpenses(
                     db, ofOwner(db, NaviMode::ByGroup, QStringLiteral("Lebenshaltung")), 0, true)
                     .size());
         }},
        {"chart_pie_tankstelle",
         [](Database& db) {
             benchmark::DoNotOptimize(
                 LoadKindExpenses(db, found(db, QStringLiteral("Tankstelle")), 0, true).size());
         }},
        {"trend",
         [](Database& db) { benchmark::DoNotOptimize(LoadGroupTrend(db, clock_).values.size()); }},
        {"print_year_html",
         [](Database& db) { benchmark::DoNotOptimize(printPage(db, lastYear()).size()); }},
        {"print_year_pdf",
         [](Database& db) {
             const VoucherListResult list = LoadVoucherRows(db, lastYear(), 0, false);
             const ListPages pages{QStringLiteral("Demo"),
                                   QStringLiteral("Jahr"),
                                   clock_.now().toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                                   {QStringLiteral("E/A"), QStringLiteral("Datum"),
                                    QStringLiteral("Belegart"), QStringLiteral("Betrag (EUR)"),
                                    QStringLiteral("Konto"), QStringLiteral("Bemerkung")},
                                   {false, false, false, true, false, false},
                                   QStringLiteral("EUR"),
                                   QStringLiteral("0,00 €"),
                                   PrintRowsOf(list)};
             const QString out = QDir::temp().filePath(QStringLiteral("wbq-use-bench.pdf"));
             benchmark::DoNotOptimize(WriteListPdf(pages, out).size());
             QFile::remove(out);
         }},
        {"export_year_csv", [](Database& db) { exportYear(db, ExportFormat::Csv); }},
        {"export_year_xlsx", [](Database& db) { exportYear(db, ExportFormat::Xlsx); }},
    };
    for (const auto& s : steps) {
        const bench::Step step = s.step;
        const std::string name =
            QStringLiteral("use/%1/%2").arg(QLatin1StringView(s.name)).arg(vouchers).toStdString();
        benchmark::RegisterBenchmark(name.c_str(), [file, step](benchmark::State& state) {
            bench::RunStep(state, *app_, clock_, file, step);
        })->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    wbq::PrepareProcess();
    // pages are laid out for the PDF: a QGuiApplication on the offscreen platform
    const auto qapp = MakeToolApplication(argc, argv, true);
    AppCore app(QCoreApplication::applicationFilePath(), clock_);
    app_ = &app;
    app.options().logOn = true;
    return bench::RunBySize(argc, argv, registerSize);
}
