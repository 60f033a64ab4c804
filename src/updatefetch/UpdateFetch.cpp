/*
 * Performs one blocking HTTP GET on an event loop of its own and fills the caller's answer with
 * the status and either the body or the error text.
 */
#include "UpdateFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

extern "C" __attribute__((visibility("default"))) void
WbqFetchUpdate(const QUrl& url, int timeoutMs, wbq::UpdateAnswer& answer) {
    QNetworkAccessManager network;
    QNetworkRequest request(url);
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
    // The finished signal arrives through this loop, also after an error or the timeout, so the
    // wait ends in each case.
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    answer.httpStatus = status.isValid() ? status.toInt() : 0;
    // A redirect is no network error: a 302 counts as received, and the caller has to look at
    // httpStatus.
    answer.received = reply->error() == QNetworkReply::NoError && status.isValid();
    if (answer.received)
        answer.body = reply->readAll();
    else
        answer.error = reply->errorString();
    delete reply;
}
