#pragma once

#include "app/Prompter.h"

#include <QList>
#include <QPair>

namespace wbq::cli {

// Prints every message on standard error ("Titel: Text") and answers
// questions by rules given on the command line; a question without a rule
// gets its default answer (No for everything that changes data).
class CliPrompter final : public Prompter {
public:
    // A question whose text contains 'fragment' is answered with 'answer'.
    void answer(const QString& fragment, PromptAnswer answer);
    PromptAnswer show(const Prompt& prompt) override;
    // With --trace the error reports keep the module and line they name;
    // else a user reads "Fehler: " and the message alone.
    void setTechnical(bool on) { technical_ = on; }

private:
    QList<QPair<QString, PromptAnswer>> rules_;
    bool technical_ = false;
};

} // namespace wbq::cli
