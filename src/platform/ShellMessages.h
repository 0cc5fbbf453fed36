#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QLocalServer;
class QLocalSocket;

// The four messages through which all main windows of all running copies tell each other
// about changes. Registered names: "kvSMsgBmk", "kvSMsgLnk", "kvSMsgHst", "kvSMsgGeneral".
enum class ShellMessage { Bookmarks = 1, Links, History, General };

// Parameters of ShellMessage::General.
namespace GeneralNotice {
constexpr int ExitAll = 1000;
constexpr int MinimizeAll = 1001;
constexpr int ReapplyFlags = 1003;
} // namespace GeneralNotice

class ShellMessageReceiver {
public:
    virtual ~ShellMessageReceiver() = default;
    // False when the receiver could not do what the message asks.
    virtual bool shellMessage(ShellMessage message, int param) = 0;
};

// Delivers the shell messages to every receiver of this copy and, through one local socket
// per copy in a private per-user folder, to every other running copy.
//
// Receivers of this copy are called directly, before send() or post() returns. A waiting
// send() also returns only after every other copy has handled the message or the time-out
// has passed; while it waits, messages arriving from other copies are still handled (user
// input is held back), so two copies sending to each other at once do not block each other.
class ShellMessages : public QObject {
    Q_OBJECT
public:
    // runtimeDir empty: $XDG_RUNTIME_DIR/kelvane, or /tmp/kelvane-<uid>.
    explicit ShellMessages(const QString& runtimeDir = {}, QObject* parent = nullptr);
    ~ShellMessages() override;

    // Listens on this copy's own socket in the runtime folder. False when the folder is not
    // private to this user or the socket cannot be made.
    bool start();
    void stop();
    bool isListening() const;
    QString runtimeDir() const { return m_dir; }
    QString socketPath() const { return m_socketPath; } // empty while not listening

    // The number of one of the four names, 0 when it cannot be registered (not listening,
    // unknown name).
    quint32 RegisterWindowMessage(const QString& name);
    static QString messageName(ShellMessage message);
    static std::optional<ShellMessage> messageForNumber(quint32 number);

    void addReceiver(ShellMessageReceiver* receiver);
    void removeReceiver(ShellMessageReceiver* receiver);

    // Waiting send: returns once every receiver of this copy and every reachable other copy
    // has handled the message; an other copy that does not answer within the time-out is
    // given up on. True when every receiver of this copy handled it (what other copies made
    // of it is theirs to tell their user).
    bool send(ShellMessage message, int param);
    // The two halves of send(), for a sender that must act between them (save a file only when
    // its own windows followed, and only then let the other copies read it): this copy's
    // receivers (true when every one handled it), and a waiting send to the other copies.
    bool sendHere(ShellMessage message, int param);
    void sendToOtherCopies(ShellMessage message, int param);
    // Notification: hands the message to the other copies without waiting for them.
    void post(ShellMessage message, int param);

    // Another copy listens in the runtime folder. Socket files nobody listens on are removed.
    bool anotherCopyRunning();

    void setTimeoutMs(int ms);
    int timeoutMs() const { return m_timeoutMs; }

private:
    bool folderReady();
    std::unique_ptr<QLocalSocket> connectToPeer(const QString& path);
    std::vector<std::unique_ptr<QLocalSocket>> openPeers(const QByteArray& record);
    bool deliver(ShellMessage message, int param);
    void acceptConnections();
    void readIncoming(QLocalSocket* socket);

    QString m_dir;
    QString m_socketPath;
    QLocalServer* m_server = nullptr;
    std::optional<bool> m_folderOk;
    QList<ShellMessageReceiver*> m_receivers;
    QSet<QLocalSocket*> m_reading; // incoming connections whose records are being handled
    quint32 m_sequence = 0;
    int m_timeoutMs = 2000;
};
