// Measures the opening sequence and the main statements on a demo data file
// with 100,000 vouchers over 30 years. The file is made once and kept:
//   wbq_bench [--file PATH] [benchmark options]
// compare_sqlite3.sh runs the same statements in the sqlite3 shell.

#include "BenchSupport.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/ProcessSetup.h"
#include "app/Prompter.h"
#include "budget/BudgetStatus.h"
#include "budget/ChartData.h"
#include "budget/History.h"
#include "budget/Pivot.h"
#include "data/Database.h"
#include "data/UndoHistory.h"
#include "data/WBQDoc.h"
#include "demo/DemoData.h"
#include "exchange/CsvImport.h"
#include "exchange/Export.h"
#include "exchange/PrintPage.h"
#include "exchange/StatementImport.h"
#include "frame/Balance.h"
#include "frame/OpeningFigures.h"
#include "navigation/VoucherQuery.h"
#include "vouchers/Booking.h"
#include "vouchers/VoucherList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {

using namespace wbq;

using bench::DemoHooks;
using bench::SilentPrompter;

// These objects live for the whole process because the benchmark bodies are plain functions and
// lambdas that reach the program through them. They need nothing from Qt's application object, so
// they can be constructed before main starts.
SystemClock clock_;
SilentPrompter prompter_;
DemoHooks hooks_;
// Points at the AppCore on main's stack and is null until main sets it. AppCore needs the path of
// the executable, which Qt can give only once a QCoreApplication exists, so it cannot be a global
// object like the others. Every benchmark runs inside main, so the pointer stays valid for all of
// them.
AppCore* app_ = nullptr;
// Main settles this path, by default or from --file, before the first benchmark runs. Benchmarks
// that write work on a copy; the others open this file directly.
QString file_;

// Needs app_ and file_ to be set. It runs once from main, before any timing, so neither the making
// of the file nor its update shows up in a result.
void ensureDemoFile() {
    if (QFile::exists(file_)) {
        // a file of an earlier build is brought to the current version
        CWBQDoc doc(*app_, prompter_, hooks_);
        if (doc.OpenDataFile(file_))
            doc.OnCloseDocument(std::nullopt);
        return;
    }
    std::fprintf(stderr, "Erzeuge %s (100.000 Belege) ...\n", qPrintable(file_));
    CWBQDoc doc(*app_, prompter_, hooks_);
    if (!doc.OnNewDocument(file_))
        std::exit(1);
    // The data goes in through the document's own connection, so this has to happen between
    // OnNewDocument and OnCloseDocument.
    WriteDemoData(*doc.connection(), clock_, DemoOptions{100000, 30, 1});
    doc.OnCloseDocument(std::nullopt);
}

// What the program reads while the logon dialog waits for the password
// (each round on a new connection), and what the document window then reads
// when it is built.
void openingFigures(benchmark::State& state) {
    // Opening the connection is part of the measured time here, and so is closing it, since db
    // goes out of scope at the end of each round.
    for (auto _ : state) {
        auto db = Database::open(file_, app_->log(), clock_);
        PrepareOpeningFigures(*db, clock_);
    }
}

void windowReads(benchmark::State& state) {
    // The query is worked out once, outside the loop, so the rounds measure only the reading.
    const VoucherQuery top100 =
        NaviSelection({NaviNodeType::Top100}, NaviMode::ByDate, clock_.today()).query;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = Database::open(file_, app_->log(), clock_);
        // Done while the clock is stopped: openingFigures measures this part by itself, and in the
        // program it has already happened during the logon. What remains timed is the window's own
        // share.
        PrepareOpeningFigures(*db, clock_);
        state.ResumeTiming();
        // Each result is handed to DoNotOptimize so that the compiler cannot drop a read whose
        // value nobody uses.
        benchmark::DoNotOptimize(AccountChoices(*db).size());
        benchmark::DoNotOptimize(ComputeBalance(*db, 0).balance);
        benchmark::DoNotOptimize(QuarterGroups(*db).size());
        benchmark::DoNotOptimize(LoadVoucherRows(*db, top100, 0, false).sum);
        benchmark::DoNotOptimize(LoadBudgetBars(*db).size());
        benchmark::DoNotOptimize(
            LoadHistory(*db, clock_, -1, StoredHistoryOptions()).months.size());
    }
}

