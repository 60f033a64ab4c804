/*
 * Reduces the message helpers and both question forms to the single virtual show(), so an
 * implementation decides only there how a prompt is presented and answered.
 */
#include "Prompter.h"

namespace wbq {

void Prompter::error(const QString& text, const QString& title) {
    show({title, text, PromptIcon::Error, PromptButtons::Ok, PromptAnswer::Ok});
}

void Prompter::warning(const QString& text, const QString& title) {
    show({title, text, PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok});
}

void Prompter::information(const QString& text, const QString& title) {
    show({title, text, PromptIcon::Information, PromptButtons::Ok, PromptAnswer::Ok});
}

bool Prompter::askYesNo(const QString& text, const QString& title) {
    // Any answer other than Yes, including Ok, counts as no.
    return show({title, text, PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No}) ==
           PromptAnswer::Yes;
}

bool RepeatedQuestion::ask(const QString& text, const QString& title) {
    if (all_ >= 0)
        return all_ == 1;
    switch (prompter_.show(
        {title, text, PromptIcon::Question, PromptButtons::YesNoAll, PromptAnswer::No})) {
    case PromptAnswer::YesToAll:
        all_ = 1;
        return true;
    case PromptAnswer::NoToAll:
        all_ = 0;
        return false;
    // A plain Yes or No leaves all_ at -1, so the next row asks again.
    case PromptAnswer::Yes:
        return true;
    default:
        return false;
    }
}

} // namespace wbq
