/*
 * Tests the shell message channel: record encoding and decoding, the four registered names, the
 * private runtime folder, delivery to receivers within one copy, and exchanges between copies over
 * local sockets, both in one process and with a second process. Recorder stands in for a window:
 * it logs each message, can run test code in the middle of a delivery, and can refuse the message.
 * waitUntil pumps the Qt event loop so that socket traffic moves while a test waits.
 * ExchangesWithAnotherProcess starts this test binary again, filtered to
 * ShellMessagesPeer.AnswersTheFirstCopy, and passes the folder to it through an environment
 * variable.
 */
#include "platform/ShellMessages.h"
#include "platform/ShellMessageFolder.h"
#include "platform/ShellMessageFrame.h"
#include "support/Sandbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>

#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Frame = ShellMessageFrame;
using Got = std::vector<std::pair<ShellMessage, int>>;

namespace {

// Logs each (message, param) in arrival order, then runs onMessage so the hook already sees the
// new entry, and answers with handles, which send folds into its own result.
struct Recorder : ShellMessageReceiver {
    Got got;
    std::function<void()> onMessage;
    bool handles = true;
    bool shellMessage(ShellMessage message, int param) override {
        got.emplace_back(message, param);
        if (onMessage) onMessage();
        return handles;
    }
};

// Polls condition and pumps events for up to 20 ms per pass; returns false once more than ms have
// passed, so a timeout can overshoot by one pass.
bool waitUntil(const std::function<bool()>& condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

int modeOf(const QString& path) {
    struct stat st {};
    // lstat reports a symlink's own mode rather than its target's; -1 means the path could not be
    // examined.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode) : -1;
}

// A socket file whose maker has gone: bound, never listened on, closed.
void makeStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // Copying at most size-1 bytes into the zeroed sun_path keeps a terminating zero, and an
    // overlong path is cut short.
    std::strncpy(addr.sun_path, native.constData(), sizeof addr.sun_path - 1);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::close(fd);
}

// Goes straight to the encoder, so tests can build combinations that decode rejects, such as an
// ack that carries a kind.
QByteArray record(Frame::Type type, quint8 kind, qint32 param, quint32 sequence) {
    return Frame::encode({type, kind, param, sequence});
}

} // namespace

class ShellMessagesTest : public SandboxTest {
protected:
    // The folder the copies are expected to use: the sandbox runtime dir plus "kelvane".
    QString folder() const { return runtimeDir() + "/kelvane"; }
};

TEST(ShellMessagesFrame, DecodesOnlyWellFormedRecords) {
    // Round trips both record types; a sequence using all 32 bits and param -7 check that the
    // width and the sign survive.
    const Frame::Record send{Frame::Type::Send, 4, -7, 0xDEADBEEF};
    const Frame::Record ack{Frame::Type::Ack, 0, 0, 12};
    EXPECT_EQ(Frame::decode(Frame::encode(send)), send);
    EXPECT_EQ(Frame::decode(Frame::encode(ack)), ack);

    // Encodes a valid Post of kind 1 and overwrites one byte, so each rejected case differs from a
    // good record in a single field.
    auto patched = [](int at, char value) {
        QByteArray bytes = Frame::encode({Frame::Type::Post, 1, 0, 1});
        bytes[at] = value;
        return bytes;
    };
    // From the offsets patched here, byte 0 lies in the magic, 4 is the version, 5 the type, 6 the
    // kind and 7 a reserved byte; kinds 0 and 5 fall on either side of the kinds 1 and 4 that are
    // accepted.
    const struct {
        const char* what;
        QByteArray bytes;
    } rejected[] = {
        {"magic", patched(0, 'X')},
        {"version", patched(4, 2)},
        {"type", patched(5, 9)},
        {"kind 0", patched(6, 0)},
        {"kind 5", patched(6, 5)},
        {"reserved", patched(7, 1)},
        {"ack with kind", record(Frame::Type::Ack, 1, 0, 1)},
        {"short", Frame::encode(send).left(Frame::Size - 1)},
        {"long", Frame::encode(send) + 'x'},
    };
    // Every case must decode to an empty result; the label names the case in the failure output.
    for (const auto& c : rejected)
        EXPECT_FALSE(Frame::decode(c.bytes)) << c.what;
    // Judges a prefix: "KvS" may still grow into a record, while "Kx" never can.
    EXPECT_TRUE(Frame::canStartRecord("KvS"));
    EXPECT_FALSE(Frame::canStartRecord("Kx"));
}

