#pragma once

#include <QByteArray>
#include <QTcpServer>

namespace wbq::test {

// A tiny HTTP server on 127.0.0.1 that answers every request with one
// status and body, and remembers the last request line.
class LocalHttpServer : public QTcpServer {
public:
    LocalHttpServer();
    void respond(int status, const QByteArray& body) {
        status_ = status;
        body_ = body;
    }
    QString baseUrl() const;
    QByteArray lastRequest;

private:
    int status_ = 200;
    QByteArray body_;
};

} // namespace wbq::test
