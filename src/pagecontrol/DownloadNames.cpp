/*
 * Turns a server's suggested file name into one fit for the local file system and finds a path in
 * the download folder that is not in use. Clean strips directory parts, control and invisible
 * format characters, and leading or trailing dots and blanks, then shortens the name to the byte
 * limit while keeping the extension. Numbered inserts " (n)" before the extension found by
 * extensionOf, and FreePath tries n = 0, 1, 2… until its check reports the path free. Folder reads
 * the setting, expanding "~", and falls back to DesktopFolder.
 */
#include "pagecontrol/DownloadNames.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DownloadNames {

namespace {

// The longest file name most Linux file systems take, in bytes.
constexpr int kMaxNameBytes = 255;

// Drops C0 controls, DEL and C1 controls by code value, plus every character of the Unicode
// "format" category.
bool dropped(QChar c) {
    const ushort u = c.unicode();
    if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0)) return true;
    // Direction marks and other invisible format characters can make "exe.txt" read as
    // "txt.exe"; a file name has no use for them.
    return c.category() == QChar::Other_Format;
}

// The extension of a name, with its dot: ".zip", ".tar.gz"; "" when there is none.
QString extensionOf(const QString& name) {
    // A dot at index 0 (".bashrc") or no dot gives no extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) return {};
    // For "a.tar.gz": dot = 5 and before = 1, and mid(1, 4) is ".tar", so ".tar.gz" is returned.
    // For "x.gz", before is -1 and only ".gz" is returned.
    const qsizetype before = name.lastIndexOf(QLatin1Char('.'), dot - 1);
    if (before > 0 &&
        name.mid(before, dot - before).compare(QLatin1String(".tar"), Qt::CaseInsensitive) == 0)
        return name.mid(before);
    return name.mid(dot);
}

} // namespace

QString DesktopFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/Downloads");
    return folder;
}

QString Folder(SettingsStore& store) {
    QString folder = store.read(SettingKey, SettingName).toString().trimmed();
    if (folder == QLatin1String("~"))
        folder = QDir::homePath();
    else if (folder.startsWith(QLatin1String("~/")))
        folder = QDir::homePath() + folder.mid(1);
    // A relative setting is not resolved against the working folder; it falls back to the desktop
    // folder like an empty one.
    if (folder.isEmpty() || QDir::isRelativePath(folder)) return DesktopFolder();
    return QDir::cleanPath(folder);
}

QString Clean(const QString& suggested) {
    QString name = suggested;
    // Whichever separator comes last wins, so "a\b/c.txt" and "a/b\c.txt" both give "c.txt".
    const qsizetype cut =
        qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0) name = name.mid(cut + 1);
    name.removeIf(dropped);
    qsizetype start = 0;
    while (start < name.size() && (name[start] == QLatin1Char('.') || name[start].isSpace()))
        ++start;
    qsizetype end = name.size();
    while (end > start && (name[end - 1] == QLatin1Char('.') || name[end - 1].isSpace()))
        --end;
    name = name.mid(start, end - start);
    // The limit is counted in UTF-8 bytes, not characters, so a name of 100 three-byte characters
    // (300 bytes) is shortened.
    if (name.toUtf8().size() > kMaxNameBytes) {
        // Room for " (99)" too, so a numbered name still fits.
        const int room = kMaxNameBytes - 8;
        QString extension = extensionOf(name);
        // An extension over 20 bytes is treated as part of the name and may be cut with it.
        if (extension.toUtf8().size() > 20) extension.clear();
        QString stem = name.left(name.size() - extension.size());
        while (!stem.isEmpty() && (stem + extension).toUtf8().size() > room)
            stem.chop(1);
        // Chopping goes by UTF-16 units, so a trailing high surrogate would be half a pair; it is
        // removed too.
        if (!stem.isEmpty() && stem.back().isHighSurrogate()) stem.chop(1);
        name = stem + extension;
    }
    // Clean never returns an empty name.
    return name.isEmpty() ? QStringLiteral("download") : name;
}

QString Numbered(const QString& name, int n) {
    if (n <= 0) return name;
    const QString extension = extensionOf(name);
    return name.left(name.size() - extension.size()) + QStringLiteral(" (%1)").arg(n) + extension;
}

QString UnfinishedPath(const QString& path) {
    return path + QStringLiteral(".download");
}

// The loop has no upper bound; it ends only when a path is reported free.
QString FreePath(const QString& folder, const QString& name,
                 const std::function<bool(const QString&)>& taken) {
    const QDir dir(folder);
    for (int n = 0;; ++n) {
        const QString path = dir.filePath(Numbered(name, n));
        // isSymLink also catches a link whose target is missing, which exists() reports as absent.
        // A leftover ".download" file counts as taken as well.
        const bool used = taken ? taken(path)
                                : QFileInfo::exists(path) || QFileInfo(path).isSymLink() ||
                                      QFileInfo::exists(UnfinishedPath(path));
        if (!used) return path;
    }
}

} // namespace DownloadNames
