#include "history/HistoryFile.h"

#include "history/HistoryDate.h"
#include "history/HistoryLock.h"
#include "navigation/UrlUtils.h"
#include "platform/SafeSave.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace HistoryFormat;

namespace {

// Records read or written in one system call.
constexpr qint64 kBlockRecords = 2048;

// An open file descriptor, closed on every way out.
class Fd {
public:
    Fd(const QString& path, int flags) {
        const QByteArray native = QFile::encodeName(path);
        do {
            m_fd = ::open(native.constData(), flags | O_CLOEXEC);
        } while (m_fd < 0 && errno == EINTR);
    }
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int get() const { return m_fd; }
    bool close() {
        if (m_fd < 0) return true;
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0;
    }
    qint64 size() const {
        struct stat st {};
        return ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : -1;
    }
    // Reads exactly `length` bytes unless the file ends first; -1 on an error.
    qint64 readAt(char* buffer, qint64 length, qint64 offset) const {
        qint64 done = 0;
        while (done < length) {
            const ssize_t n = ::pread(m_fd, buffer + done, size_t(length - done), offset + done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return -1;
            if (n == 0) break;
            done += n;
        }
        return done;
    }
    bool writeAt(const char* data, qint64 length, qint64 offset) const {
        qint64 done = 0;
        while (done < length) {
            const ssize_t n = ::pwrite(m_fd, data + done, size_t(length - done), offset + done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += n;
        }
        return true;
    }

private:
    int m_fd = -1;
};

// Reads records first..last (numbered from 1) into the buffer; false on a short read.
bool readRecords(const Fd& fd, qint64 first, qint64 last, QByteArray& buffer) {
    const qint64 length = (last - first + 1) * RecordLength;
    buffer.resize(length);
    return fd.readAt(buffer.data(), length, (first - 1) * RecordLength) == length;
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

HistoryFile::HistoryFile(QString path)
    : m_path(std::move(path)), m_now([] { return QDateTime::currentDateTime(); }) {}

bool HistoryFile::fail(const QString& what) {
    m_error = what;
    return false;
}

// ---- header ------------------------------------------------------------------------------

HistoryFile::Validity HistoryFile::validateLocked() {
    const QByteArray native = QFile::encodeName(m_path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        if (errno != ENOENT) {
            fail(QStringLiteral("The history file cannot be read: ") + systemError());
            return Validity::Failed;
        }
        return createLocked() ? Validity::Recreated : Validity::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(QStringLiteral("Not a file: ") + m_path);
        return Validity::Failed;
    }
    SetHistoryFileWritable(m_path); // also gives the owner read access back
    Fd fd(m_path, O_RDONLY);
    char header[RecordLength];
    const qint64 got = fd.isOpen() ? fd.readAt(header, RecordLength, 0) : -1;
    if (got < 0) {
        // We cannot tell a damaged file from a passing fault: leave it as it is.
        SetHistoryFileReadOnly(m_path);
        fail(QStringLiteral("The history file cannot be read: ") + systemError());
        return Validity::Failed;
    }
    fd.close();
    if (got == RecordLength && HasHistoryHeader(header)) {
        SetHistoryFileReadOnly(m_path);
        return Validity::Valid;
    }
    // A damaged file still holds the user's visits: it is kept aside, never written over.
    if (st.st_size > 0 && !keepDamagedAside()) {
        SetHistoryFileReadOnly(m_path);
        return Validity::Failed;
    }
    return createLocked() ? Validity::Recreated : Validity::Failed;
}

bool HistoryFile::keepDamagedAside() {
    const QFileInfo info(m_path);
    const QString prefix = info.fileName() + QStringLiteral(".damaged-");
    const QString day = m_now().date().toString(Qt::ISODate);
    QString aside = m_path + QStringLiteral(".damaged-") + day;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = m_path + QStringLiteral(".damaged-") + day + u'-' + QString::number(n);
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(aside).constData()) !=
        0) {
        fail(QStringLiteral("The damaged history file cannot be kept aside: ") + systemError());
        qWarning().noquote() << "History:" << m_error << m_path;
        return false;
    }
    qWarning().noquote() << "History: the file" << m_path
                         << "was damaged (its header is not a history header); it is kept as"
                         << aside << "and a new one is started.";
    // The three newest copies are kept: by day, then by their number within the day.
    QDir folder = info.absoluteDir();
    QStringList copies = folder.entryList({prefix + u'*'}, QDir::Files | QDir::System);
    const auto order = [&prefix](const QString& name) {
        const QString rest = name.mid(prefix.size());
        const int number = rest.size() > 10 ? rest.mid(11).toInt() : 1;
        return std::make_pair(rest.left(10), number);
    };
    std::sort(copies.begin(), copies.end(),
              [&](const QString& a, const QString& b) { return order(a) > order(b); });
    for (qsizetype i = 3; i < copies.size(); ++i)
        folder.remove(copies[i]);
    return true;
}

bool HistoryFile::createLocked() {
    if (QFile::exists(m_path)) SetHistoryFileWritable(m_path);
    QString why;
    if (!SaveWholeFile(m_path, HistoryHeaderRecord(), &why)) {
        SetHistoryFileReadOnly(m_path);
        return fail(QStringLiteral("The history file cannot be written: ") + why);
    }
    SetHistoryFileReadOnly(m_path);
    return true;
}

bool HistoryFile::CreateHistoryFile() {
    m_error.clear();
    HistoryLock lock(m_path, m_lockTimeout);
    if (!lock.locked()) return fail(QStringLiteral("The history file is busy."));
    return createLocked();
}

bool HistoryFile::ValidateHistoryFile() {
    m_error.clear();
    HistoryLock lock(m_path, m_lockTimeout);
    if (!lock.locked()) return fail(QStringLiteral("The history file is busy."));
    return validateLocked() == Validity::Valid;
}

// ---- recording ---------------------------------------------------------------------------

HistoryFile::RecordResult HistoryFile::record(const QString& url, const QString& title) {
    m_error.clear();
    QString address = url.trimmed();
    if (!CleanPageUrl(address, CleanMode::Check)) return RecordResult::Refused;
    address = SplitAtHash(address, false).trimmed();
    // An empty address would be stored as a blanked record: no visit at all.
    if (address.isEmpty()) return RecordResult::Refused;

    HistoryLock lock(m_path, m_lockTimeout);
    if (!lock.locked()) {
        fail(QStringLiteral("The history file is busy."));
        return RecordResult::Failed;
    }
    return recordLocked(EncodeHistoryAddress(address), EncodeHistoryTitle(title.trimmed()));
}

HistoryFile::RecordResult HistoryFile::recordLocked(const QByteArray& address,
                                                    const QByteArray& title) {
    if (validateLocked() == Validity::Failed) return RecordResult::Failed;
    SetHistoryFileWritable(m_path);
    Fd fd(m_path, O_RDWR);
    const qint64 size = fd.isOpen() ? fd.size() : -1;
    if (size < 0) {
        fail(QStringLiteral("The history file cannot be opened: ") + systemError());
        SetHistoryFileReadOnly(m_path);
        return RecordResult::Failed;
    }
    qint64 count = size / RecordLength;

    // The newest records first: a page visited again is usually near the end. A long address is
    // looked for as it is stored, cut to its field.
    qint64 match = 0;
    double keptFirst = 0.0;
    qint32 keptCount = 0;
    QByteArray block;
    for (qint64 last = count; last >= 2 && match == 0;) {
        const qint64 first = std::max<qint64>(2, last - kBlockRecords + 1);
        if (!readRecords(fd, first, last, block)) {
            fail(QStringLiteral("The history file cannot be read: ") + systemError());
            SetHistoryFileReadOnly(m_path);
            return RecordResult::Failed;
        }
        for (qint64 i = last; i >= first; --i) {
            const char* rec = block.constData() + (i - first) * RecordLength;
            if (HistoryAddressEquals(rec, address)) {
                const HistoryRecord old = HistoryRecord::fromBytes(rec);
                match = i;
                keptFirst = old.firstVisit;
                keptCount = std::max<qint32>(old.visitCount, 0);
                break;
            }
        }
        last = first - 1;
    }

    if (count < 2) count = 1;
    const double now = ToHistoryDate(m_now());
    const qint32 visits = keptCount == INT_MAX ? INT_MAX : keptCount + 1;
    const QByteArray fresh =
        MakeHistoryRecord(address, title, keptCount == 0 ? now : keptFirst, now, visits);

    // When the newest record already holds the address (a page that only changed its fragment,
    // or a reload), the visit updates it where it stands: the file does not grow.
    const bool inPlace = match != 0 && match == count;
    // Otherwise the visit goes in first: should that fail, the file is as it was; should the
    // blanking fail after it, the visit is kept twice rather than lost.
    if (!fd.writeAt(fresh.constData(), RecordLength,
                    (inPlace ? match - 1 : count) * RecordLength)) {
        fail(QStringLiteral("The history file cannot be written: ") + systemError());
        if (::ftruncate(fd.get(), size) != 0) { /* a partial record is ignored when read */
        }
        fd.close();
        SetHistoryFileReadOnly(m_path);
        return RecordResult::Failed;
    }
    bool ok = true;
    if (match != 0 && !inPlace) {
        const QByteArray blank(AddressLength, ' ');
        ok = fd.writeAt(blank.constData(), AddressLength, (match - 1) * RecordLength);
        if (!ok) fail(QStringLiteral("The earlier record cannot be blanked: ") + systemError());
    }
    if (!fd.close() && ok) {
        ok = false;
        fail(QStringLiteral("The history file cannot be written: ") + systemError());
    }
    SetHistoryFileReadOnly(m_path);
    return ok ? RecordResult::Recorded : RecordResult::Failed;
}

// ---- expiry ------------------------------------------------------------------------------

bool HistoryFile::ExpireHistory(HistoryExpireMode mode, const QDateTime& cutoff) {
    m_error.clear();
    HistoryLock lock(m_path, m_lockTimeout);
    if (!lock.locked()) return fail(QStringLiteral("The history file is busy."));
    if (mode == HistoryExpireMode::Clear || !QFile::exists(m_path)) return createLocked();
    switch (validateLocked()) {
    case Validity::Failed:
        return false;
    case Validity::Recreated:
        return true; // damaged: nothing left to compact
    case Validity::Valid:
        break;
    }
    return compactLocked(mode, cutoff);
}

bool HistoryFile::compactLocked(HistoryExpireMode mode, const QDateTime& cutoff) {
    Fd in(m_path, O_RDONLY);
    const qint64 size = in.isOpen() ? in.size() : -1;
    if (size < 0)
        return fail(QStringLiteral("The history file cannot be opened: ") + systemError());
    const qint64 count = size / RecordLength;
    const bool expire = mode == HistoryExpireMode::Expire;
    const double cut = ToHistoryDate(cutoff);
    // A last visit that is not a number counts as expired.
    const auto dropped = [&](const char* rec) {
        return IsBlankHistoryRecord(rec) || (expire && !(HistoryLastVisit(rec) >= cut));
    };

    // Most starts drop nothing: the file is only read then, never rewritten (a rewrite syncs
    // the whole file to disk). Records before the first one dropped are copied as they are.
    QByteArray block;
    qint64 firstDropped = 0;
    for (qint64 first = 2; firstDropped == 0 && first <= count; first += kBlockRecords) {
        const qint64 last = std::min(count, first + kBlockRecords - 1);
        if (!readRecords(in, first, last, block))
            return fail(QStringLiteral("The history file cannot be read: ") + systemError());
        for (qint64 i = first; i <= last; ++i) {
            if (dropped(block.constData() + (i - first) * RecordLength)) {
                firstDropped = i;
                break;
            }
        }
    }
    if (firstDropped == 0) return true;

    // The compacted file is written beside the old one and renamed over it only when complete.
    SetHistoryFileWritable(m_path);
    SafeSave out(m_path);
    const auto abandon = [&](const QString& why) {
        out.cancel();
        SetHistoryFileReadOnly(m_path);
        return fail(why);
    };
    if (!out.open())
        return abandon(QStringLiteral("The history file cannot be compacted: ") +
                       out.errorString());
    // Kept records are gathered and go out a block at a time.
    QByteArray kept;
    bool written = true;
    for (qint64 first = 1; written && first < firstDropped; first += kBlockRecords) {
        const qint64 last = std::min(firstDropped - 1, first + kBlockRecords - 1);
        if (!readRecords(in, first, last, kept))
            return abandon(QStringLiteral("The history file cannot be read: ") + systemError());
        written = out.write(kept);
    }
    kept.resize(0);
    for (qint64 first = firstDropped; written && first <= count; first += kBlockRecords) {
        const qint64 last = std::min(count, first + kBlockRecords - 1);
        if (!readRecords(in, first, last, block))
            return abandon(QStringLiteral("The history file cannot be read: ") + systemError());
        for (qint64 i = 0; i <= last - first; ++i) {
            const char* rec = block.constData() + i * RecordLength;
            if (!dropped(rec)) kept.append(rec, RecordLength);
        }
        if (kept.size() >= kBlockRecords * RecordLength) {
            written = out.write(kept);
            kept.resize(0);
        }
    }
    written = written && out.write(kept);
    if (!written)
        return abandon(QStringLiteral("The history file cannot be compacted: ") +
                       out.errorString());
    in.close();
    if (!out.commit())
        return abandon(QStringLiteral("The history file cannot be compacted: ") +
                       out.errorString());
    SetHistoryFileReadOnly(m_path);
    return true;
}

// ---- reading -----------------------------------------------------------------------------

bool HistoryFile::ReadLiveRecords(QList<HistoryRecord>& records) {
    m_error.clear();
    records.clear();
    HistoryLock lock(m_path, m_lockTimeout);
    if (!lock.locked()) return fail(QStringLiteral("The history file is busy."));
    if (!QFile::exists(m_path)) return true;
    SetHistoryFileWritable(m_path);
    Fd fd(m_path, O_RDONLY);
    SetHistoryFileReadOnly(m_path);
    const qint64 size = fd.isOpen() ? fd.size() : -1;
    if (size < 0)
        return fail(QStringLiteral("The history file cannot be opened: ") + systemError());
    const qint64 count = size / RecordLength;
    QByteArray block;
    if (count < 1 || !readRecords(fd, 1, 1, block) || !HasHistoryHeader(block.constData()))
        return fail(QStringLiteral("Not a history file: ") + m_path);
    for (qint64 first = 2; first <= count; first += kBlockRecords) {
        const qint64 last = std::min(count, first + kBlockRecords - 1);
        if (!readRecords(fd, first, last, block))
            return fail(QStringLiteral("The history file cannot be read: ") + systemError());
        for (qint64 i = 0; i <= last - first; ++i) {
            const char* rec = block.constData() + i * RecordLength;
            if (!IsBlankHistoryRecord(rec)) records.append(HistoryRecord::fromBytes(rec));
        }
    }
    return true;
}

bool HistoryFile::ScanNewestFirst(const std::function<void(const char* record)>& visit) {
    m_error.clear();
    HistoryLock lock(m_path, m_lockTimeout);
    if (!lock.locked()) return fail(QStringLiteral("The history file is busy."));
    if (validateLocked() == Validity::Failed) return false;
    Fd fd(m_path, O_RDONLY);
    SetHistoryFileReadOnly(m_path);
    const qint64 size = fd.isOpen() ? fd.size() : -1;
    if (size < 0)
        return fail(QStringLiteral("The history file cannot be opened: ") + systemError());
    QByteArray block;
    for (qint64 last = size / RecordLength; last >= 2;) {
        const qint64 first = std::max<qint64>(2, last - kBlockRecords + 1);
        if (!readRecords(fd, first, last, block))
            return fail(QStringLiteral("The history file cannot be read: ") + systemError());
        for (qint64 i = last; i >= first; --i)
            visit(block.constData() + (i - first) * RecordLength);
        last = first - 1;
    }
    return true;
}

// ---- by path -----------------------------------------------------------------------------

bool RecordVisit(const QString& historyFile, const QString& url, const QString& title) {
    return HistoryFile(historyFile).RecordVisit(url, title);
}

bool ExpireHistory(const QString& historyFile, HistoryExpireMode mode, const QDateTime& cutoff) {
    return HistoryFile(historyFile).ExpireHistory(mode, cutoff);
}

bool CreateHistoryFile(const QString& path) {
    return HistoryFile(path).CreateHistoryFile();
}

bool ValidateHistoryFile(const QString& path) {
    return HistoryFile(path).ValidateHistoryFile();
}
