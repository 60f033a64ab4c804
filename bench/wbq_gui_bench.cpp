// Clicks in the navigation of the real document window, each timed until
// the main window has painted the new list (of a long list, its first rows;
// the rest is read afterwards):
//   wbq_gui_bench [--file PATH] [benchmark options]
// The file is the demo file of wbq_bench (100,000 vouchers, password
// "demo"), made by wbq_bench when missing. Runs on any Qt platform; without
// a display: QT_QPA_PLATFORM=offscreen.

#include "BenchSupport.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GermanTranslations.h"
#include "app/GuiContext.h"
#include "app/GuiResources.h"
#include "app/ProcessSetup.h"
#include "app/Prompter.h"
#include "app/WBQApp.h"
#include "dialogs/LogonDlg.h"
#include "doc/GuiDocument.h"
#include "exchange/Export.h"
#include "exchange/PrintOutput.h"
#include "frame/ChildFrame.h"
#include "frame/MainFrame.h"
#include "navigation/NaviView.h"
#include "navigation/VoucherQuery.h"
#include "vouchers/VoucherListModel.h"
#include "vouchers/WBQView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace wbq;
using namespace wbq::gui;

class SilentPrompter final : public Prompter {
public:
    PromptAnswer show(const Prompt& p) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(p.title), qPrintable(p.text));
        return p.defaultAnswer;
    }
};

CWBQApp* app_ = nullptr;
CChildFrame* child_ = nullptr;

// Lets the window do what a click started, including painting what the
// click changed (the platform's backing store is flushed on the update
// request that processEvents() delivers).
void settle() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    if (qEnvironmentVariableIsSet("WBQ_BENCH_GRAB"))
        benchmark::DoNotOptimize(app_->mainFrame()->grab());
}

// What the user sees after a click: the posted events handled and the
// window painted, not the rest of a long list that is read afterwards in
// portions; that is read, untimed, before the next round.
void paintNow() {
    QApplication::sendPostedEvents();
    app_->mainFrame()->repaint();
    if (qEnvironmentVariableIsSet("WBQ_BENCH_GRAB"))
        benchmark::DoNotOptimize(app_->mainFrame()->grab());
}

void readTheRest(benchmark::State& state) {
    state.PauseTiming();
    child_->view()->completeList();
    settle();
    state.ResumeTiming();
}

QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// A click on 'text' in the tree of the given mode; between rounds the list
// goes back to "Top 100" (untimed), so that every round fills anew.
void click(benchmark::State& state, NaviMode mode, const QString& text) {
    CNaviView* navi = child_->navigation();
    navi->setMode(mode);
    settle();
    QTreeWidgetItem* target = findItem(navi->tree(), text);
    QTreeWidgetItem* rest = navi->tree()->topLevelItem(target == navi->tree()->topLevelItem(0));
    if (!target) {
        state.SkipWithError("node not found");
        return;
    }
    bench::PeakRise peak;
    for (auto _ : state) {
        state.PauseTiming();
        navi->tree()->setCurrentItem(rest);
        settle();
        peak.start();
        state.ResumeTiming();
        navi->tree()->setCurrentItem(target);
        paintNow();
        state.counters["first_rows"] = child_->view()->GetListVoucherCount();
        readTheRest(state);
        state.PauseTiming();
        // the whole list read and shown: what it holds while it is shown
        peak.stop();
        state.ResumeTiming();
    }
    state.counters["rows"] = child_->view()->GetListVoucherCount();
    state.counters["peak_rise_MiB"] = peak.mib();
}

// The whole list of a node shown.
void showWhole(NaviMode mode, const QString& node) {
    CNaviView* navi = child_->navigation();
    navi->setMode(mode);
    settle();
    navi->tree()->setCurrentItem(findItem(navi->tree(), node));
    child_->view()->completeList();
    settle();
}

// Grouping the list of a selection by kind, and back.
void groupByKind(benchmark::State& state, NaviMode mode, const QString& node) {
    showWhole(mode, node);
    for (auto _ : state) {
        child_->view()->groupBy(VoucherListModel::Kind);
        settle();
        state.PauseTiming();
        child_->view()->groupBy(-1);
        settle();
        state.ResumeTiming();
    }
}

