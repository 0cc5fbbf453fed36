/*
 * Reads qutebrowser's plain-text bookmark and quickmark files and its history database.
 * RecogniseText decides from every non-empty line whether a text is a bookmarks list (address
 * first) or a quickmarks list (name first, address last). ParseBookmarks then splits each line
 * according to that kind into a flat list under the root. ReadBookmarks reads whichever of the two
 * files exist, each into its own folder, and adds up their refused counts. ReadHistory folds one
 * row per visit into one ImportedVisit per address, using an index from address to list position.
 */
#include "import/QutebrowserImport.h"

#include "import/JsonImport.h"
#include "import/SourceDatabase.h"

#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <climits>

namespace {

// Decodes the bytes as UTF-8 and returns the trimmed, non-empty lines, so CRLF endings and blank
// lines drop out. utf8 turns false on any invalid sequence, but the lines are still returned.
QStringList textLines(const QByteArray& bytes, bool& utf8) {
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    utf8 = !decode.hasError();
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) lines << trimmed;
    }
    return lines;
}

// An address as qutebrowser writes it: a scheme and what follows.
bool looksLikeAddress(const QString& word) {
    const qsizetype colon = word.indexOf(QLatin1Char(':'));
    if (colon < 1) return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = word[i];
        const bool ok = c.isLetter() ? c.unicode() < 0x80
                                     : (c.isDigit() && i > 0) || c == QLatin1Char('+') ||
                                           c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!ok) return false;
    }
    // At least one character must follow the colon.
    return colon + 1 < word.size();
}

// An empty title falls back to the address.
ImportedBookmark bookmark(const QString& title, const QString& url) {
    ImportedBookmark item;
    item.url = url;
    item.title = title.isEmpty() ? url : title;
    return item;
}

} // namespace

QutebrowserImport::TextKind QutebrowserImport::RecogniseText(const QByteArray& bytes) {
    // A NUL byte marks the file as binary, never as text.
    if (bytes.contains('\0')) return TextKind::None;
    bool utf8 = false;
    const QStringList lines = textLines(bytes, utf8);
    if (!utf8 || lines.isEmpty()) return TextKind::None;
    bool bookmarks = true, quickmarks = true;
    for (const QString& line : lines) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString first = space < 0 ? line : line.left(space);
        const qsizetype last = line.lastIndexOf(QLatin1Char(' '));
        bookmarks = bookmarks && looksLikeAddress(first);
        quickmarks = quickmarks && last > 0 && !looksLikeAddress(first) &&
                     looksLikeAddress(line.mid(last + 1));
    }
    return bookmarks ? TextKind::Bookmarks : quickmarks ? TextKind::Quickmarks : TextKind::None;
}

bool QutebrowserImport::ParseBookmarks(const QByteArray& text, TextKind kind,
                                       ImportedBookmarks& out) {
    out = ImportedBookmarks();
    bool utf8 = false;
    for (const QString& line : textLines(text, utf8)) {
        if (kind == TextKind::Bookmarks) {
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            // A bookmark line splits at the first space, with the address before it and the rest
            // as the title; a line with no space is a bare address.
            out.root.children.append(
                space < 0 ? bookmark(QString(), line)
                          : bookmark(line.mid(space + 1).trimmed(), line.left(space)));
        } else {
            const qsizetype space = line.lastIndexOf(QLatin1Char(' '));
            if (space <= 0) continue;
            out.root.children.append(bookmark(line.left(space).trimmed(), line.mid(space + 1)));
        }
    }
    DropRefusedBookmarks(out.root, out.refused);
    // Always true; refused addresses are counted in out.refused.
    return true;
}

bool QutebrowserImport::ReadBookmarks(const QString& urlsFile, const QString& quickmarksFile,
                                      ImportedBookmarks& out, QString& error) {
    out = ImportedBookmarks();
    bool any = false;
    const struct {
        const QString& path;
        TextKind kind;
        const char* title;
    } files[] = {{urlsFile, TextKind::Bookmarks, "Bookmarks"},
                 {quickmarksFile, TextKind::Quickmarks, "Quickmarks"}};
    for (const auto& f : files) {
        // An empty or missing path is skipped rather than treated as an error. A file that exists
        // but cannot be read fails the whole read at once, leaving out partly filled.
        if (f.path.isEmpty() || !QFileInfo::exists(f.path)) continue;
        QByteArray bytes;
        if (!ReadSourceFile(f.path, bytes, error)) return false;
        any = true;
        ImportedBookmarks part;
        // Each file is parsed by the kind expected for it, not by RecogniseText.
        ParseBookmarks(bytes, f.kind, part);
        out.refused += part.refused;
        ImportedBookmark folder = ImportedBookmark::folder(QString::fromLatin1(f.title));
        folder.children = part.root.children;
        if (!folder.children.isEmpty()) out.root.children.append(folder);
    }
    // Only when neither file exists is it an error, naming the bookmarks path unless that path is
    // empty.
    if (!any) {
        error = (urlsFile.isEmpty() ? quickmarksFile : urlsFile) +
                QStringLiteral(": there is no such file.");
        return false;
    }
    return true;
}

bool QutebrowserImport::ReadHistory(const QString& historyFile, QList<ImportedVisit>& out,
                                    QString& error) {
    out.clear();
    SourceDatabase db;
    if (!db.open(historyFile)) {
        error = db.error();
        return false;
    }
    if (!db.hasTables({QStringLiteral("History")})) {
        error = historyFile + QStringLiteral(" is not a qutebrowser history file (no History "
                                             "table).");
        return false;
    }
    // A row per visit, oldest first: the newest title of an address wins.
    QHash<QString, qsizetype> index;
    const bool read =
        db.query("SELECT url, title, atime FROM History WHERE NOT redirect ORDER BY atime, rowid",
                 [&](const QVariant* c, int) {
                     const QString url = c[0].toString();
                     // atime is in seconds, so 1700000000 becomes 1700000000000 ms.
                     const qint64 when = c[2].toLongLong() * 1000;
                     const auto found = index.constFind(url);
                     if (found == index.constEnd()) {
                         // The index maps an address to its position in out, so later visits fold
                         // into the first entry.
                         index.insert(url, out.size());
                         out.append(ImportedVisit{url, c[1].toString(), when, when, 1});
                         return;
                     }
                     ImportedVisit& visit = out[*found];
                     // An empty title in a later row does not erase an earlier one.
                     if (!c[1].toString().isEmpty()) visit.title = c[1].toString();
                     visit.firstVisitMs = std::min(visit.firstVisitMs, when);
                     visit.lastVisitMs = std::max(visit.lastVisitMs, when);
                     // The count stops at INT_MAX instead of overflowing.
                     if (visit.visitCount < INT_MAX) ++visit.visitCount;
                 });
    if (!read) error = db.error();
    return read;
}