void openSequence(benchmark::State& state, bool logOn) {
    // Set when the benchmark runs and not when it is registered: both variants are registered
    // before either starts, and they share one AppCore. The option keeps this value after the
    // benchmark ends, so a new benchmark that opens documents has to set it for itself.
    app_->options().logOn = logOn;
    for (auto _ : state) {
        CWBQDoc doc(*app_, prompter_, hooks_);
        if (!doc.OpenDataFile(file_))
            state.SkipWithError("opening failed");
        doc.OnCloseDocument(std::nullopt);
    }
}

// Runs one statement to its last row and fetches every column, so the time covers producing the
// values and not just stepping over the rows. ExecSql is inside the loop, so whatever it does
// before the first row counts as well.
void runStatement(benchmark::State& state, const QString& sql) {
    auto db = Database::open(file_, app_->log(), clock_);
    qint64 rows = 0;
    for (auto _ : state) {
        // Starts again at zero each round, so the counter gives the rows of one run and not the
        // total over however many rounds the library chose.
        rows = 0;
        for (Statement st = db->ExecSql(sql); !st.eof(); st.moveNext()) {
            for (int c = 0; c < st.columnCount(); ++c)
                benchmark::DoNotOptimize(st.value(c));
            ++rows;
        }
    }
    state.counters["rows"] = double(rows);
}

// What the voucher list does for a selection: its rows (with the group
// names of the kinds when asked for) and the sum.
void fillList(benchmark::State& state, const VoucherQuery& query, bool groups) {
    auto db = Database::open(file_, app_->log(), clock_);
    qint64 rows = 0;
    for (auto _ : state) {
        // The result lives inside the loop, so releasing its rows is timed together with loading
        // them.
        const VoucherListResult r = LoadVoucherRows(*db, query, 0, groups);
        rows = r.rows.size();
        benchmark::DoNotOptimize(r.sum);
    }
    state.counters["rows"] = double(rows);
}

// What wbq-cli vouchers reads for every voucher: six columns as text,
// through a read-only mapping of the file (compare with the shell's
// "cli_list" of statements.txt).
void allRowsAsText(benchmark::State& state) {
    auto db = Database::open(file_, app_->log(), clock_);
    SearchCriteria all;
    // The SQL text is built once, untimed. The loop below reads exactly six columns by position,
    // so a change to this list needs the same change to the loop's bound.
    const SqlQuery query = SearchSelection(all).query.sql(
        0, QLatin1StringView("ID, BUDAT, KNAME, AMOUNT_EX, KTNR, REM"));
    for (auto _ : state) {
        // Created anew each round and before the statement, so setting up the mapping is part of
        // the time. The statement is confined to the for loop and is therefore gone before the
        // mapping ends.
        const MappedReading mapped(*db);
        // Adding up the lengths gives the text reads a visible use; without it the compiler might
        // leave out work that is meant to be measured.
        qint64 bytes = 0;
        for (Statement st = db->ExecSql(query); !st.eof(); st.moveNext())
            for (int c = 0; c < 6; ++c)
                bytes += st.utf8(c).size();
        benchmark::DoNotOptimize(bytes);
    }
}