TEST_F(ShellMessagesTest, RegistersTheFourNamesOnlyWhileListening) {
    ShellMessages messages;
    // Before start, a name maps to 0, meaning not registered.
    EXPECT_EQ(messages.RegisterWindowMessage("kvSMsgBmk"), 0u);
    ASSERT_TRUE(messages.start());
    const std::pair<const char*, ShellMessage> names[] = {{"kvSMsgBmk", ShellMessage::Bookmarks},
                                                          {"kvSMsgLnk", ShellMessage::Links},
                                                          {"kvSMsgHst", ShellMessage::History},
                                                          {"kvSMsgGeneral", ShellMessage::General}};
    // Each of the four names must get a nonzero number that maps back to its message, and
    // messageName must give the name back.
    for (const auto& [name, message] : names) {
        const quint32 number = messages.RegisterWindowMessage(name);
        EXPECT_NE(number, 0u) << name;
        EXPECT_EQ(ShellMessages::messageForNumber(number), message) << name;
        EXPECT_EQ(ShellMessages::messageName(message), name);
    }
    // No other name registers; after stop, even the known names give 0 again.
    EXPECT_EQ(messages.RegisterWindowMessage("kvSMsgOther"), 0u);
    EXPECT_EQ(ShellMessages::messageForNumber(0), std::nullopt);
    messages.stop();
    EXPECT_EQ(messages.RegisterWindowMessage("kvSMsgBmk"), 0u);
}

TEST_F(ShellMessagesTest, FolderIsPrivateToTheUser) {
    EXPECT_EQ(ShellMessages().runtimeDir(), folder());
    {
        // The first start creates the missing folder with mode 0700 and puts its socket directly
        // inside it.
        ShellMessages missing;
        ASSERT_TRUE(missing.start());
        EXPECT_EQ(modeOf(folder()) & 0777, 0700);
        EXPECT_TRUE(missing.socketPath().startsWith(folder() + "/"));
    }
    // Loosens the existing folder to 0755; the next start must tighten it back to 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    ShellMessages opened;
    EXPECT_TRUE(opened.start());
    EXPECT_EQ(modeOf(folder()) & 0777, 0700);

    // A folder reached through a symlink is refused, even though the link leads to a valid folder.
    ASSERT_TRUE(QFile::link(folder(), root() + "/linked"));
    EXPECT_FALSE(ShellMessages(root() + "/linked").start());

    // Without XDG_RUNTIME_DIR the default becomes /tmp/kelvane-<uid>; for uid 1000 that is
    // /tmp/kelvane-1000.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(ShellMessageFolder::defaultPath(), QString("/tmp/kelvane-%1").arg(::getuid()));
}

TEST_F(ShellMessagesTest, RefusesAFolderOfAnotherUser) {
    // Only root can chown; the folder goes to uid and gid 65534, a user other than root, and start
    // must then fail.
    if (::getuid() != 0) GTEST_SKIP() << "needs to hand the folder to another user";
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_EQ(::chown(QFile::encodeName(folder()).constData(), 65534, 65534), 0);
    EXPECT_FALSE(ShellMessages().start());
}

// No start here: delivery to this copy's own receivers works without the socket.
TEST_F(ShellMessagesTest, DeliversToEveryReceiverOfThisCopy) {
    ShellMessages messages;
    Recorder a, b, c;
    // a is added twice, yet it logs each message only once, so adding a receiver that is already
    // present has no effect.
    for (Recorder* r : {&a, &b, &c, &a})
        messages.addReceiver(r);
    messages.send(ShellMessage::Links, 0);
    // After removal, b misses the post, while a and c still get it.
    messages.removeReceiver(&b);
    messages.post(ShellMessage::General, GeneralNotice::MinimizeAll);
    const Got both{{ShellMessage::Links, 0}, {ShellMessage::General, GeneralNotice::MinimizeAll}};
    EXPECT_EQ(a.got, both);
    EXPECT_EQ(b.got, (Got{{ShellMessage::Links, 0}}));
    EXPECT_EQ(c.got, both);
}

