/*
 * Tests the POSIX file helpers. ReadFull must keep reading through signal interruptions and short
 * pipe reads. UniqueFd must open with close-on-exec, read and write at offsets, hand its
 * descriptor over on move and report itself closed after close.
 */
#include "platform/PosixFile.h"
#include "support/Sandbox.h"

#include <QFile>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

using namespace Posix;

class PosixFileTest : public SandboxTest {};

namespace {
// Does nothing; installing it replaces the default action of SIGUSR1, which ends the process, so
// the signal only interrupts the blocked read.
void ignoreSignal(int) {}
} // namespace

// A read that a signal interrupts goes on and still gets every byte.
TEST(PosixFile, ReadsGoOnAfterASignal) {
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = ignoreSignal; // without SA_RESTART: the blocked read fails with EINTR
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const UniqueFd in(ends[0]), out(ends[1]);
    const pthread_t reader = pthread_self();
    // The signals and the two separate writes make ReadFull both retry after EINTR and keep
    // looping after a 3-byte read to reach 7 bytes.
    std::thread writer([&] {
        const auto interrupt = [&] {
            for (int n = 0; n < 10; ++n) {
                pthread_kill(reader, SIGUSR1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        };
        interrupt();
        EXPECT_TRUE(WriteFull(out.get(), "abc", 3));
        interrupt();
        EXPECT_TRUE(WriteFull(out.get(), "defg", 4));
    });
    char got[7] = {};
    const qint64 n = ReadFull(in.get(), got, sizeof got);
    writer.join();
    // Restores the earlier handler so later tests keep their SIGUSR1 behaviour.
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(QByteArray(got, 7), "abcdefg");
}

TEST_F(PosixFileTest, ReadsAndWritesAtAPlace) {
    const QString path = root() + "/f";
    UniqueFd fd(path, O_RDWR | O_CREAT, 0600);
    ASSERT_TRUE(fd.isOpen());
    EXPECT_GE(fcntl(fd.get(), F_GETFD) & FD_CLOEXEC, 1); // never passed on to a program started
    ASSERT_TRUE(fd.writeAt("0123456789", 10, 0));
    ASSERT_TRUE(fd.writeAt("xy", 2, 4));
    EXPECT_EQ(fd.size(), 10);
    char buffer[16] = {};
    // Asking for 16 bytes from offset 2 of a 10-byte file yields the 8 that remain.
    EXPECT_EQ(fd.readAt(buffer, 16, 2), 8); // the file ends first
    EXPECT_EQ(QByteArray(buffer, 8), "23xy6789");

    UniqueFd moved(std::move(fd));
    EXPECT_FALSE(fd.isOpen());
    const int number = moved.get();
    EXPECT_TRUE(moved.close());
    EXPECT_FALSE(moved.isOpen());
    EXPECT_EQ(fcntl(number, F_GETFD), -1); // closed
    EXPECT_EQ(moved.readAt(buffer, 1, 0), -1);
    EXPECT_FALSE(UniqueFd(root() + "/missing", O_RDONLY).isOpen());
}
