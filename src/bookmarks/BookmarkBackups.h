#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// Daily backups of a bookmarks file: the first save of a file on a day first copies the file as
// it was into the folder "backups" beside it, named by the file's name and the date
// ("kvbmk_Ann-2026-12-12.ndf3"); the last 15 are kept. A restore puts one back, keeping the
// file it replaces as a backup of its own. The copies are byte for byte: a scrambled file
// stays scrambled.
namespace BookmarkBackups {

constexpr int Kept = 15;

struct Backup {
    QString label; // "2026-12-12"; "2026-12-12.2" and on for further copies of one day
    QDate date;
    QString path;
    qint64 size = 0;
};

QString BackupFolder(const QString& file);
// The backup of `file` with this label.
QString BackupPath(const QString& file, const QString& label);
// The label of a day.
QString DayLabel(const QDate& day);

// The backups of `file`, oldest first.
QList<Backup> List(const QString& file);

// The daily backup around one save of `file` on `today`. Made before the save, it holds the
// file as it is when the day has no backup yet; keep(), called once the save has succeeded,
// writes that copy into the backups and keeps only the newest `Kept`. So a save that fails
// leaves no backup behind (the file is as it was).
class DailyBackup {
public:
    DailyBackup(const QString& file, const QDate& today);
    // False, with the reason in `error`, when a copy was due and could not be written.
    bool keep(QString* error = nullptr);

private:
    QString m_file;
    QString m_target; // "" when no backup is due
    QByteArray m_bytes;
};

// Both steps at once: copies `file` into the backups unless it has a backup of that day
// already or does not exist.
bool KeepDailyBackup(const QString& file, const QDate& today, QString* error = nullptr);

// Puts the backup labelled `label` back as `file`. The file it replaces (if any) first becomes
// a backup of `today` (a further copy of that day when today's is taken, so nothing is lost);
// `keptAs` gets its label ("" when there was no file). False, with the reason in `error`, when
// there is no such backup or a file could not be written; `file` then stays as it was.
bool Restore(const QString& file, const QString& label, const QDate& today,
             QString* error = nullptr, QString* keptAs = nullptr);

} // namespace BookmarkBackups