// A header clicked in a whole list: sorted by that column (a very long
// list by the data file), and back to the list's own order, untimed.
void sortBy(benchmark::State& state, NaviMode mode, const QString& node, int column) {
    showWhole(mode, node);
    bench::PeakRise peak;
    for (auto _ : state) {
        state.PauseTiming();
        peak.start();
        state.ResumeTiming();
        child_->view()->header()->setSortIndicator(column, Qt::AscendingOrder);
        paintNow();
        state.PauseTiming();
        peak.stop();
        child_->view()->header()->setSortIndicator(-1, Qt::AscendingOrder);
        child_->view()->completeList();
        settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = child_->view()->GetListVoucherCount();
    state.counters["peak_rise_MiB"] = peak.mib();
}

// Last year's vouchers (about 33,000 at 1,000,000) shown whole, as the
// search over its dates selects them.
VoucherQuery showLastYear() {
    SearchCriteria year;
    const int last = QDate::currentDate().year() - 1;
    year.from = QDate(last, 1, 1);
    year.to = QDate(last, 12, 31);
    const VoucherQuery query = SearchSelection(year).query;
    child_->view()->FillList(query);
    child_->view()->completeList();
    settle();
    return query;
}

// Last year's vouchers printed: the print window opened with its page, then
// saved as PDF; each with the rise of the peak while it is done. The print
// window is closed between rounds.
void printYear(benchmark::State& state, bool pdf) {
    showLastYear();
    const QString target = QDir::temp().filePath(QStringLiteral("wbq_gui_bench_year.pdf"));
    bench::PeakRise peak;
    for (auto _ : state) {
        state.PauseTiming();
        if (pdf)
            child_->view()->printList();
        settle();
        peak.start();
        state.ResumeTiming();
        if (pdf) {
            child_->view()->printWindow()->saveAs(target);
        } else {
            child_->view()->printList();
            paintNow();
        }
        state.PauseTiming();
        peak.stop();
        if (child_->view()->printWindow())
            child_->view()->printWindow()->close();
        settle();
        state.ResumeTiming();
    }
    QFile::remove(target);
    state.counters["rows"] = child_->view()->GetListVoucherCount();
    state.counters["peak_rise_MiB"] = peak.mib();
}

// Last year's print window's preview ("Druckvorschau"): timed until it is
// shown with every sheet painted, then closed.
void previewYear(benchmark::State& state) {
    showLastYear();
    bench::PeakRise peak;
    for (auto _ : state) {
        state.PauseTiming();
        child_->view()->printList();
        settle();
        peak.start();
        state.ResumeTiming();
        QTimer::singleShot(0, [&] {
            state.PauseTiming();
            peak.stop();
            if (QWidget* preview = QApplication::activeModalWidget())
                preview->close();
        });
        child_->view()->printWindow()->preview();
        state.ResumeTiming();
        state.PauseTiming();
        child_->view()->printWindow()->close();
        settle();
        state.ResumeTiming();
    }
    state.counters["peak_rise_MiB"] = peak.mib();
}

// Last year's vouchers exported as the export dialog does, on the window's
// own connection after the list was shown.
void exportYear(benchmark::State& state, ExportFormat format) {
    const VoucherQuery query = showLastYear();
    const QString target = QDir::temp().filePath(QStringLiteral("wbq_gui_bench_year.out"));
    ExportOptions options;
    options.format = format;
    options.clientName = QStringLiteral("Demo");
    bench::PeakRise peak;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        peak.start();
        state.ResumeTiming();
        rows = ExportVouchers(*child_->document().connection(), query.sql(), target, options);
        state.PauseTiming();
        peak.stop();
        QFile::remove(target);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["peak_rise_MiB"] = peak.mib();
}

// A search as the command shows it: the found vouchers filled into the
// list and painted.
void search(benchmark::State& state, const SearchCriteria& criteria) {
    bench::PeakRise peak;
    for (auto _ : state) {
        state.PauseTiming();
        peak.start();
        state.ResumeTiming();
        // the index's terms looked up as the command does
        const VoucherSelection found = SearchSelection(*child_->document().connection(), criteria);
        child_->view()->FillList(found.query);
        paintNow();
        state.counters["first_rows"] = child_->view()->GetListVoucherCount();
        readTheRest(state);
        state.PauseTiming();
        peak.stop();
        state.ResumeTiming();
    }
    state.counters["rows"] = child_->view()->GetListVoucherCount();
    state.counters["peak_rise_MiB"] = peak.mib();
}

} // namespace

