#include "history/HistoryFile.h"

#include "history/HistoryDate.h"
#include "history/HistoryLock.h"
#include "navigation/UrlUtils.h"
#include "platform/PosixFile.h"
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

// Records read in one system call.
constexpr qint64 kBlockRecords = 2048;

using Posix::UniqueFd;

enum class Order { OldestFirst, NewestFirst };

// Shows records first..last (numbered from 1) to `visit(number, record)`, in the given order,
// until it answers false; they are read a block at a time. False when a block could not be
// read whole (errno says why).
template <typename Visit>
bool forEachRecord(const UniqueFd& fd, qint64 first, qint64 last, Order order, Visit visit) {
    QByteArray block;
    const qint64 blocks = last < first ? 0 : (last - first) / kBlockRecords + 1;
    for (qint64 b = 0; b < blocks; ++b) {
        const qint64 from = order == Order::OldestFirst
                                ? first + b * kBlockRecords
                                : std::max(first, last - (b + 1) * kBlockRecords + 1);
        const qint64 to = order == Order::OldestFirst ? std::min(last, from + kBlockRecords - 1)
                                                      : last - b * kBlockRecords;
        const qint64 length = (to - from + 1) * RecordLength;
        block.resize(length);
        if (fd.readAt(block.data(), length, (from - 1) * RecordLength) != length) return false;
        for (qint64 k = 0; k <= to - from; ++k) {
            const qint64 i = order == Order::OldestFirst ? from + k : to - k;
            if (!visit(i, block.constData() + (i - from) * RecordLength)) return true;
        }
    }
    return true;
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
    UniqueFd fd(m_path, O_RDONLY);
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
    UniqueFd fd(m_path, O_RDWR);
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
    const bool read =
        forEachRecord(fd, 2, count, Order::NewestFirst, [&](qint64 i, const char* rec) {
            if (!HistoryAddressEquals(rec, address)) return true;
            const HistoryRecord old = HistoryRecord::fromBytes(rec);
            match = i;
            keptFirst = old.firstVisit;
            keptCount = std::max<qint32>(old.visitCount, 0);
            return false;
        });
    if (!read) {
        fail(QStringLiteral("The history file cannot be read: ") + systemError());
        SetHistoryFileReadOnly(m_path);
        return RecordResult::Failed;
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
    UniqueFd in(m_path, O_RDONLY);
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
    // the whole file to disk).
    qint64 firstDropped = 0;
    if (!forEachRecord(in, 2, count, Order::OldestFirst, [&](qint64 i, const char* rec) {
            if (dropped(rec)) firstDropped = i;
            return firstDropped == 0;
        }))
        return fail(QStringLiteral("The history file cannot be read: ") + systemError());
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
    // Records before the first one dropped are kept as they are (the header among them); kept
    // records are gathered and go out a block at a time.
    QByteArray kept;
    kept.reserve(kBlockRecords * RecordLength);
    bool written = true;
    const bool read =
        forEachRecord(in, 1, count, Order::OldestFirst, [&](qint64 i, const char* rec) {
            if (i < firstDropped || !dropped(rec)) kept.append(rec, RecordLength);
            if (kept.size() >= kBlockRecords * RecordLength) {
                written = out.write(kept);
                kept.resize(0);
            }
            return written;
        });
    if (!read) return abandon(QStringLiteral("The history file cannot be read: ") + systemError());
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
    UniqueFd fd(m_path, O_RDONLY);
    SetHistoryFileReadOnly(m_path);
    const qint64 size = fd.isOpen() ? fd.size() : -1;
    if (size < 0)
        return fail(QStringLiteral("The history file cannot be opened: ") + systemError());
    const qint64 count = size / RecordLength;
    char header[RecordLength];
    if (count < 1 || fd.readAt(header, RecordLength, 0) != RecordLength ||
        !HasHistoryHeader(header))
        return fail(QStringLiteral("Not a history file: ") + m_path);
    if (!forEachRecord(fd, 2, count, Order::OldestFirst, [&](qint64, const char* rec) {
            if (!IsBlankHistoryRecord(rec)) records.append(HistoryRecord::fromBytes(rec));
            return true;
        }))
        return fail(QStringLiteral("The history file cannot be read: ") + systemError());
    return true;
}

bool HistoryFile::ScanNewestFirst(const std::function<void(const char* record)>& visit) {
    m_error.clear();
    HistoryLock lock(m_path, m_lockTimeout);
    if (!lock.locked()) return fail(QStringLiteral("The history file is busy."));
    if (validateLocked() == Validity::Failed) return false;
    UniqueFd fd(m_path, O_RDONLY);
    SetHistoryFileReadOnly(m_path);
    const qint64 size = fd.isOpen() ? fd.size() : -1;
    if (size < 0)
        return fail(QStringLiteral("The history file cannot be opened: ") + systemError());
    if (!forEachRecord(fd, 2, size / RecordLength, Order::NewestFirst,
                       [&](qint64, const char* rec) {
                           visit(rec);
                           return true;
                       }))
        return fail(QStringLiteral("The history file cannot be read: ") + systemError());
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
