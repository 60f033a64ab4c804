#pragma once

// What the benchmarks share: a prompter that prints instead of asking, the
// logon of the demo household, the demo files by size and the option that
// names the sizes.

#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/Prompter.h"
#include "data/WBQDoc.h"
#include "demo/DemoData.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <cstdio>
#include <cstdlib>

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
    if (QFile::exists(file))
        return file;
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

} // namespace wbq::bench
