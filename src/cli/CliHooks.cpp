#include "CliHooks.h"

#include "app/Prompter.h"

#include <QStringDecoder>
#include <iostream>
#include <string>

namespace wbq::cli {

QString StdinLines::line(int n) {
    while (!atEnd_ && lines_.size() <= n) {
        std::string text;
        if (!std::getline(std::cin, text)) {
            atEnd_ = true;
            break;
        }
        // Strict UTF-8 of the whole line (a NUL byte included): bytes that
        // are no valid text become U+FFFD, which the password check refuses.
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString l = decode(QByteArray(text.data(), qsizetype(text.size())));
        if (decode.hasError())
            l += QChar::ReplacementCharacter;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        lines_ << l;
    }
    return n < lines_.size() ? lines_.at(n) : QString();
}

std::optional<LogonInput> CliHooks::logon(const LogonRequest& request) {
    LogonInput input;
    input.clientName = request.clientName.isEmpty() ? clientName_ : request.clientName;
    input.password =
        input_.line(request.mode == LogonRequest::ChangePassword ? newPasswordLine_ : logonLine_);
    if (request.clientName.isEmpty() && clientName_.isEmpty()) {
        prompter_.warning(QStringLiteral("Die Datenbasis hat noch keinen Mandanten: "
                                         "bitte mit --client angeben !!!"));
        return std::nullopt;
    }
    // The same checks as the logon dialog.
    if (input.clientName.isEmpty() || input.password.isEmpty()) {
        prompter_.warning(QStringLiteral("Bitte Mandant und Passwort angeben !!!"));
        return std::nullopt;
    }
    return input;
}

} // namespace wbq::cli