TEST_F(ShellMessagesTest, SendTellsWhetherEveryReceiverOfThisCopyHandledIt) {
    ShellMessages messages, other;
    ASSERT_TRUE(messages.start());
    ASSERT_TRUE(other.start());
    Recorder a, b, elsewhere;
    messages.addReceiver(&a);
    messages.addReceiver(&b);
    other.addReceiver(&elsewhere);
    elsewhere.handles = false; // another copy's windows answer for themselves

    // True because a and b both handle it; elsewhere refuses, but it belongs to the other copy, so
    // it does not count toward this result.
    EXPECT_TRUE(messages.send(ShellMessage::Links, 0));
    EXPECT_EQ(elsewhere.got.size(), 1u);
    a.handles = false;
    // A single refusal among this copy's receivers makes send return false.
    EXPECT_FALSE(messages.send(ShellMessage::Bookmarks, 0));
    // The one that could not does not keep the message from the others.
    EXPECT_EQ(b.got, (Got{{ShellMessage::Links, 0}, {ShellMessage::Bookmarks, 0}}));
    a.handles = true;
    EXPECT_TRUE(messages.send(ShellMessage::History, 0));
    messages.removeReceiver(&a);
    messages.removeReceiver(&b);
    EXPECT_TRUE(messages.send(ShellMessage::History, 0)); // nobody to refuse
}

// Trace: send 0 reaches first, which removes second, so second is skipped; third logs 0, removes
// itself and adds second back, and second is not called again in that same send. Send 1 reaches
// first and second, and second removes itself. Send 2 reaches only first.
TEST_F(ShellMessagesTest, ReceiversMayLeaveWhileHandling) {
    ShellMessages messages;
    Recorder first, second, third;
    first.onMessage = [&] {
        if (first.got.size() == 1) messages.removeReceiver(&second);
    };
    second.onMessage = [&] { messages.removeReceiver(&second); };
    third.onMessage = [&] {
        messages.removeReceiver(&third);
        messages.addReceiver(&second);
    };
    for (Recorder* r : {&first, &second, &third})
        messages.addReceiver(r);
    messages.send(ShellMessage::History, 0); // first takes second out; third leaves, puts it back
    messages.send(ShellMessage::History, 1); // second takes itself out
    messages.send(ShellMessage::History, 2);
    EXPECT_EQ(first.got.size(), 3u);
    EXPECT_EQ(second.got, (Got{{ShellMessage::History, 1}}));
    EXPECT_EQ(third.got, (Got{{ShellMessage::History, 0}}));
}

TEST_F(ShellMessagesTest, TwoCopiesReachEachOther) {
    ShellMessages a, b;
    // A copy alone sees no other, whether or not it has started; once b starts, each sees the
    // other, and after b.stop, a sees none.
    EXPECT_FALSE(a.anotherCopyRunning());
    ASSERT_TRUE(a.start());
    EXPECT_FALSE(a.anotherCopyRunning());
    ASSERT_TRUE(b.start());
    EXPECT_TRUE(a.anotherCopyRunning());
    EXPECT_TRUE(b.anotherCopyRunning());

    Recorder ra, rb;
    a.addReceiver(&ra);
    b.addReceiver(&rb);
    a.send(ShellMessage::Bookmarks, 0); // returns only after b has handled it
    EXPECT_EQ(ra.got, (Got{{ShellMessage::Bookmarks, 0}}));
    EXPECT_EQ(rb.got, (Got{{ShellMessage::Bookmarks, 0}}));

    b.post(ShellMessage::General, GeneralNotice::ExitAll);
    // Post delivers to its own copy at once, but reaches a only after events are pumped.
    EXPECT_EQ(rb.got.size(), 2u);
    EXPECT_TRUE(waitUntil([&] { return ra.got.size() == 2; }, 2000));
    EXPECT_EQ(ra.got.back(), std::make_pair(ShellMessage::General, GeneralNotice::ExitAll));

    b.stop();
    EXPECT_FALSE(a.anotherCopyRunning());
}

