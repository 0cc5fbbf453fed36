/*
 * Reads single values from INI-style ".url" files. A value is found by a line scan of the first
 * section whose name matches, and the shortcut's address comes from it.
 */
#include "bookmarks/InternetShortcut.h"

#include "common/FileUtils.h"
#include "platform/FileText.h"

namespace {
// Values are cut to one less than this, so 259 characters at most.
constexpr int kBufferChars = 260;
// A shortcut is a few lines; anything much larger is no shortcut.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

// Quotes are removed only when the same quote mark opens and closes the value; a lone quote is
// left in place.
QString unquoted(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

// Up to the first NUL, trimmed.
QString cleaned(const QString& value) {
    const qsizetype nul = value.indexOf(QChar(0));
    return (nul >= 0 ? value.left(nul) : value).trimmed();
}
} // namespace

// Files that cannot be read as regular files within the size cap give "". Lines starting with ";"
// are skipped.
QString ReadProfileString(const QString& path, const QString& section, const QString& key) {
    QByteArray bytes;
    if (!ReadRegularFile(path, kMaxFileBytes, bytes)) return {};
    // A UTF-8 byte-order mark is honoured; other text goes through the shared decoder.
    const QString text = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3))
                                                          : FileText::decode(bytes);
    bool inSection = false, sectionSeen = false;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        line = line.trimmed(); // also drops the CR of CR LF
        if (line.isEmpty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // When the matched section ends at another header, the search stops, so a repeated
            // section of the same name is never read.
            if (sectionSeen && inSection) return {}; // only the first section of the name
            const qsizetype close = line.indexOf(u']');
            // A header without "]" takes the rest of the line as its name.
            const QStringView name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
        // The first matching key wins.
        return unquoted(line.mid(eq + 1).toString()).left(kBufferChars - 1);
    }
    return {};
}

// BASEURL takes precedence over URL; both are cut at any NUL and trimmed.
QString ReadInternetShortcutUrl(const QString& path) {
    const QString base =
        cleaned(ReadProfileString(path, QStringLiteral("DEFAULT"), QStringLiteral("BASEURL")));
    if (!base.isEmpty()) return base;
    return cleaned(
        ReadProfileString(path, QStringLiteral("InternetShortcut"), QStringLiteral("URL")));
}
