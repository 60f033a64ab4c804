#pragma once

#include "data/DocumentHooks.h"

#include <QStringList>

namespace wbq {
class Prompter;
}

namespace wbq::cli {

// Lines of standard input, read when first asked for.
class StdinLines {
public:
    // Line n (from 0), empty when standard input has fewer lines.
    QString line(int n);

private:
    QStringList lines_;
    bool atEnd_ = false;
};

// The document's dialogs for the command-line tool: the logon takes the
// password from standard input (line 'passwordLine'), a first logon takes
// the client name given on the command line; "Passwort ändern" takes the
// line 'newPasswordLine'.
class CliHooks final : public DocumentHooks {
public:
    CliHooks(StdinLines& input, Prompter& prompter) : input_(input), prompter_(prompter) {}

    void setClientName(const QString& name) { clientName_ = name; }
    void setPasswordLines(int logonLine, int newPasswordLine) {
        logonLine_ = logonLine;
        newPasswordLine_ = newPasswordLine;
    }

    std::optional<LogonInput> logon(const LogonRequest& request) override;

private:
    StdinLines& input_;
    Prompter& prompter_;
    QString clientName_;
    int logonLine_ = 0;
    int newPasswordLine_ = 1;
};

} // namespace wbq::cli
