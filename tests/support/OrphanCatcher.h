#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// While it lives, the processes a child program leaves behind (its own children, programs it
// started detached) become children of this process once their parent has ended, so a test can
// wait until every one of them has ended: what they were going to do is done by then.
class OrphanCatcher {
public:
    OrphanCatcher() : m_before(children()) { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~OrphanCatcher() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    OrphanCatcher(const OrphanCatcher&) = delete;
    OrphanCatcher& operator=(const OrphanCatcher&) = delete;

    // Waits until every process that became ours since this catcher was made has ended (and
    // reaps it). Call it once the child program itself has finished.
    bool waitForOrphans(int ms = 20000) const {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            bool running = false;
            for (const pid_t pid : children())
                if (!m_before.contains(pid) && ::waitpid(pid, nullptr, WNOHANG) == 0)
                    running = true;
            if (!running) return true;
            if (deadline.hasExpired()) return false;
            QThread::msleep(10);
        }
    }

private:
    // The processes whose parent is this process (zombies included), from /proc.
    static QSet<pid_t> children() {
        QSet<pid_t> found;
        const pid_t self = ::getpid();
        const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            bool number = false;
            const pid_t pid = pid_t(entry.toInt(&number));
            if (!number) continue;
            QFile stat("/proc/" + entry + "/stat");
            if (!stat.open(QIODevice::ReadOnly)) continue;
            // "pid (name) state ppid ...": the name may hold blanks and parentheses.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields[1].toInt() == self) found.insert(pid);
        }
        return found;
    }

    QSet<pid_t> m_before;
};
