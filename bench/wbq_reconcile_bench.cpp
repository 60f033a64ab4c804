// The bank beside the program at 10,000, 100,000 and 1,000,000 vouchers: the
// message bar's comparison, the window "Abgleich" over a year of daily
// statements with a day's vouchers beside the bank's rows, the unconfirmed
// vouchers (of the account, and the navigation's node over all accounts),
// the 12-month forecast of the account with the most vouchers and the
// history pane's balance with its forecast (the account, all accounts). Each size uses a copy of
// the demo file of the opening benchmark (made when missing) with an opening balance and the bank's
// balance for every day of the last year; each step on a new connection (the file in the system's
// cache).
//   wbq_reconcile_bench [--sizes 10000,100000,1000000] [benchmark options]

#include "BenchSupport.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/ProcessSetup.h"
#include "app/Prompter.h"
#include "data/Database.h"
#include "data/WBQDoc.h"
#include "demo/DemoData.h"
#include "masterdata/AccountStart.h"
#include "navigation/VoucherQuery.h"
#include "reconcile/BankRows.h"
#include "reconcile/Reconciliation.h"
#include "standing/BalanceCourse.h"
#include "standing/Forecast.h"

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

// The demo household of that size with a year of the bank's daily balances
// on its busiest account; returns the file and sets 'account'.
QString bankFile(int vouchers, qint64* account) {
    const QString demo = bench::DemoFile(*app_, clock_, vouchers);
    const QString file =
        QDir::temp().filePath(QStringLiteral("wbq-bench-bank-%1.wbq").arg(vouchers));
    QFile::remove(file);
    QFile::copy(demo, file);
    {
        // brought to the current version, as the program opens it
        CWBQDoc doc(*app_, prompter_, hooks_);
        if (!doc.OpenDataFile(file))
            std::exit(1);
        doc.OnCloseDocument(std::nullopt);
    }
    auto db = Database::open(file, app_->log(), clock_);
    *account = db->ExecSql(QStringLiteral("SELECT ACCOUNT_ID FROM VOUCHER_TOTALS GROUP BY "
                                          "ACCOUNT_ID ORDER BY sum(VOUCHERS) DESC LIMIT 1"))
                   .value(0)
                   .toLongLong();
    const QDate today = clock_.today();
    AccountStart start;
    start.openingDay = today.addYears(-2); // taken at the first statement import
    start.openingCents = 100000;
    start.limitCents = 50000;
    Transaction tx(*db);
    StoreAccountStart(*db, *account, start);
    QList<QDate> days;
    for (QDate d = today.addYears(-1); d < today; d = d.addDays(1))
        days << d;
    const QList<std::optional<qint64>> program = ProgramBalancesAt(*db, *account, days);
    for (qsizetype i = 0; i < days.size(); ++i)
        db->ExecSql(
            QStringLiteral("INSERT INTO BANKBAL (ACCOUNT_ID, DAY, BALANCE) VALUES (?, ?, ?)"),
            {*account, QDateTime(days[i], QTime(0, 0)),
             double(program[i].value_or(0) + (i > 300 ? 500 : 0)) / 100.0});
    // the bank's rows of the year: the program's vouchers
    db->ExecSql(QStringLiteral(
                    "INSERT INTO BANKROW (ACCOUNT_ID, DAY, N, CENTS, REF, TXT) SELECT ACCOUNT_ID, "
                    "substr(BUDAT, 1, 10) || ' 00:00:00', row_number() OVER (PARTITION BY "
                    "substr(BUDAT, 1, 10)), iif(INCOME=1, 1, -1) * CAST(round(AMOUNT * 100) AS "
                    "INTEGER), '', coalesce(REM, '') FROM VOUCHER WHERE ACCOUNT_ID=? AND BUDAT>=?"),
                {*account, today.addYears(-1).toString(Qt::ISODate)});
    tx.commit();
    return file;
}

using Step = std::function<void(Database&)>;

void runStep(benchmark::State& state, const QString& file, const Step& step) {
    for (auto _ : state) {
        state.PauseTiming();
        auto db = Database::open(file, app_->log(), clock_);
        state.ResumeTiming();
        step(*db);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void registerSize(int vouchers) {
    qint64 account = 0;
    const QString file = bankFile(vouchers, &account);
    const QDate today = clock_.today();
    const struct {
        const char* name;
        Step step;
    } steps[] = {
        {"side_by_side",
         [account](Database& db) { benchmark::DoNotOptimize(CompareWithBank(db, account)); }},
        {"reconcile_year",
         [account](Database& db) { benchmark::DoNotOptimize(Reconcile(db, account).days.size()); }},
        {"unconfirmed",
         [account](Database& db) {
             benchmark::DoNotOptimize(UnconfirmedVouchers(db, account).size());
         }},
        {"parting_day",
         [account, today](Database& db) {
             benchmark::DoNotOptimize(CompareDay(db, account, today.addDays(-2)).size());
         }},
        {"unconfirmed_node_first_screen",
         [today](Database& db) {
             NaviNode node;
             node.type = NaviNodeType::Unconfirmed;
             VoucherQuery q = NaviSelection(node, NaviMode::ByDate, today).query;
             q.limit = 60;
             const SqlQuery sql = q.sql();
             int n = 0;
             for (Statement st = db.ExecSql(sql.sql, sql.params); !st.eof(); st.moveNext())
                 ++n;
             benchmark::DoNotOptimize(n);
         }},
        {"balance_course_account",
         [account, today](Database& db) {
             benchmark::DoNotOptimize(LoadBalanceCourse(db, account, today).ahead.size());
         }},
        {"balance_course_all",
         [today](Database& db) {
             benchmark::DoNotOptimize(LoadBalanceCourse(db, 0, today).ahead.size());
         }},
        {"forecast_12_months",
         [account, today](Database& db) {
             benchmark::DoNotOptimize(ForecastAccount(db, account, today).days.size());
         }},
        {"warnings_at_opening",
         [today](Database& db) { benchmark::DoNotOptimize(ForecastWarnings(db, today).size()); }},
    };
    for (const auto& s : steps) {
        const Step step = s.step;
        const std::string name =
            QStringLiteral("bank/%1/%2").arg(QLatin1StringView(s.name)).arg(vouchers).toStdString();
        benchmark::RegisterBenchmark(name.c_str(), [file, step](benchmark::State& state) {
            runStep(state, file, step);
        })->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    wbq::PrepareProcess();
    QCoreApplication qapp(argc, argv);
    AppCore app(QCoreApplication::applicationFilePath(), clock_);
    app_ = &app;
    app.options().logOn = false;
    return bench::RunBySize(argc, argv, registerSize);
}
