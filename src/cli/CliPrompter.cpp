#include "CliPrompter.h"

#include <cstdio>

namespace wbq::cli {

void CliPrompter::answer(const QString& fragment, PromptAnswer answer) {
    rules_.append({fragment, answer});
}

PromptAnswer CliPrompter::show(const Prompt& prompt) {
    PromptAnswer result = prompt.defaultAnswer;
    if (prompt.buttons == PromptButtons::YesNo) {
        for (const auto& [fragment, answer] : rules_)
            if (prompt.text.contains(fragment)) {
                result = answer;
                break;
            }
    }
    QString line = prompt.title + QLatin1String(": ") + prompt.text;
    if (prompt.buttons == PromptButtons::YesNo)
        line += result == PromptAnswer::Yes ? QLatin1String(" -> Ja") : QLatin1String(" -> Nein");
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    return result;
}

} // namespace wbq::cli
