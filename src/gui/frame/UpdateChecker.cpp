/*
 * Asks the user for consent, fetches "update.xml" through a function loaded at run time from a
 * shared library, and writes the answer to the log. Each failure on the way ends the run with a
 * message. If the version read from the answer differs from the program's own, the download
 * address goes to the openUrl callback of the context.
 */
#include "UpdateChecker.h"

#include "WaitCursor.h"
#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/ProcessSetup.h"
#include "app/Prompter.h"
#include "frame/UpdateInfo.h"

#include "UpdateFetch.h"

namespace wbq::gui {

namespace {

using Fetch = void (*)(const QUrl&, int, UpdateAnswer&);

} // namespace

void UpdateChecker::run() {
    Prompter& prompter = context_.prompter;
    if (!prompter.askYesNo(
            QStringLiteral("Jetzt auf neue Version testen?\n(Internetverbindung erforderlich)")))
        return;

    // The slash decides how resolved() works: against a path /wbq, "update.xml" would replace the
    // last segment and give /update.xml, while /wbq/ gives /wbq/update.xml.
    QString base = context_.app.options().updateUrl;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QUrl baseUrl(base);

    // Stays empty when nothing was received or no version could be read, so both cases meet in the
    // one message below.
    std::optional<QString> version;
    {
        WaitCursor wait;
        // Looked up on the first run only; the result, null included, holds until the program
        // ends. The cast checks nothing, so Fetch must match the exported function exactly.
        static const auto fetch = reinterpret_cast<Fetch>(
            ModuleFunction(QStringLiteral("libwbqupdate.so"), "WbqFetchUpdate"));
        UpdateAnswer answer;
        if (fetch)
            fetch(baseUrl.resolved(QUrl(QStringLiteral("update.xml"))), timeoutMs, answer);
        else
            answer.error = QStringLiteral("\"libwbqupdate.so\" fehlt neben dem Programm.");
        if (answer.httpStatus >= 400) {
            const QString message =
                QStringLiteral("Fehler beim Ermitteln der aktuellen Version (RetCode: %1) !!!")
                    .arg(answer.httpStatus);
            context_.app.log().WriteLog(QLatin1String("ERROR:") + message);
            prompter.error(message, QStringLiteral("Error"));
            return;
        }
        if (answer.received) {
            QString text = QString::fromUtf8(answer.body);
            text.remove(QLatin1Char('\t'));
            context_.app.log().WriteLog(QLatin1String("XML:\n") + text);
            version = ParseUpdateVersion(text.toUtf8());
        } else {
            context_.app.log().WriteLog(QLatin1String("ERROR: ") + answer.error);
        }
    }

    if (!version) {
        prompter.error(QStringLiteral("Fehler beim Ermitteln der aktuellen Version !!!"),
                       QStringLiteral("Error"));
        return;
    }
    // Only equality is tested: any other text, even a lower number, leads to the download.
    if (*version == AppCore::versionText()) {
        prompter.information(QStringLiteral("Derzeit keine aktuellere Version vorhanden..."));
        return;
    }
    const QUrl download = baseUrl.resolved(QUrl(QStringLiteral("WBQSetup.zip")));
    if (!context_.openUrl || !context_.openUrl(download))
        prompter.error(QStringLiteral("Die Adresse\n%1\nkonnte nicht geöffnet werden !!!")
                           .arg(download.toString()));
}

} // namespace wbq::gui