// Only registers; nothing is read here. The lambdas run later from main, when this function's
// locals no longer exist, so each one captures its query by value.
void registerListBenchmarks() {
    // One date serves all the nodes, so they agree on the current year even if midnight passes
    // meanwhile. The month and quarter nodes lie in the year before, a finished period whatever
    // the day: run in 2024 they stand for month 5 and quarter 2 of 2023.
    const QDate today = clock_.today();
    const struct {
        const char* name;
        NaviNode node;
    } nodes[] = {
        {"top100", {NaviNodeType::Top100}},
        {"current_month", {NaviNodeType::CurrentMonth}},
        {"current_quarter", {NaviNodeType::CurrentQuarter}},
        {"current_year", {NaviNodeType::CurrentYear}},
        {"month_node", {NaviNodeType::Month, 0, today.year() - 1, 2, 5}},
        {"quarter_node", {NaviNodeType::Quarter, 0, today.year() - 1, 2}},
    };
    for (const auto& n : nodes) {
        const VoucherQuery q = NaviSelection(n.node, NaviMode::ByDate, today).query;
        benchmark::RegisterBenchmark((std::string("list/") + n.name).c_str(),
                                     [q](benchmark::State& s) { fillList(s, q, false); })
            ->Unit(benchmark::kMillisecond);
    }
    // the kind and the group with the most vouchers of the demo file
    const struct {
        const char* name;
        NaviNode node;
        NaviMode mode;
    } owners[] = {
        {"kind_largest",
         {NaviNodeType::Kind, 7, 0, 0, 0, QStringLiteral("Einkaufen Lebensmittel")},
         NaviMode::ByKind},
        {"group_largest",
         {NaviNodeType::Group, 2, 0, 0, 0, QStringLiteral("Lebenshaltung")},
         NaviMode::ByGroup},
    };
    for (const auto& n : owners) {
        const VoucherQuery q = NaviSelection(n.node, n.mode, today).query;
        benchmark::RegisterBenchmark((std::string("list/") + n.name).c_str(),
                                     [q](benchmark::State& s) { fillList(s, q, false); })
            ->Unit(benchmark::kMillisecond);
    }
    SearchCriteria all; // the search with its default fields: every voucher
    const VoucherQuery everything = SearchSelection(all).query;
    // The next benchmark but one runs this same query with the group names switched on, so the
    // difference between the two is the cost of those names.
    benchmark::RegisterBenchmark("list/search_all", [everything](benchmark::State& s) {
        fillList(s, everything, false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("list/all_rows_as_text", allRowsAsText)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("list/search_all_with_groups", [everything](benchmark::State& s) {
        fillList(s, everything, true);
    })->Unit(benchmark::kMillisecond);
    SearchCriteria text;
    text.text = QStringLiteral("markt");
    const VoucherQuery found = SearchSelection(text).query;
    benchmark::RegisterBenchmark("list/search_text", [found](benchmark::State& s) {
        fillList(s, found, false);
    })->Unit(benchmark::kMillisecond);
}

// Export of every voucher in each format, and the print page of every row.
void registerExchangeBenchmarks() {
    const struct {
        const char* name;
        ExportFormat format;
    } formats[] = {{"excel", ExportFormat::Excel},
                   {"csv", ExportFormat::Csv},
                   {"xml", ExportFormat::Xml},
                   {"html", ExportFormat::Html},
                   {"xlsx", ExportFormat::Xlsx}};
    for (const auto& f : formats) {
        // A copy for the lambda to capture by value, because the formats array is gone by the time
        // the benchmark runs.
        const ExportFormat format = f.format;
        benchmark::RegisterBenchmark(
            (std::string("export/") + f.name).c_str(),
            [format](benchmark::State& state) {
                // The library may call this function several times while it looks for a suitable
                // number of rounds. Everything before the loop is then done again, so it must not
                // rely on what an earlier call left behind.
                auto db = Database::open(file_, app_->log(), clock_);
                // All formats share this one path, which works because the benchmarks run one
                // after another and each removes the file when its loop is over.
                const QString out = QDir::temp().filePath(QStringLiteral("wbq-bench-export.out"));
                ExportOptions o;
                o.format = format;
                o.clientName = QStringLiteral("Demo");
                int rows = 0;
                for (auto _ : state)
                    rows = ExportVouchers(*db, WholeFileExportQuery(), out, o);
                state.counters["rows"] = rows;
                QFile::remove(out);
            })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("print/page_all_rows", [](benchmark::State& state) {
        auto db = Database::open(file_, app_->log(), clock_);
        // The rows are loaded and turned into print rows before the loop. The timed part is only
        // the building of the HTML table and of the page around it, without any database access.
        const VoucherListResult list =
            LoadVoucherRows(*db, SearchSelection(SearchCriteria{}).query.sql(), false);
        PrintRows rows;
        for (const VoucherRow& r : list.rows)
            rows.append({false,
                         {},
                         r.income,
                         r.bookingDate.toString(QStringLiteral("dd.MM.yyyy")),
                         r.kindText,
                         r.amount,
                         r.account,
                         r.remark});
        qsizetype bytes = 0;
        for (auto _ : state) {
            const QString table = VoucherListPrintHtml(
                {"E/A", "Datum", "Belegart", "Betrag (EUR)", "Konto", "Bemerkung"},
                {false, false, false, true, false, false}, "EUR", "0,00 €", rows);
            const auto page = MakePrintPage(
                {"Alle", table, "Demo", clock_.now(), QCoreApplication::applicationFilePath()});
            // If no page comes back the counter shows 0, which tells such a run apart from a real
            // one.
            bytes = page ? page->size() : 0;
        }
        state.counters["rows"] = double(rows.size());
        state.counters["chars"] = double(bytes);
    })->Unit(benchmark::kMillisecond);
}

// A fresh copy of the demo household to book into, with its first account
// and its first kinds of expense and income.
struct HouseholdCopy {
    // Owns the connection to the copy. The ids below were read through it and hold for that copy
    // alone; the connection closes when the struct goes out of scope.
    std::unique_ptr<Database> db;
    qint64 account = 0;
    qint64 expense = 0;
    qint64 income = 0;
};

// Makes the copy from scratch on each call, so every round books into the same starting state. The
// caller must have let go of the previous HouseholdCopy first, so that no open connection still
// uses the file being replaced.
HouseholdCopy copyHousehold(const QString& copy) {
    // QFile::copy does not overwrite, so a copy left by an earlier round or run has to go first;
    // otherwise the old one would be opened again with its bookings in it.
    QFile::remove(copy);
    QFile::copy(file_, copy);
    HouseholdCopy h;
    h.db = Database::open(copy, app_->log(), clock_);
    // Takes the first column of the first row. An aggregate such as min() yields one row even when
    // nothing matches, so there is always a row to read.
    const auto first = [&h](const char* sql) {
        return h.db->ExecSql(QString::fromLatin1(sql)).value(0).toLongLong();
    };
    h.account = first("SELECT min(ID) FROM ACCOUNTS");
    // Kinds with ids of zero and below are passed over, so the bookings go to an ordinary kind.
    // INCOME picks the side, which must agree with the income value the callers put into their
    // rows.
    h.expense = first("SELECT min(ID) FROM KIND WHERE ID>0 AND INCOME=0");
    h.income = first("SELECT min(ID) FROM KIND WHERE ID>0 AND INCOME=1");
    return h;
}

// Reading and booking a generated statement of 10,000 lines.
void registerImportBenchmark() {
    benchmark::RegisterBenchmark("import/csv_10000_lines", [](benchmark::State& state) {
        // The text is Latin-1 throughout: \xe4 is the a-umlaut, and the escape ends there because
        // n is not a hexadecimal digit. The lines added below are converted with toLatin1 to
        // match.
        QByteArray csv = "Buchungstag;Empf\xe4nger;Verwendungszweck;Betrag\r\n";
        // Line i=1501 becomes 02.01.2020;"Markt 1501; Filiale";Einkauf Nr. 1501;-302,01, since
        // 1501 % 1500 = 1 day, 1 + 1501 % 400 = 302 and 1501 % 100 = 01. The quoted semicolon
        // makes the reader handle quoting in every line. Amounts are at least 1,00 and the dates
        // end on 08.02.2024.
        for (int i = 0; i < 10000; ++i)
            csv +=
                QStringLiteral("%1;\"Markt %2; Filiale\";Einkauf Nr. %2;-%3,%4\r\n")
                    .arg(QDate(2020, 1, 1).addDays(i % 1500).toString(QStringLiteral("dd.MM.yyyy")))
                    .arg(i)
                    .arg(1 + i % 400)
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .toLatin1();
        ImportSettings settings;
        // Skips the heading line. Columns are counted from 1: the date is the first field, the
        // amount the fourth, and the payee and purpose become the two remarks.
        settings.skipLines = 1;
        settings.dateColumn = 1;
        settings.amountColumn = 4;
        settings.remark1 = 2;
        settings.remark2 = 3;
        const QString copy = QDir::temp().filePath(QStringLiteral("wbq-bench-import.wbq"));
        int booked = 0;
        for (auto _ : state) {
            state.PauseTiming();
            // Copying the whole data file is kept out of the time. Without a fresh copy each round
            // would book on top of the rows of the round before.
            HouseholdCopy h = copyHousehold(copy);
            state.ResumeTiming();
            ImportReadResult read = ReadStatement(csv, settings);
            // Every amount in the text is negative, so one expense kind fits all the rows. This
            // loop is timed too, but it only fills in fields in memory.
            for (ImportRow& row : read.rows) {
                row.kindId = h.expense;
                row.income = 0;
                row.kindName = QStringLiteral("Einkauf");
            }
            booked = BookImport(*h.db, clock_, h.account, read.rows, [](const QString&) {
                         return true;
                     }).imported;
        }
        state.counters["booked"] = booked;
        QFile::remove(copy);
    })->Unit(benchmark::kMillisecond);
}

// Reading a camt.053 of 10,000 entries (each with its reference, payee and
// purpose) and booking it, with the check of what is there already, into a
// copy of the demo household; /0 as the command-line program does, /1
// recorded as one step to take back, as in the program's window. The
// counters give the size of the step kept and the engine's peak memory
// while booking (the recording holds the rows' keys meanwhile).
void registerStatementImportBenchmark() {
    benchmark::RegisterBenchmark(
        "import/camt053_10000_entries",
        [](benchmark::State& state) {
            QByteArray xml = "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:"
                             "xsd:camt.053.001.08\"><BkToCstmrStmt><Stmt><Id>1</Id><Acct><Id><IBAN>"
                             "DE02120300000000202051</IBAN></Id></Acct>";
            // Entry i=10 is 11.10 EUR, CRDT, dated 2020-01-11, with the reference REF10; entry i=7
            // is 8.07 EUR, DBIT. Every tenth entry is a credit, which makes 1,000 credits and
            // 9,000 debits. The reference contains i, so no two entries share one.
            for (int i = 0; i < 10000; ++i)
                xml += QStringLiteral("<Ntry><Amt Ccy=\"EUR\">%1.%2</Amt><CdtDbtInd>%3</CdtDbtInd>"
                                      "<Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>%4</Dt></BookgDt>"
                                      "<AcctSvcrRef>REF%5</AcctSvcrRef><NtryDtls><TxDtls>"
                                      "<RltdPties><Cdtr><Pty><Nm>Markt %5</Nm></Pty></Cdtr>"
                                      "<Dbtr><Pty><Nm>Firma</Nm></Pty></Dbtr></RltdPties><RmtInf>"
                                      "<Ustrd>Einkauf Nr. %5</Ustrd></RmtInf></TxDtls></NtryDtls>"
                                      "</Ntry>")
                           .arg(1 + i % 400)
                           .arg(i % 100, 2, 10, QLatin1Char('0'))
                           .arg(i % 10 == 0 ? QStringLiteral("CRDT") : QStringLiteral("DBIT"))
                           .arg(QDate(2020, 1, 1).addDays(i % 1500).toString(Qt::ISODate))
                           .arg(i)
                           .toUtf8();
            xml += "</Stmt></BkToCstmrStmt></Document>";
            const QString copy = QDir::temp().filePath(QStringLiteral("wbq-bench-camt.wbq"));
            int booked = 0;
            qint64 stepBytes = 0;
            qint64 peakBytes = 0;
            for (auto _ : state) {
                state.PauseTiming();
                HouseholdCopy h = copyHousehold(copy);
                // range(0) is the value given with Arg at the registration below. It is set on the
                // fresh copy before the clock resumes, so both variants start from the same file
                // and differ only in recording.
                h.db->history().setRecording(state.range(0) != 0);
                state.ResumeTiming();
                StatementImport import =
                    ReadStatementImport(*h.db, xml, QStringLiteral("EUR"), h.account);
                // The sign of the amount decides the side, and the kind must be of that same side:
                // a positive amount gets income 1 and h.income, anything else income 0 and
                // h.expense.
                for (ImportRow& row : import.rows) {
                    row.income = *row.cents > 0 ? 1 : 0;
                    row.kindId = row.income == 1 ? h.income : h.expense;
                }
                // The base is taken and the high-water mark set back to it right before the
                // booking, so the memory for reading the XML does not count as growth. With 4 MiB
                // in use here and a peak of 10 MiB, the result is 6 MiB. SQLite keeps these
                // figures for the whole process, so no other connection should be working at the
                // same time.
                const sqlite3_int64 base = sqlite3_memory_used();
                sqlite3_memory_highwater(1);
                booked = BookStatementImport(*h.db, clock_, import).imported;
                peakBytes = sqlite3_memory_highwater(0) - base;
                // Has to be read inside the round, because the history belongs to h.db and is gone
                // when h is destroyed.
                stepBytes = h.db->history().bytes();
            }
            state.counters["booked"] = booked;
            state.counters["step_KiB"] = double(stepBytes) / 1024.0;
            state.counters["sqlite_peak_KiB"] = double(peakBytes) / 1024.0;
            QFile::remove(copy);
        })
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
}

// 1,000 vouchers booked one by one into a copy of the demo household, as by
// hand; /1 with each booking a step of its own (the history keeps the last
// 100).
void registerBookingBenchmark() {
    benchmark::RegisterBenchmark(
        "booking/1000_vouchers",
        [](benchmark::State& state) {
            const QString copy = QDir::temp().filePath(QStringLiteral("wbq-bench-booking.wbq"));
            for (auto _ : state) {
                state.PauseTiming();
                // Copying, opening and the fields shared by all bookings are untimed; only the
                // 1,000 bookings and the closing of the copy at the end of the round are measured.
                HouseholdCopy h = copyHousehold(copy);
                h.db->history().setRecording(state.range(0) != 0);
                VoucherInput v;
                v.accountId = h.account;
                v.kindId = h.expense;
                state.ResumeTiming();
                // The days run through 2023 and begin again after 365, and the amounts repeat
                // after 97. Booking i=400 is dated 2023-02-05 (400 % 365 = 35) with the amount
                // 13,50 (400 % 97 = 12). The amount is passed as text with a decimal comma, so its
                // parsing is measured too.
                for (int i = 0; i < 1000; ++i) {
                    v.bookingDate = QDateTime(QDate(2023, 1, 1).addDays(i % 365), QTime(0, 0));
                    v.amountText = QString::number(1 + i % 97) + QStringLiteral(",50");
                    BookVoucher(*h.db, clock_, v, [] { return true; });
                }
            }
            QFile::remove(copy);
        })
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
}

// The budget pane, the history pane (overall and one budget), the pivot
// table and the figures of each chart: what a refresh after booking costs.
void registerBudgetBenchmarks() {
    // Registers a piece of work that returns the number of things it loaded. The function is
    // captured by value, because the benchmark runs after this function has returned. One
    // connection serves all rounds, unlike in windowReads, so opening is not part of the time.
    const auto run = [](const char* name, std::function<qsizetype(Database&)> work) {
        benchmark::RegisterBenchmark(name, [work](benchmark::State& state) {
            auto db = Database::open(file_, app_->log(), clock_);
            qsizetype rows = 0;
            for (auto _ : state) {
                db->forgetRemembered(); // each round reads the figures anew
                rows = work(*db);
            }
            state.counters["rows"] = double(rows);
        })->Unit(benchmark::kMillisecond);
    };
    run("budget/bars", [](Database& db) { return LoadBudgetBars(db).size(); });
    // The options are fixed here, whereas windowReads takes the stored ones, so this figure does
    // not depend on settings kept elsewhere.
    run("budget/history_overall", [](Database& db) {
        return LoadHistory(db, clock_, -1, {true, false}).months.size();
    });
    run("budget/history_budget", [](Database& db) {
        // Looking up the budget's id is inside the timed work, so its cost is included in this
        // benchmark.
        const qint64 id =
            db.ExecSql(QStringLiteral("SELECT min(ID) FROM SEL_CUR_BUDGET")).value(0).toLongLong();
        return LoadHistory(db, clock_, id, {true, false}).months.size();
    });
    run("budget/pivot", [](Database& db) { return LoadPivotTable(db).months.size(); });
    const VoucherQuery year =
        NaviSelection({NaviNodeType::CurrentYear}, NaviMode::ByDate, clock_.today()).query;
    // This and the next benchmark read the same year and differ only in the last argument of
    // LoadKindExpenses.
    run("chart/pie_current_year",
        [year](Database& db) { return LoadKindExpenses(db, year, 0, true).size(); });
    run("chart/bar_current_year",
        [year](Database& db) { return LoadKindExpenses(db, year, 0, false).size(); });
    run("chart/trend", [](Database& db) { return LoadGroupTrend(db, clock_).groups.size(); });
    // the quarters of the navigation tree at open: through the date index
    // and, for comparison, by the pass over every voucher
    run("navigation/quarters", [](Database& db) { return QuarterGroups(db).size(); });
    run("navigation/quarters_scan", [](Database& db) { return QuarterGroupsByScan(db).size(); });
}

} // namespace

// The order matters: the process is prepared before Qt starts, Qt exists before AppCore asks for
// the program's path, and the data file is ready before any benchmark runs. The app object must
// outlive RunSpecifiedBenchmarks, since the benchmarks use it through app_.
int main(int argc, char** argv) {
    wbq::PrepareProcess();
    QCoreApplication qapp(argc, argv);
    AppCore app(QCoreApplication::applicationFilePath(), clock_);
    app_ = &app;
    file_ = QDir::temp().filePath(QStringLiteral("wbq-bench-100k.wbq"));
    // Stops one short of the end, so a --file without a path after it is not taken. Only the first
    // --file counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--file") {
            file_ = QString::fromLocal8Bit(argv[i + 1]);
            // Moves the rest two places down, including the null pointer that ends argv. From
            // {prog, --file, x.wbq, --benchmark_filter=list} with argc 4 it makes {prog,
            // --benchmark_filter=list} with argc 2.
            for (int j = i; j + 2 < argc + 1; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    ensureDemoFile();

    benchmark::RegisterBenchmark("open/with_logon", [](benchmark::State& s) {
        openSequence(s, true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open/without_logon", [](benchmark::State& s) {
        openSequence(s, false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open/figures_during_logon", openingFigures)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open/window_reads", windowReads)->Unit(benchmark::kMillisecond);

    // The path is a string literal fixed when the program is built. If the file cannot be opened,
    // the sql/ benchmarks are simply not registered and the others still run.
    QFile statements(QStringLiteral(WBQ_BENCH_STATEMENTS));
    if (statements.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&statements);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // The name is the text before the first tab, without asterisks; everything after that
            // tab is the statement, further tabs included. A line "*kinds", tab, "SELECT 1"
            // becomes sql/kinds running SELECT 1.
            const QString name = line.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('*'));
            const QString sql = line.section(QLatin1Char('\t'), 1);
            benchmark::RegisterBenchmark(("sql/" + name).toStdString().c_str(),
                                         [sql](benchmark::State& s) { runStatement(s, sql); })
                ->Unit(benchmark::kMillisecond);
        }
    }

    // These calls only add names to the library's list. A benchmark that --benchmark_filter leaves
    // out never runs its body, so it makes no copy of the data file.
    registerListBenchmarks();
    registerExchangeBenchmarks();
    registerImportBenchmark();
    registerStatementImportBenchmark();
    registerBookingBenchmark();
    registerBudgetBenchmarks();
    // Comes after --file has been taken out, so the library is left with its own options.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
