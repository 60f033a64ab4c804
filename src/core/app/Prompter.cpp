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
    return show({title, text, PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No}) ==
           PromptAnswer::Yes;
}

} // namespace wbq