TEST_F(ShellMessagesTest, CopiesSendingToEachOtherDoNotBlock) {
    ShellMessages a, b;
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    // With 5 s timeouts, the 2 s bound shows that the nested send was served while a waited, not
    // ended by a timeout.
    a.setTimeoutMs(5000);
    b.setTimeoutMs(5000);
    Recorder ra, rb;
    a.addReceiver(&ra);
    b.addReceiver(&rb);
    // While a waits for b, b's handler sends to a, which must handle it meanwhile.
    rb.onMessage = [&] {
        // Only the first message triggers the nested send, otherwise each delivery would start
        // another; b's own receiver also logs the History 2.
        if (rb.got.size() == 1) b.send(ShellMessage::History, 2);
    };
    QElapsedTimer timer;
    timer.start();
    a.send(ShellMessage::Links, 1);
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(ra.got, (Got{{ShellMessage::Links, 1}, {ShellMessage::History, 2}}));
    EXPECT_EQ(rb.got, (Got{{ShellMessage::Links, 1}, {ShellMessage::History, 2}}));
}

TEST_F(ShellMessagesTest, ACopyMayStopOrEndWhileHandlingAMessage) {
    // Runs twice, first stopping and then destroying b from inside its handler; a's send must
    // still return within 1 s, and a must then stop seeing b.
    for (const bool destroy : {false, true}) {
        ShellMessages a;
        auto b = std::make_unique<ShellMessages>();
        ASSERT_TRUE(a.start());
        ASSERT_TRUE(b->start());
        Recorder rb;
        b->addReceiver(&rb);
        rb.onMessage = [&] { destroy ? b.reset() : b->stop(); };
        QElapsedTimer timer;
        timer.start();
        a.send(ShellMessage::Links, 0);
        EXPECT_LT(timer.elapsed(), 1000) << destroy;
        EXPECT_EQ(rb.got.size(), 1u);
        EXPECT_TRUE(waitUntil([&] { return !a.anotherCopyRunning(); }, 2000)) << destroy;
    }
}

TEST_F(ShellMessagesTest, RemovesStaleSocketsOnly) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    // Bound but never listened on, so no copy answers at this path; start must delete it but leave
    // notes.sock, a regular file whose name looks like a socket.
    makeStaleSocket(folder() + "/4242-0.sock");
    writeFile("run/kelvane/notes.sock", "not a socket");
    ASSERT_EQ(modeOf(folder() + "/4242-0.sock") & S_IFMT, S_IFSOCK);

    ShellMessages messages;
    ASSERT_TRUE(messages.start());
    EXPECT_FALSE(QFileInfo::exists(folder() + "/4242-0.sock"));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/notes.sock"));

    // A stale socket that appears after start is cleared by anotherCopyRunning, which also reports
    // no live copy.
    makeStaleSocket(folder() + "/4343-0.sock");
    EXPECT_FALSE(messages.anotherCopyRunning());
    EXPECT_FALSE(QFileInfo::exists(folder() + "/4343-0.sock"));
}

// Each fake peer listens in the folder and misbehaves in its own way. Silent accepts and never
// answers, so send waits out the full 300 ms timeout; Garbage answers with bytes that are not an
// ack, and HangsUp closes the connection; both must end the wait well before the timeout. messages
// is never started, yet its send still reaches the peer, and its local receiver gets the message
// in every case.
TEST_F(ShellMessagesTest, PeersThatDoNotAnswerProperlyCannotHoldTheSender) {
    enum class Peer { Silent, Garbage, HangsUp };
    const struct {
        Peer peer;
        qint64 atLeastMs, belowMs;
    } cases[] = {{Peer::Silent, 280, 1500}, {Peer::Garbage, 0, 250}, {Peer::HangsUp, 0, 250}};
    for (const auto& c : cases) {
        const QString name = folder() + QString("/peer%1.sock").arg(int(c.peer));
        QDir().mkpath(folder());
        QLocalServer peer;
        ASSERT_TRUE(peer.listen(name));
        QObject::connect(&peer, &QLocalServer::newConnection, [&] {
            QLocalSocket* s = peer.nextPendingConnection();
            if (c.peer == Peer::Garbage) s->write("garbage answer!!");
            if (c.peer == Peer::HangsUp) s->disconnectFromServer();
        });
        ShellMessages messages;
        messages.setTimeoutMs(300);
        Recorder local;
        messages.addReceiver(&local);
        QElapsedTimer timer;
        timer.start();
        messages.send(ShellMessage::Links, 0);
        EXPECT_GE(timer.elapsed(), c.atLeastMs) << int(c.peer);
        EXPECT_LT(timer.elapsed(), c.belowMs) << int(c.peer);
        EXPECT_EQ(local.got.size(), 1u);
        peer.close();
    }
}