int main(int argc, char** argv) {
    QString file = QDir::temp().filePath(QStringLiteral("wbq-bench-100k.wbq"));
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--file" && i + 1 < argc)
            file = QString::fromLocal8Bit(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "%s fehlt: erst wbq_bench laufen lassen\n", qPrintable(file));
        return 1;
    }
    // settings of its own: no start tip, no agreement, a logon
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QDir().mkpath(home.filePath(QStringLiteral("config/Pellmore Systems")));
    QFile conf(home.filePath(QStringLiteral("config/Pellmore Systems/WBQ.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return 1;
    conf.write("[Settings]\nAgree=1\nNoStartTip=1\nOpenLastFile=0\nLogOn=1\nTrace=0\nSik=0\n");
    conf.close();

    PrepareProcess();
    QApplication application(count, args.data());
    InitGuiResources();
    InstallGermanTranslations();
    QApplication::setOrganizationName(QStringLiteral("Pellmore Systems"));
    QApplication::setApplicationName(QStringLiteral("WBQ"));
    SystemClock clock;
    AppCore core(QApplication::applicationFilePath(), clock);
    SilentPrompter prompter;
    GuiContext context{core, prompter, [](const QUrl&) { return false; },
                       [](FileDialogKind, QWidget*) { return QString(); }};
    CWBQApp app(context);
    app_ = &app;
    QTimer logon;
    QObject::connect(&logon, &QTimer::timeout, [&logon] {
        if (auto* dlg = qobject_cast<CLogonDlg*>(QApplication::activeModalWidget())) {
            logon.stop();
            dlg->passwordEdit()->setText(QStringLiteral("demo"));
            dlg->accept();
        }
    });
    logon.start(10);
    if (!app.InitInstance({file}))
        return 1;
    app.mainFrame()->resize(1600, 1000);
    settle();
    child_ = app.mainFrame()->findChild<CChildFrame*>();
    if (!child_) {
        std::fprintf(stderr, "kein Dokumentfenster\n");
        return 1;
    }

    // the first quarter and month of the demo's thirty years
    const QString oldest = QStringLiteral("%1.Q1").arg(QDate::currentDate().year() - 29);
    const struct {
        const char* name;
        NaviMode mode;
        QString text;
    } clicks[] = {
        {"click/top100", NaviMode::ByDate, QStringLiteral("Top 100")},
        {"click/current_year", NaviMode::ByDate, QStringLiteral("aktuelles Jahr")},
        {"click/kind_largest", NaviMode::ByKind, QStringLiteral("Einkaufen Lebensmittel")},
        {"click/group_largest", NaviMode::ByGroup, QStringLiteral("Lebenshaltung")},
        {"click/quarter_30_years_ago", NaviMode::ByDate, oldest},
        {"click/month_30_years_ago", NaviMode::ByDate, oldest.left(4) + QStringLiteral(".01")},
        {"click/quarter_of_a_kind", NaviMode::ByKind, oldest},
    };
    for (const auto& c : clicks)
        benchmark::RegisterBenchmark(c.name, [c](benchmark::State& s) {
            click(s, c.mode, c.text);
        })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("click/group_by_kind_current_year", [](benchmark::State& s) {
        groupByKind(s, NaviMode::ByDate, QStringLiteral("aktuelles Jahr"));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("click/group_by_kind_group_largest", [](benchmark::State& s) {
        groupByKind(s, NaviMode::ByGroup, QStringLiteral("Lebenshaltung"));
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("sort/kind_largest_by_amount",
                                 [](benchmark::State& s) {
                                     sortBy(s, NaviMode::ByKind,
                                            QStringLiteral("Einkaufen Lebensmittel"),
                                            VoucherListModel::Amount);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5); // each round reads the list anew
    // by a column SQLite sorts (the remark) and one sorted by its keys (the kind)
    for (const auto& [name, column] :
         {std::pair{"sort/group_largest_by_remark", int(VoucherListModel::Remark)},
          std::pair{"sort/group_largest_by_kind", int(VoucherListModel::Kind)}})
        benchmark::RegisterBenchmark(name,
                                     [column](benchmark::State& s) {
                                         sortBy(s, NaviMode::ByGroup,
                                                QStringLiteral("Lebenshaltung"), column);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    benchmark::RegisterBenchmark("sort/current_year_by_amount",
                                 [](benchmark::State& s) {
                                     sortBy(s, NaviMode::ByDate, QStringLiteral("aktuelles Jahr"),
                                            VoucherListModel::Amount);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);

    benchmark::RegisterBenchmark("print/last_year_preview", [](benchmark::State& s) {
        previewYear(s);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("export/last_year_csv", [](benchmark::State& s) {
        exportYear(s, ExportFormat::Csv);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("export/last_year_xlsx", [](benchmark::State& s) {
        exportYear(s, ExportFormat::Xlsx);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("print/last_year", [](benchmark::State& s) {
        printYear(s, false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("print/last_year_pdf", [](benchmark::State& s) {
        printYear(s, true);
    })->Unit(benchmark::kMillisecond);

    const struct {
        const char* name;
        QString text;
    } searches[] = {
        {"search/nothing", QStringLiteral("Zzqx")},
        {"search/tankstelle", QStringLiteral("Tankstelle")},
        {"search/two_letters", QStringLiteral("ll")},
        {"search/two_letters_rare", QStringLiteral("mt")}, // "Finanzamt" only
        {"search/two_letters_none", QStringLiteral("qy")},
        {"search/one_letter", QStringLiteral("e")},
        {"search/one_letter_rare", QStringLiteral("y")}, // "Handy" only
    };
    for (const auto& c : searches)
        benchmark::RegisterBenchmark(c.name, [c](benchmark::State& s) {
            SearchCriteria criteria;
            criteria.text = c.text;
            search(s, criteria);
        })->Unit(benchmark::kMillisecond);
    // every voucher: an amount from 0,00
    benchmark::RegisterBenchmark("search/every_voucher", [](benchmark::State& s) {
        SearchCriteria criteria;
        criteria.amountFrom = QStringLiteral("0,00");
        search(s, criteria);
    })->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app.mainFrame()->close();
    return 0;
}
