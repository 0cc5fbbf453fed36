/*
 * Starts listening on a loopback port picked by the system, so address() must be read after
 * construction. Each accepted socket records the first line of what it sent, gets the one fixed
 * reply, and is then closed. Tests read `connections` and `requests` to learn what arrived.
 */
#pragma once

#include <QTcpServer>
#include <QTcpSocket>

// A tiny HTTP server on 127.0.0.1 answering every request with one fixed response.
class OneAnswerServer : public QTcpServer {
public:
    explicit OneAnswerServer(QByteArray status, QByteArray body)
        : m_status(std::move(status)), m_body(std::move(body)) {
        listen(QHostAddress::LocalHost);
        QObject::connect(this, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                ++connections;
                // Each readyRead chunk is treated as a whole request. The socket is the handler's
                // context, so the handler goes away with it.
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    // If no "\r\n" arrived, indexOf gives -1, and left(-1) keeps the whole chunk.
                    requests << request.left(request.indexOf("\r\n"));
                    // Content-Length and "Connection: close" let the client know where the body
                    // ends without chunking.
                    s->write("HTTP/1.0 " + m_status +
                             "\r\nContent-Type: text/html\r\nConnection: close\r\n"
                             "Content-Length: " +
                             QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString address() const { return QString("http://127.0.0.1:%1/").arg(serverPort()); }
    int connections = 0;
    QList<QByteArray> requests; // their first lines ("GET /path HTTP/1.1")

private:
    QByteArray m_status, m_body;
};
