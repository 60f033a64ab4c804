/*
 * Answers a complete request with the status and body set beforehand, then closes the connection.
 * It works through signals, so replies go out only while the event loop of the server's thread
 * runs.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

namespace wbq::test {

LocalHttpServer::LocalHttpServer() {
    // Port 0 lets the system pick a free port; baseUrl() reads it back through serverPort().
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                if (!request.contains("\r\n\r\n"))
                    return;
                lastRequest = request;
                const QByteArray reason = status_ == 200 ? "OK" : "Error";
                socket->write("HTTP/1.1 " + QByteArray::number(status_) + " " + reason +
                              "\r\nContent-Type: text/xml\r\nContent-Length: " +
                              QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" +
                              body_);
                // Closes only after the written bytes are sent; the disconnected signal then
                // deletes the socket.
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LocalHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/wbq/").arg(serverPort());
}

} // namespace wbq::test
