#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace wbq {

// What the update server answered to one request.
struct UpdateAnswer {
    int httpStatus = 0;    // 0 when no HTTP answer came
    bool received = false; // an answer without a network error
    QByteArray body;
    QString error; // the network error's text
};

} // namespace wbq

// The one export of the module "libwbqupdate.so" beside the program (it holds
// the network library, which the program loads only for the update check):
// asks url with GET, no redirects, no cache, giving up after timeoutMs; user
// input waits meanwhile.
extern "C" void WbqFetchUpdate(const QUrl& url, int timeoutMs, wbq::UpdateAnswer& answer);
