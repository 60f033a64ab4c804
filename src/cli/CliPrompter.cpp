/*
 * Turns each prompt into one line on standard error plus an answer, without waiting for a user.
 * Rules collected through answer() settle Yes/No questions in show(), which otherwise returns the
 * prompt's default answer. A rule therefore has to be added before the question it is meant for is
 * asked.
 */
#include "CliPrompter.h"

#include <QStringList>
#include <cstdio>

namespace wbq::cli {

void CliPrompter::answer(const QString& fragment, PromptAnswer answer) {
    rules_.append({fragment, answer});
}

PromptAnswer CliPrompter::show(const Prompt& prompt) {
    PromptAnswer result = prompt.defaultAnswer;
    const bool question =
        prompt.buttons == PromptButtons::YesNo || prompt.buttons == PromptButtons::YesNoAll;
    if (question) {
        // The first matching rule in the order of adding wins, so a broad fragment added early
        // hides a narrower one added later.
        for (const auto& [fragment, answer] : rules_)
            if (prompt.text.contains(fragment)) {
                result = answer;
                break;
            }
    }
    QString title = prompt.title;
    QString text = prompt.text;
    const bool report = title == QLatin1String("COM-Fehler") || title == QLatin1String("MFC-Error");
    if (report && !technical_) {
        // "Modul: X / Line: N" and "Msg:0x.." are for the log and --trace
        QStringList lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.first().startsWith(QLatin1String("Modul: ")))
            lines.removeFirst();
        // A "Msg:0x" line goes entirely, while any other "Msg:" line loses just its prefix:
        // "Msg:Tabelle fehlt" becomes "Tabelle fehlt".
        if (!lines.isEmpty() && lines.first().startsWith(QLatin1String("Msg:0x")))
            lines.removeFirst();
        else if (!lines.isEmpty() && lines.first().startsWith(QLatin1String("Msg:")))
            lines.first().remove(0, 4);
        lines.removeAll(QString());
        title = QStringLiteral("Fehler");
        text = lines.join(QLatin1Char('\n'));
    }
    QString line = title + QLatin1String(": ") + text;
    if (question)
        line += result == PromptAnswer::Yes ? QLatin1String(" -> Ja") : QLatin1String(" -> Nein");
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    return result;
}

} // namespace wbq::cli