// Each case opens a new connection; every case except the unfinished prefix must make the copy
// drop the connection within 300 ms.
TEST_F(ShellMessagesTest, IgnoresWhatIsNotARecord) {
    ShellMessages messages;
    ASSERT_TRUE(messages.start());
    Recorder receiver;
    messages.addReceiver(&receiver);

    const struct {
        const char* what;
        QByteArray bytes;
        bool hangsUp;
    } cases[] = {
        {"text", "hello there, copy of the program", true},
        {"oversized", QByteArray(1 << 20, 'x'), true},
        {"unknown kind", record(Frame::Type::Send, 9, 0, 1), true},
        {"unasked ack", record(Frame::Type::Ack, 0, 0, 1), true},
        {"bad start", "Kx", true},
        {"unfinished", "KvSM", false},
    };
    for (const auto& c : cases) {
        QLocalSocket raw;
        raw.connectToServer(messages.socketPath());
        ASSERT_TRUE(raw.waitForConnected(1000)) << c.what;
        raw.write(c.bytes);
        // A record cut short gives no sign: the copy waits quietly for the rest, so no hang-up
        // within a while is all there is to see.
        const bool hungUp =
            waitUntil([&] { return raw.state() == QLocalSocket::UnconnectedState; }, 300);
        EXPECT_EQ(hungUp, c.hangsUp) << c.what;
        // Drops the connection before the next case, so each case starts on a new one.
        raw.abort();
    }
    // None of them reached a window; the acknowledged record below shows that none came late.
    EXPECT_TRUE(receiver.got.empty());

    // Still answering: a proper record is handled and acknowledged under its own sequence.
    QLocalSocket raw;
    raw.connectToServer(messages.socketPath());
    ASSERT_TRUE(raw.waitForConnected(1000));
    // The kind is the message's number, the param is 7 and the sequence 99; the ack must repeat
    // 99, with kind and param both 0.
    raw.write(record(Frame::Type::Send, quint8(ShellMessage::Links), 7, 99));
    ASSERT_TRUE(waitUntil([&] { return raw.bytesAvailable() >= Frame::Size; }, 2000));
    EXPECT_EQ(Frame::decode(raw.read(Frame::Size)), (Frame::Record{Frame::Type::Ack, 0, 0, 99}));
    EXPECT_EQ(receiver.got, (Got{{ShellMessage::Links, 7}}));
}

// The other half of ExchangesWithAnotherProcess, run in a second process of this program.
TEST(ShellMessagesPeer, AnswersTheFirstCopy) {
    // Only ExchangesWithAnotherProcess sets this variable, so in an ordinary run this test is
    // skipped.
    const QString folder = qEnvironmentVariable("KELVANE_SHELLMSG_PEER_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "runs only as the second process of the exchange";
    ShellMessages messages(folder);
    ASSERT_TRUE(messages.start());
    Recorder receiver;
    messages.addReceiver(&receiver);
    ASSERT_TRUE(waitUntil([&] { return !receiver.got.empty(); }, 20000));
    ASSERT_EQ(receiver.got.front().first, ShellMessage::Bookmarks);
    // Answers with param + 1, so the 41 sent by the first process comes back as History 42.
    messages.send(ShellMessage::History, receiver.got.front().second + 1);
}

TEST_F(ShellMessagesTest, ExchangesWithAnotherProcess) {
    ShellMessages messages;
    ASSERT_TRUE(messages.start());
    Recorder receiver;
    messages.addReceiver(&receiver);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KELVANE_SHELLMSG_PEER_DIR", folder());
    second.setProcessEnvironment(env);
    // Runs this same binary, filtered so that the child process runs only the peer test.
    second.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=ShellMessagesPeer.AnswersTheFirstCopy"});
    ASSERT_TRUE(second.waitForStarted());
    // Waits until the child is listening, so that the send below cannot go out before the child is
    // there to receive it.
    ASSERT_TRUE(waitUntil([&] { return messages.anotherCopyRunning(); }, 20000));

    messages.send(ShellMessage::Bookmarks, 41);
    EXPECT_TRUE(waitUntil([&] { return receiver.got.size() == 2; }, 20000));
    EXPECT_EQ(receiver.got, (Got{{ShellMessage::Bookmarks, 41}, {ShellMessage::History, 42}}));
    ASSERT_TRUE(second.waitForFinished(20000));
    // If the child failed, its gtest output is shown with the failure.
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
}
