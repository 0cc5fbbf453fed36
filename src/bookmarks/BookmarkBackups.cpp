/*
 * Keeps dated copies of a file in a "backups" folder next to it, named stem + "-" + label +
 * extension. A label is either a day or a day plus "." and a copy number. List parses these names
 * and returns them oldest first; prune deletes all but the newest Kept of them. DailyBackup reads
 * the file when it is constructed and writes the copy only in keep, so the copy holds the file as
 * it was before the caller saves over it. A day that already has a backup gets no new one. Restore
 * first keeps the current file under a free label for today and then overwrites the file with the
 * chosen backup.
 */
#include "bookmarks/BookmarkBackups.h"

#include "common/FileUtils.h"
#include "platform/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <utility>

namespace BookmarkBackups {

namespace {

// A bookmarks file is far smaller; a larger one is not copied whole into memory.
constexpr qint64 MaxBytes = qint64(1) << 31;

// The name of a file split into the part before its extension and the extension with its point.
void splitName(const QString& file, QString& stem, QString& extension) {
    // "bookmarks.txt" gives "bookmarks" and ".txt"; "a.b.c" gives "a.b" and ".c"; ".hidden" (dot
    // at position 0) or a name without a dot is all stem.
    const QString name = QFileInfo(file).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) {
        stem = name;
        extension.clear();
    } else {
        stem = name.left(dot);
        extension = name.mid(dot);
    }
}

// "2026-12-12" -> (the day, 1); "2026-12-12.3" -> (the day, 3). False for anything else.
bool parseLabel(const QString& label, QDate& date, int& copy) {
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:\\.(\\d{1,4}))?$"));
    const auto m = re.match(label);
    if (!m.hasMatch()) return false;
    date = QDate::fromString(m.captured(1), Qt::ISODate);
    copy = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
    return date.isValid() && copy >= 1;
}

bool writeCopy(const QString& to, const QByteArray& bytes, QString* error) {
    const QString folder = QFileInfo(to).absolutePath();
    // Records whether the folder existed before, so that a failed write removes only a folder made
    // here.
    const bool hadFolder = QFileInfo(folder).isDir();
    if (!MakePrivateFolder(folder)) {
        if (error) *error = QStringLiteral("The folder %1 cannot be made").arg(folder);
        return false;
    }
    if (SaveWholeFile(to, bytes, error)) return true;
    // A copy that failed (a full disk) leaves no empty folder behind.
    if (!hadFolder) QDir().rmdir(folder);
    return false;
}

bool copyFile(const QString& from, const QString& to, QString* error) {
    QByteArray bytes;
    // The write is not tried when the read fails or the file exceeds MaxBytes.
    return ReadRegularFile(from, MaxBytes, bytes, error) && writeCopy(to, bytes, error);
}

void prune(const QString& file) {
    const QList<Backup> all = List(file);
    // List is oldest first, so with N backups the first N - Kept are removed, and none when N <=
    // Kept.
    for (qsizetype i = 0; i + Kept < all.size(); ++i)
        QFile::remove(all[i].path);
}

// The first free label of `day`: the day itself, else the day with ".2", ".3"...
QString freeLabel(const QString& file, const QDate& day) {
    QString label = DayLabel(day);
    // The plain day counts as copy 1, so numbering starts at 2: day, day.2, day.3, up to the first
    // name not on disk.
    for (int n = 2; QFileInfo::exists(BackupPath(file, label)); ++n)
        label = DayLabel(day) + QLatin1Char('.') + QString::number(n);
    return label;
}

} // namespace

QString BackupFolder(const QString& file) {
    return QFileInfo(file).absolutePath() + QStringLiteral("/backups");
}

QString BackupPath(const QString& file, const QString& label) {
    QString stem, extension;
    splitName(file, stem, extension);
    // For file "/d/bookmarks.txt" and label "day.2" the path is "/d/backups/bookmarks-day.2.txt".
    return BackupFolder(file) + QLatin1Char('/') + stem + QLatin1Char('-') + label + extension;
}

QString DayLabel(const QDate& day) {
    return day.toString(Qt::ISODate);
}

QList<Backup> List(const QString& file) {
    QString stem, extension;
    splitName(file, stem, extension);
    const QString prefix = stem + QLatin1Char('-');
    QList<Backup> out;
    QList<int> copies;
    const QFileInfoList entries =
        QDir(BackupFolder(file)).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        // The length check keeps the label length below from going negative when the prefix and
        // the extension overlap in a short name.
        if (!name.startsWith(prefix) || !name.endsWith(extension) ||
            name.size() < prefix.size() + extension.size())
            continue;
        Backup b;
        b.label = name.mid(prefix.size(), name.size() - prefix.size() - extension.size());
        int copy = 0;
        // Files of another stem that share the prefix, or that carry a label that is not a day,
        // are skipped here.
        if (!parseLabel(b.label, b.date, copy)) continue;
        b.path = info.absoluteFilePath();
        b.size = info.size();
        out << b;
        copies << copy;
    }
    // Oldest first: by day, then by copy number.
    QList<int> order(out.size());
    // The copy numbers sit in a parallel list, so indices are sorted and the backups are gathered
    // in that order afterwards; the plain day (copy 1) sorts before ".2".
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return out[a].date != out[b].date ? out[a].date < out[b].date : copies[a] < copies[b];
    });
    QList<Backup> sorted;
    for (const int i : order)
        sorted << out[i];
    return sorted;
}

DailyBackup::DailyBackup(const QString& file, const QDate& today) : m_file(file) {
    if (!QFileInfo(file).isFile()) return; // nothing to keep yet
    const QString target = BackupPath(file, DayLabel(today));
    if (QFileInfo::exists(target)) return; // the day has its backup: the file as it was then
    // The bytes are read now; if the read fails m_target stays empty and keep writes nothing.
    if (ReadRegularFile(file, MaxBytes, m_bytes)) m_target = target;
}

bool DailyBackup::keep(QString* error) {
    if (m_target.isEmpty()) return true;
    // Clearing the target first makes a second keep return true without writing.
    const QString target = std::exchange(m_target, QString());
    if (!writeCopy(target, m_bytes, error)) return false;
    prune(m_file);
    return true;
}

bool KeepDailyBackup(const QString& file, const QDate& today, QString* error) {
    // Reading and writing happen together here, so this backs up the file as it is at this moment.
    return DailyBackup(file, today).keep(error);
}

bool Restore(const QString& file, const QString& label, const QDate& today, QString* error,
             QString* keptAs) {
    if (keptAs) keptAs->clear();
    const QList<Backup> all = List(file);
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const Backup& b) { return b.label == label; });
    if (found == all.end()) {
        if (error) *error = QStringLiteral("There is no backup of %1 from %2").arg(file, label);
        return false;
    }
    QByteArray bytes;
    // The backup is read before anything is changed, so a failed read leaves the file untouched.
    if (!ReadRegularFile(found->path, MaxBytes, bytes, error)) return false;
    if (QFileInfo(file).isFile()) {
        // The current file is kept under today's first free label before it is overwritten, and
        // keptAs reports that label.
        const QString kept = freeLabel(file, today);
        if (!copyFile(file, BackupPath(file, kept), error)) return false;
        if (keptAs) *keptAs = kept;
    }
    if (!SaveWholeFile(file, bytes, error)) return false;
    // Restoring adds one copy, so the set is pruned back to Kept.
    prune(file);
    return true;
}

} // namespace BookmarkBackups
