// How each step of opening a household grows with its vouchers: demo files of
// 10,000, 100,000 and 1,000,000 vouchers over 30 years (made once in the temp
// folder and kept), each step timed on a new connection (the file in the
// system's cache, as at a second opening) with the rise of the process's
// peak memory during the step.
//   wbq_open_bench [--sizes 10000,100000,1000000] [benchmark options]
// The whole opening as a user sees it (launch to an idle window under Xvfb)
// is timed by the open-time script of the development tools.

#include "BenchSupport.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/ProcessSetup.h"
#include "app/Prompter.h"
#include "budget/BudgetStatus.h"
#include "budget/History.h"
#include "data/Database.h"
#include "data/WBQDoc.h"
#include "demo/DemoData.h"
#include "frame/Balance.h"
#include "frame/OpeningFigures.h"
#include "navigation/VoucherQuery.h"
#include "standing/StandingOrders.h"
#include "vouchers/VoucherList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace {

using namespace wbq;

using bench::DemoHooks;
using bench::SilentPrompter;

SystemClock clock_;
SilentPrompter prompter_;
DemoHooks hooks_;
AppCore* app_ = nullptr;

QString demoFile(int vouchers) {
    return bench::DemoFile(*app_, clock_, vouchers);
}

using bench::Step;

// Each round: a new connection, then the step alone.
void runStep(benchmark::State& state, const QString& file, const Step& step) {
    bench::RunStep(state, *app_, clock_, file, step);
}

void registerSize(int vouchers) {
    const QString file = demoFile(vouchers);
    const QDate today = clock_.today();
    NaviNode latest;
    latest.type = NaviNodeType::Top100;
    const VoucherQuery top100 = NaviSelection(latest, NaviMode::ByDate, today).query;
    const struct {
        const char* name;
        Step step;
    } steps[] = {
        // before the logon dialog
        {"connect_and_ids",
         [](Database& db) { db.ExecSql(QStringLiteral("SELECT * FROM IDVALUES")).eof(); }},
        // read while the password is typed
        {"totals", [](Database& db) { benchmark::DoNotOptimize(AllVoucherTotals(db)); }},
        {"budget_bars", [](Database& db) { benchmark::DoNotOptimize(LoadBudgetBars(db).size()); }},
        {"history",
         [](Database& db) {
             benchmark::DoNotOptimize(
                 LoadHistory(db, clock_, -1, StoredHistoryOptions()).months.size());
         }},
        // the three together, as the logon reads them (through a mapping)
        {"figures_during_logon", [](Database& db) { PrepareOpeningFigures(db, clock_); }},
        // after the logon: due standing orders, then the window
        {"due_standing_orders",
         [today](Database& db) { benchmark::DoNotOptimize(DueStandingOrders(db, today).size()); }},
        {"accounts", [](Database& db) { benchmark::DoNotOptimize(AccountChoices(db).size()); }},
        {"balance", [](Database& db) { benchmark::DoNotOptimize(ComputeBalance(db, 0).balance); }},
        {"tree_quarters", [](Database& db) { benchmark::DoNotOptimize(QuarterGroups(db).size()); }},
        {"list_top100",
         [top100](Database& db) {
             benchmark::DoNotOptimize(LoadVoucherRows(db, top100, 0, false).rows.size());
         }},
    };
    for (const auto& s : steps) {
        const Step step = s.step;
        const std::string name =
            QStringLiteral("open/%1/%2").arg(QLatin1StringView(s.name)).arg(vouchers).toStdString();
        benchmark::RegisterBenchmark(name.c_str(), [file, step](benchmark::State& state) {
            runStep(state, file, step);
        })->Unit(benchmark::kMillisecond);
    }
    // the whole sequence without a display: connection, version, password
    // check (the same cost at every size), due standing orders
    const std::string sequence =
        QStringLiteral("open/sequence_with_logon/%1").arg(vouchers).toStdString();
    benchmark::RegisterBenchmark(sequence.c_str(), [file](benchmark::State& state) {
        for (auto _ : state) {
            CWBQDoc doc(*app_, prompter_, hooks_);
            if (!doc.OpenDataFile(file))
                state.SkipWithError("opening failed");
            doc.OnCloseDocument(std::nullopt);
        }
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    wbq::PrepareProcess();
    QCoreApplication qapp(argc, argv);
    AppCore app(QCoreApplication::applicationFilePath(), clock_);
    app_ = &app;
    app.options().logOn = true;
    return bench::RunBySize(argc, argv, registerSize);
}
