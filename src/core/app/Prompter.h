#pragma once

#include <QString>

namespace wbq {

enum class PromptIcon { Information, Warning, Error, Question };
enum class PromptButtons { Ok, YesNo, YesNoAll }; // YesNoAll: also "Ja für alle", "Nein für alle"
enum class PromptAnswer { Ok, Yes, No, YesToAll, NoToAll };

struct Prompt {
    QString title;
    QString text;
    PromptIcon icon = PromptIcon::Information;
    PromptButtons buttons = PromptButtons::Ok;
    PromptAnswer defaultAnswer = PromptAnswer::Ok;
};

// Every message box and question of the program goes through a Prompter: the
// GUI shows a message box, the command-line tool prints and answers by its
// options, tests answer from a script.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer show(const Prompt& prompt) = 0;

    void error(const QString& text, const QString& title = QStringLiteral("Fehler"));
    void warning(const QString& text, const QString& title = QStringLiteral("Achtung"));
    void information(const QString& text, const QString& title = QStringLiteral("Information"));
    // A question that changes data: Yes/No, default No.
    bool askYesNo(const QString& text, const QString& title = QStringLiteral("Achtung"));
};

// A question asked once per row of a run (the duplicate question of an
// import): "Ja für alle" or "Nein für alle" answers the rest of the run.
class RepeatedQuestion {
public:
    explicit RepeatedQuestion(Prompter& prompter) : prompter_(prompter) {}
    bool ask(const QString& text, const QString& title = QStringLiteral("Achtung"));

private:
    Prompter& prompter_;
    int all_ = -1; // -1: ask; 0 or 1: the answer for all
};

} // namespace wbq
