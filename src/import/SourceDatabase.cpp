#include "import/SourceDatabase.h"
#include "platform/PosixFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int g_lockWaitMs = 2000;

// SQLite's lock bytes (the same on every unix build): a reader holds a read lock on the shared
// range; a writer about to change the file holds the pending byte or the whole shared range;
// a writer with a transaction open holds the reserved byte.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

// Locks of the open file description: they conflict with SQLite's locks of any process,
// this one included, and closing another descriptor of the file does not drop them.
bool lockRange(int fd, short type, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return Posix::RetryOnInterrupt([&] { return ::fcntl(fd, F_OFD_SETLK, &lock); }) == 0;
}

// Whether another program holds a write lock on the range (nothing is taken).
bool writeLocked(int fd, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
    return lock.l_type != F_UNLCK;
}

using Posix::UniqueFd;
constexpr int kReadFlags = O_RDONLY | O_NOCTTY;

// Copies the whole file behind `in` to `target`; false with the reason.
bool copyTo(const UniqueFd& in, const QString& target, QString& why) {
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        why = out.errorString();
        return false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qint64 at = 0;;) {
        const qint64 n = in.readAt(buffer.data(), buffer.size(), at);
        if (n < 0) {
            why = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (n == 0) break;
        if (out.write(buffer.constData(), n) != n) {
            why = out.errorString();
            return false;
        }
        at += n;
    }
    if (!out.flush()) {
        why = out.errorString();
        return false;
    }
    return true;
}

// A rollback journal that holds a transaction (its header's magic number is there).
bool liveJournal(const QString& path) {
    const UniqueFd fd(path, kReadFlags);
    if (!fd.isOpen()) return false;
    static const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    char head[8];
    return fd.readAt(head, 8, 0) == 8 && std::memcmp(head, magic, 8) == 0;
}

} // namespace

SourceDatabase::~SourceDatabase() {
    if (m_db) sqlite3_close(m_db);
}

void SourceDatabase::setLockWait(int milliseconds) {
    g_lockWaitMs = milliseconds;
}

bool SourceDatabase::fail(const QString& why) {
    m_error = why;
    return false;
}

bool SourceDatabase::LooksLikeSqlite(const QByteArray& head) {
    return head.startsWith(QByteArrayLiteral("SQLite format 3\0"));
}

bool SourceDatabase::open(const QString& path) {
    m_path = path;
    m_error.clear();
    const QFileInfo info(path);
    if (!info.exists()) return fail(path + QStringLiteral(": there is no such file."));
    if (!info.isFile()) return fail(path + QStringLiteral(": not a file."));
    m_copy = std::make_unique<QTemporaryDir>();
    if (!m_copy->isValid())
        return fail(QStringLiteral("No temporary folder for a copy of ") + path + ": " +
                    m_copy->errorString());
    if (!copySource(m_copy->path())) return false;
    const QByteArray copy = QFile::encodeName(m_copy->filePath(QStringLiteral("source.sqlite")));
    if (sqlite3_open_v2(copy.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return fail(path + QStringLiteral(" cannot be opened: ") +
                    QString::fromUtf8(sqlite3_errmsg(m_db)));
    bool read = false;
    if (!query("SELECT count(*) FROM sqlite_master", [&](const QVariant*, int) { read = true; }))
        return false;
    return read || fail(path + QStringLiteral(" is damaged."));
}

bool SourceDatabase::copySource(const QString& folder) {
    const QString& path = m_path;
    UniqueFd db(path, kReadFlags);
    if (!db.isOpen())
        return fail(path + QStringLiteral(" cannot be read: ") +
                    QString::fromLocal8Bit(std::strerror(errno)));
    char head[100];
    if (db.readAt(head, sizeof head, 0) != qint64(sizeof head) ||
        !LooksLikeSqlite(QByteArray(head, sizeof head)))
        return fail(path + QStringLiteral(" is not an SQLite database (damaged, or a file of "
                                          "another kind)."));
    const bool wal = head[18] == 2;
    const QString journal = path + QStringLiteral("-journal");

    // A read lock as SQLite's readers take it keeps a writer from changing the file while it
    // is copied. A writer that keeps the file locked between its transactions (browsers do)
    // holds the lock all the time; only a transaction in progress is waited for.
    bool shared = false;
    QDeadlineTimer deadline(g_lockWaitMs);
    for (;;) {
        if (lockRange(db.get(), F_RDLCK, kPendingByte, 1)) {
            shared = lockRange(db.get(), F_RDLCK, kSharedFirst, kSharedSize);
            lockRange(db.get(), F_UNLCK, kPendingByte, 1);
            if (shared) break;
        }
        // A write-ahead log is checked by SQLite frame by frame: an unfinished append is
        // left out of the copy as it would be after a crash.
        const bool writing = !wal && liveJournal(journal);
        if (!writing) break;
        if (deadline.hasExpired())
            return fail(path + QStringLiteral(" is locked: another program is writing to it. "
                                              "Close that browser and try again."));
        QThread::msleep(50);
    }

    QString why;
    if (!copyTo(db, folder + QStringLiteral("/source.sqlite"), why))
        return fail(path + QStringLiteral(" cannot be copied: ") + why);
    const UniqueFd log(path + QStringLiteral("-wal"), kReadFlags);
    if (log.isOpen() && !copyTo(log, folder + QStringLiteral("/source.sqlite-wal"), why))
        return fail(path + QStringLiteral("-wal cannot be copied: ") + why);
    // The journal of a transaction broken off (nobody holds the file for writing): SQLite
    // rolls the copy back with it, as it would the file itself.
    if (shared && !wal && !writeLocked(db.get(), kReservedByte, 1) && liveJournal(journal)) {
        const UniqueFd j(journal, kReadFlags);
        if (!copyTo(j, folder + QStringLiteral("/source.sqlite-journal"), why))
            return fail(journal + QStringLiteral(" cannot be copied: ") + why);
    }
    if (shared) lockRange(db.get(), F_UNLCK, kSharedFirst, kSharedSize);
    return true;
}

bool SourceDatabase::hasTables(const QStringList& names) {
    QStringList found;
    query("SELECT name FROM sqlite_master WHERE type = 'table'",
          [&](const QVariant* c, int) { found << c[0].toString(); });
    for (const QString& name : names)
        if (!found.contains(name)) return false;
    return true;
}

bool SourceDatabase::query(const char* sql,
                           const std::function<void(const QVariant* columns, int count)>& row) {
    if (!m_db) return fail(m_path + QStringLiteral(" is not open."));
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        const int count = sqlite3_column_count(statement);
        QVariant columns[16];
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int i = 0; i < count && i < 16; ++i) {
                switch (sqlite3_column_type(statement, i)) {
                case SQLITE_INTEGER:
                    columns[i] = qint64(sqlite3_column_int64(statement, i));
                    break;
                case SQLITE_FLOAT:
                    columns[i] = sqlite3_column_double(statement, i);
                    break;
                case SQLITE_NULL:
                    columns[i] = QVariant();
                    break;
                default: {
                    const auto* text =
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                    columns[i] = QString::fromUtf8(text, sqlite3_column_bytes(statement, i));
                }
                }
            }
            row(columns, std::min(count, 16));
        }
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(statement);
    if (rc == SQLITE_DONE) return true;
    if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB)
        return fail(m_path + QStringLiteral(" is damaged: ") + message);
    return fail(m_path + QStringLiteral(" cannot be read: ") + message);
}
