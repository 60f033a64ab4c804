#include "UpdateChecker.h"

#include "WaitCursor.h"
#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "frame/UpdateInfo.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace wbq::gui {

void UpdateChecker::run() {
    Prompter& prompter = context_.prompter;
    if (!prompter.askYesNo(
            QStringLiteral("Jetzt auf neue Version testen?\n(Internetverbindung erforderlich)")))
        return;

    QString base = context_.app.options().updateUrl;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QUrl baseUrl(base);

    std::optional<QString> version;
    {
        WaitCursor wait;
        QNetworkAccessManager network;
        QNetworkRequest request(baseUrl.resolved(QUrl(QStringLiteral("update.xml"))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml"));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setTransferTimeout(timeoutMs);
        QNetworkReply* reply = network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);

        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() >= 400) {
            const QString message =
                QStringLiteral("Fehler beim Ermitteln der aktuellen Version (RetCode: %1) !!!")
                    .arg(status.toInt());
            context_.app.log().WriteLog(QLatin1String("ERROR:") + message);
            reply->deleteLater();
            prompter.error(message, QStringLiteral("Error"));
            return;
        }
        if (reply->error() == QNetworkReply::NoError && status.isValid()) {
            QString text = QString::fromUtf8(reply->readAll());
            text.remove(QLatin1Char('\t'));
            context_.app.log().WriteLog(QLatin1String("XML:\n") + text);
            version = ParseUpdateVersion(text.toUtf8());
        } else {
            context_.app.log().WriteLog(QLatin1String("ERROR: ") + reply->errorString());
        }
        reply->deleteLater();
    }

    if (!version) {
        prompter.error(QStringLiteral("Fehler beim Ermitteln der aktuellen Version !!!"),
                       QStringLiteral("Error"));
        return;
    }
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
