#pragma once

#include "app/Prompter.h"

#include <QList>
#include <QStringList>

namespace wbq::test {

// Records every prompt and answers questions from a queue; an empty queue
// gives each prompt its default answer.
class ScriptedPrompter final : public Prompter {
public:
    QList<Prompt> shown;
    QList<PromptAnswer> answers;

    PromptAnswer show(const Prompt& prompt) override {
        shown << prompt;
        if (prompt.buttons != PromptButtons::Ok && !answers.isEmpty())
            return answers.takeFirst();
        return prompt.defaultAnswer;
    }

    QStringList texts() const {
        QStringList list;
        for (const Prompt& p : shown)
            list << p.text;
        return list;
    }
    int count(const QString& text) const { return int(texts().count(text)); }
};

} // namespace wbq::test
