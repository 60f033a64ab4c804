#pragma once

// What the benchmarks share: a prompter that prints instead of asking, the
// logon of the demo household, the demo files by size and the option that
// names the sizes.

#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/Prompter.h"
#include "data/WBQDoc.h"
#include "demo/DemoData.h"

#include "data/Database.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace wbq::bench {

class SilentPrompter final : public Prompter {
public:
    PromptAnswer show(const Prompt& p) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(p.title), qPrintable(p.text));
        return p.defaultAnswer;
    }
};

class DemoHooks final : public DocumentHooks {
public:
    std::optional<LogonInput> logon(const LogonRequest&) override {
        return LogonInput{QStringLiteral("Demo"), QStringLiteral("demo")};
    }
};

// The demo household of that many vouchers over 30 years in the temp folder,
// made once and kept.
inline QString DemoFile(AppCore& app, const Clock& clock, int vouchers) {
    const QString file =
        QDir::temp().filePath(QStringLiteral("wbq-bench-open-%1.wbq").arg(vouchers));
    if (QFile::exists(file)) {
        // a file of an earlier version of the program is brought up to this one
        SilentPrompter prompter;
        DemoHooks hooks;
        CWBQDoc doc(app, prompter, hooks);
        if (doc.OpenDataFile(file))
            doc.OnCloseDocument(std::nullopt);
        return file;
    }
    std::fprintf(stderr, "Erzeuge %s (%d Belege) ...\n", qPrintable(file), vouchers);
    SilentPrompter prompter;
    DemoHooks hooks;
    CWBQDoc doc(app, prompter, hooks);
    if (!doc.OnNewDocument(file))
        std::exit(1);
    WriteDemoData(*doc.connection(), clock, DemoOptions{vouchers, 30, 1});
    doc.OnCloseDocument(std::nullopt);
    return file;
}

// "--sizes 10000,100000" taken out of the arguments (the benchmark library
// reads the rest); 10,000, 100,000 and 1,000,000 without it.
inline QList<int> TakeSizes(int& argc, char** argv) {
    QList<int> sizes{10000, 100000, 1000000};
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--sizes") {
            sizes.clear();
            for (const QByteArray& n : QByteArray(argv[i + 1]).split(','))
                sizes << n.toInt();
            for (int j = i; j + 2 < argc + 1; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    return sizes;
}

// Registers the benchmarks of every size named by "--sizes" (see TakeSizes)
// and runs those the benchmark library's own options select.
inline int RunBySize(int& argc, char** argv, const std::function<void(int)>& registerSize) {
    for (const int n : TakeSizes(argc, argv))
        registerSize(n);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The process's resident and peak memory (kB); writing 5 to clear_refs sets
// the peak back to what is resident now.
inline qint64 StatusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

inline void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The highest rise of the process's peak memory over what a round does
// between start() and stop() (both untimed).
class PeakRise {
public:
    void start() {
        ResetPeak();
        before_ = StatusKb("VmRSS");
    }
    void stop() { rise_ = std::max(rise_, StatusKb("VmHWM") - before_); }
    qint64 kib() const { return rise_; }
    double mib() const { return double(rise_) / 1024.0; }

private:
    qint64 before_ = 0;
    qint64 rise_ = 0;
};

using Step = std::function<void(Database&)>;

// Each round: a new connection to the file (in the system's cache, as at a
// second opening), then the step alone, with the rise of the process's peak
// memory during the step.
inline void RunStep(benchmark::State& state, AppCore& app, const Clock& clock, const QString& file,
                    const Step& step) {
    PeakRise peak;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = Database::open(file, app.log(), clock);
        peak.start();
        state.ResumeTiming();
        step(*db);
        state.PauseTiming();
        peak.stop();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rise_KiB"] = double(peak.kib());
}

} // namespace wbq::bench
