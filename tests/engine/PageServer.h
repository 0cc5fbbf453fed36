#pragma once

#include <QHash>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

// A small HTTP (or HTTPS) server on 127.0.0.1 for the engine tests: each path has a handler
// that answers on the socket as it likes (whole, in slow pieces, or breaking off).
class PageServer : public QObject {
public:
    struct Request {
        QByteArray method, path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };
    using Handler = std::function<void(QTcpSocket*, const Request&)>;

    // With a certificate and key (PEM), the server speaks HTTPS.
    explicit PageServer(const QByteArray& certificate = {}, const QByteArray& key = {}) {
        if (certificate.isEmpty()) {
            m_server = new QTcpServer(this);
        } else {
            auto* tls = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(QSslCertificate(certificate));
            config.setPrivateKey(QSslKey(key, QSsl::Ec));
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            tls->setSslConfiguration(config);
            m_server = tls;
        }
        m_server->listen(QHostAddress::LocalHost);
        m_tls = !certificate.isEmpty();
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = m_server->nextPendingConnection())
                accept(s);
        });
    }

    void route(const QByteArray& path, Handler handler) { m_routes[path] = std::move(handler); }
    QString url(const QString& path = "/") const {
        return QString("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(port()).arg(path);
    }
    quint16 port() const { return m_server->serverPort(); }
    QList<Request> requests;

    // The whole answer at once, then the connection closes.
    static void send(QTcpSocket* s, const QByteArray& status, const QByteArray& headers,
                     const QByteArray& body) {
        s->write("HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }
    // The head now and the body in pieces every `ms`; after `breakAfter` bytes (if >= 0) the
    // connection is dropped. A piece is only written once the socket is no longer open.
    static void trickle(QTcpSocket* s, const QByteArray& headers, const QByteArray& body, int piece,
                        int ms, qint64 breakAfter = -1) {
        s->write("HTTP/1.1 200 OK\r\n" + headers + "Content-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
        auto* timer = new QTimer(s);
        auto* sent = new qint64(0);
        QObject::connect(s, &QObject::destroyed, [sent] { delete sent; });
        QObject::connect(timer, &QTimer::timeout, s, [s, timer, body, piece, breakAfter, sent] {
            if (s->state() != QAbstractSocket::ConnectedState) return timer->stop();
            qint64 n = qMin<qint64>(piece, body.size() - *sent);
            if (breakAfter >= 0) n = qMin(n, breakAfter - *sent);
            s->write(body.mid(*sent, n));
            *sent += n;
            if (breakAfter >= 0 && *sent >= breakAfter) {
                timer->stop();
                s->flush();
                s->abort();
            } else if (*sent >= body.size()) {
                timer->stop();
                s->disconnectFromHost();
            }
        });
        timer->start(ms);
    }

private:
    void accept(QTcpSocket* s) {
        QObject::connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
        auto* buffer = new QByteArray;
        QObject::connect(s, &QObject::destroyed, [buffer] { delete buffer; });
        QObject::connect(s, &QIODevice::readyRead, s, [this, s, buffer] {
            buffer->append(s->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->remove(0, end + 4);
            Request r;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            r.method = first.value(0);
            r.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    r.headers[lines[i].left(colon).trimmed().toLower()] =
                        lines[i].mid(colon + 1).trimmed();
            }
            requests << r;
            const qsizetype query = r.path.indexOf('?');
            const auto handler = m_routes.constFind(query < 0 ? r.path : r.path.left(query));
            if (handler == m_routes.constEnd())
                send(s, "404 Not Found", "Content-Type: text/plain\r\n", "no such page");
            else
                (*handler)(s, r);
        });
    }

    QTcpServer* m_server = nullptr;
    bool m_tls = false;
    QHash<QByteArray, Handler> m_routes;
};
