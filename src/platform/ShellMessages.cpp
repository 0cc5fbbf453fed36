#include "platform/ShellMessages.h"

#include "platform/ShellMessageFolder.h"
#include "platform/ShellMessageFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <array>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Frame = ShellMessageFrame;

namespace {

// Registered message numbers live where the platform puts them: from 0xC000 on.
constexpr quint32 FirstMessageNumber = 0xC000;
constexpr std::array<const char*, 4> MessageNames{"kvSMsgBmk", "kvSMsgLnk", "kvSMsgHst",
                                                  "kvSMsgGeneral"};
// Incoming records buffered per connection before the connection is read further.
constexpr qint64 ReadBufferSize = Frame::Size * 64;
// How long a notification may take to reach a copy that does not take its connection.
constexpr int PostLifetimeMs = 10000;

bool exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Waits until every peer has answered (or hung up), or the time-out has passed. Incoming
// messages from other copies are handled meanwhile; user input waits.
void waitForAcks(const std::vector<std::unique_ptr<QLocalSocket>>& peers, int timeoutMs) {
    QEventLoop loop;
    int pending = 0;
    for (const auto& peer : peers) {
        QLocalSocket* socket = peer.get();
        if (socket->state() == QLocalSocket::UnconnectedState) continue;
        ++pending;
        auto done = std::make_shared<bool>(false);
        auto finish = [done, &pending, &loop] {
            if (*done) return;
            *done = true;
            if (--pending == 0) loop.quit();
        };
        // Any complete answer ends the wait for this copy; only an Ack is expected, but a
        // garbled answer must not keep the sender waiting either.
        auto readAnswer = [socket, finish] {
            const qint64 available = socket->bytesAvailable();
            if (available >= Frame::Size ||
                (available > 0 && !Frame::canStartRecord(socket->peek(available))))
                finish();
        };
        QObject::connect(socket, &QLocalSocket::readyRead, &loop, readAnswer);
        QObject::connect(socket, &QLocalSocket::disconnected, &loop, finish);
        QObject::connect(socket, &QLocalSocket::errorOccurred, &loop, finish);
        readAnswer(); // the answer may have come in while this copy's receivers ran
    }
    if (pending == 0) return;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

ShellMessages::ShellMessages(const QString& runtimeDir, QObject* parent)
    : QObject(parent),
      m_dir(QDir::cleanPath(
          QFileInfo(runtimeDir.isEmpty() ? ShellMessageFolder::defaultPath() : runtimeDir)
              .absoluteFilePath())) {}

ShellMessages::~ShellMessages() {
    // A receiver may be ending this object from inside one of the server's connections: the
    // server and its connections outlive it until the event loop runs again.
    if (m_server) m_server->setParent(nullptr);
    stop();
}

bool ShellMessages::start() {
    if (isListening()) return true;
    m_folderOk.reset();
    if (!folderReady()) return false;
    anotherCopyRunning(); // clears away sockets left behind by copies that ended abruptly

    // The socket is made under a temporary name and renamed once it listens, so other copies
    // never see a socket file that refuses connections yet (they would remove it as stale).
    static int serial = 0;
    const QDir dir(m_dir);
    QString name;
    do {
        name = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(serial++);
    } while (exists(dir.filePath(name + QStringLiteral(".sock"))));
    const QString temporary = dir.filePath(name + QStringLiteral(".tmp"));
    const QString published = dir.filePath(name + QStringLiteral(".sock"));
    ShellMessageFolder::removeSocket(temporary);

    auto* server = new QLocalServer(this);
    if (!server->listen(temporary) || ::rename(QFile::encodeName(temporary).constData(),
                                               QFile::encodeName(published).constData()) != 0) {
        server->close();
        delete server;
        return false;
    }
    m_server = server;
    m_socketPath = published;
    connect(server, &QLocalServer::newConnection, this, &ShellMessages::acceptConnections);
    return true;
}

void ShellMessages::stop() {
    if (!m_server) return;
    m_server->close();
    ShellMessageFolder::removeSocket(m_socketPath);
    // Later: a receiver may be running on one of the server's connections right now.
    m_server->deleteLater();
    m_server = nullptr;
    m_socketPath.clear();
}

bool ShellMessages::isListening() const {
    return m_server && m_server->isListening();
}

quint32 ShellMessages::RegisterWindowMessage(const QString& name) {
    if (!isListening()) return 0;
    for (std::size_t i = 0; i < MessageNames.size(); ++i)
        if (name == QLatin1String(MessageNames[i])) return FirstMessageNumber + quint32(i) + 1;
    return 0;
}

QString ShellMessages::messageName(ShellMessage message) {
    const int index = static_cast<int>(message) - 1;
    if (index < 0 || index >= int(MessageNames.size())) return {};
    return QLatin1String(MessageNames[std::size_t(index)]);
}

std::optional<ShellMessage> ShellMessages::messageForNumber(quint32 number) {
    if (number <= FirstMessageNumber || number > FirstMessageNumber + MessageNames.size())
        return std::nullopt;
    return static_cast<ShellMessage>(number - FirstMessageNumber);
}

void ShellMessages::addReceiver(ShellMessageReceiver* receiver) {
    if (receiver && !m_receivers.contains(receiver)) m_receivers.append(receiver);
}

void ShellMessages::removeReceiver(ShellMessageReceiver* receiver) {
    m_receivers.removeAll(receiver);
}

bool ShellMessages::send(ShellMessage message, int param) {
    const Frame::Record record{Frame::Type::Send, quint8(message), param, ++m_sequence};
    const auto peers = openPeers(Frame::encode(record));
    const int timeoutMs = m_timeoutMs;
    const bool handled = deliver(message, param); // may end this object; nothing below touches it
    waitForAcks(peers, timeoutMs);
    return handled;
}

bool ShellMessages::sendHere(ShellMessage message, int param) {
    return deliver(message, param);
}

void ShellMessages::sendToOtherCopies(ShellMessage message, int param) {
    const Frame::Record record{Frame::Type::Send, quint8(message), param, ++m_sequence};
    waitForAcks(openPeers(Frame::encode(record)), m_timeoutMs);
}

void ShellMessages::post(ShellMessage message, int param) {
    const Frame::Record record{Frame::Type::Post, quint8(message), param, ++m_sequence};
    for (auto& peer : openPeers(Frame::encode(record))) {
        QLocalSocket* socket = peer.release();
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::errorOccurred, socket, &QObject::deleteLater);
        QTimer::singleShot(PostLifetimeMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        // Hang up once the record is out; the record is written first (see openPeers).
        if (socket->state() == QLocalSocket::ConnectedState)
            socket->disconnectFromServer();
        else
            connect(socket, &QLocalSocket::connected, socket,
                    [socket] { socket->disconnectFromServer(); });
    }
    deliver(message, param);
}

bool ShellMessages::anotherCopyRunning() {
    if (!folderReady()) return false;
    bool found = false;
    for (const QString& path : ShellMessageFolder::socketFiles(m_dir)) {
        if (path == m_socketPath) continue;
        if (auto socket = connectToPeer(path)) {
            socket->abort();
            found = true;
        }
    }
    return found;
}

void ShellMessages::setTimeoutMs(int ms) {
    m_timeoutMs = qMax(0, ms);
}

bool ShellMessages::folderReady() {
    if (!m_folderOk) m_folderOk = ShellMessageFolder::makePrivate(m_dir);
    return *m_folderOk;
}

std::unique_ptr<QLocalSocket> ShellMessages::connectToPeer(const QString& path) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    if (socket->state() != QLocalSocket::UnconnectedState) return socket;
    // Nobody listens: the copy that made it has ended without tidying up.
    if (socket->error() == QLocalSocket::ConnectionRefusedError)
        ShellMessageFolder::removeSocket(path);
    return nullptr;
}

std::vector<std::unique_ptr<QLocalSocket>> ShellMessages::openPeers(const QByteArray& record) {
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    if (!folderReady()) return peers;
    for (const QString& path : ShellMessageFolder::socketFiles(m_dir)) {
        if (path == m_socketPath) continue;
        auto peer = connectToPeer(path);
        if (!peer) continue;
        QLocalSocket* socket = peer.get();
        auto write = [socket, record] {
            socket->write(record);
            socket->flush();
        };
        if (socket->state() == QLocalSocket::ConnectedState)
            write();
        else
            connect(socket, &QLocalSocket::connected, socket, write);
        peers.push_back(std::move(peer));
    }
    return peers;
}

bool ShellMessages::deliver(ShellMessage message, int param) {
    // Receivers may add or remove receivers (themselves included) while they handle the
    // message: only those still registered get it. Every one of them gets it, also after one
    // could not handle it.
    const QList<ShellMessageReceiver*> receivers = m_receivers;
    QPointer<ShellMessages> self(this);
    bool handled = true;
    for (ShellMessageReceiver* receiver : receivers) {
        if (!self) break;
        if (m_receivers.contains(receiver) && !receiver->shellMessage(message, param))
            handled = false;
    }
    return handled;
}

void ShellMessages::acceptConnections() {
    QPointer<ShellMessages> self(this);
    QPointer<QLocalServer> server(m_server);
    while (self && server) {
        QLocalSocket* socket = server->nextPendingConnection();
        if (!socket) break;
        socket->setReadBufferSize(ReadBufferSize);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readIncoming(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readIncoming(socket);
    }
}

void ShellMessages::readIncoming(QLocalSocket* socket) {
    // A receiver still busy with an earlier record of this connection reads on afterwards.
    if (m_reading.contains(socket)) return;
    QPointer<ShellMessages> self(this);
    QPointer<QLocalSocket> guard(socket);
    m_reading.insert(socket);
    while (guard) {
        const qint64 available = guard->bytesAvailable();
        if (available < Frame::Size) {
            if (available > 0 && !Frame::canStartRecord(guard->peek(available))) guard->abort();
            break;
        }
        const auto record = Frame::decode(guard->read(Frame::Size));
        if (!record || record->type == Frame::Type::Ack) {
            guard->abort(); // not one of ours: drop the connection and whatever follows
            break;
        }
        deliver(static_cast<ShellMessage>(record->kind), record->param);
        if (!self) return;
        if (record->type == Frame::Type::Send && guard &&
            guard->state() == QLocalSocket::ConnectedState) {
            guard->write(Frame::encode({Frame::Type::Ack, 0, 0, record->sequence}));
            guard->flush();
        }
    }
    m_reading.remove(socket);
}
