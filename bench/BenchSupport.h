#pragma once

// What the benchmarks share: a prompter that prints instead of asking, and
// the logon of the demo household.

#include "app/Prompter.h"
#include "data/WBQDoc.h"

#include <cstdio>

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

} // namespace wbq::bench
