#include "navigation/UrlUtils.h"

#include "common/BuiltinAddresses.h"
#include "common/FileUtils.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString FileScheme = QStringLiteral("file://");

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A "%" that starts no escape stands for itself: "%25". (Left alone, the parser would take
// every "%" of the address literally, escapes included.)
QString escapeStrayPercents(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The check needs two more characters after the "%". For example, "a%zz%41" becomes
        // "a%25zz%41", and a "%" in the last two positions is always escaped.
        if (c == QLatin1Char('%') &&
            !(i + 2 < text.size() && isHexDigit(text.at(i + 1)) && isHexDigit(text.at(i + 2))))
            out += QStringLiteral("%25");
        else
            out += c;
    }
    return out;
}

// Resolves the "." and ".." segments of an absolute path (the usual algorithm for addresses:
// ".." above the root stays at the root, a final "." or ".." leaves a trailing "/").
QString removeDotSegments(const QString& path) {
    QString input = path;
    QString output;
    const auto dropLastSegment = [&output] {
        // With no "/" in the output, everything written so far is dropped.
        const qsizetype slash = output.lastIndexOf(QLatin1Char('/'));
        output.truncate(slash < 0 ? 0 : slash);
    };
    while (!input.isEmpty()) {
        // For example, "/a/b/../c/./d" yields "/a/c/d", and "/a/.." yields "/".
        if (input.startsWith(QStringLiteral("../"))) {
            input.remove(0, 3);
        } else if (input.startsWith(QStringLiteral("./"))) {
            input.remove(0, 2);
        } else if (input.startsWith(QStringLiteral("/./"))) {
            input.remove(0, 2);
        } else if (input == QStringLiteral("/.")) {
            input = QStringLiteral("/");
        } else if (input.startsWith(QStringLiteral("/../"))) {
            input.remove(0, 3);
            dropLastSegment();
        } else if (input == QStringLiteral("/..")) {
            input = QStringLiteral("/");
            dropLastSegment();
        } else if (input == QStringLiteral(".") || input == QStringLiteral("..")) {
            input.clear();
        } else {
            // Copies one segment with its leading "/" up to the next "/", which stays in the
            // input.
            const qsizetype next = input.indexOf(QLatin1Char('/'), 1);
            const qsizetype end = next < 0 ? input.size() : next;
            output += input.left(end);
            input.remove(0, end);
        }
    }
    return output;
}

bool isFolderPath(const QString& path) {
    // A path with an embedded NUL is rejected before the file system is asked.
    if (path.isEmpty() || path.contains(QChar(0))) return false;
    return QFileInfo(path).isDir();
}

} // namespace

// Trims `url` in place; true when the address is usable as it now reads.
bool CleanPageUrl(QString& url, int mode) {
    url = url.trimmed();
    if (url.isEmpty()) return false;

    if (mode == CleanMode::Command && IsFileUrlFolder(url)) return false;

    if (url.startsWith(QStringLiteral("res://"), Qt::CaseInsensitive)) {
        if (mode == CleanMode::History) {
            // The engine's error page carries the failed address after its "#".
            url = SplitAtHash(url, true);
            return false;
        }
        if (url.contains(QStringLiteral("shdoclc.dll"), Qt::CaseInsensitive)) {
            // Only Check mode empties the address, so its caller sees nothing to check. The other
            // modes keep it but still get false.
            if (mode == CleanMode::Check) url.clear();
            return false;
        }
    }

    if (url.compare(BuiltinAddresses::BlankPage, Qt::CaseInsensitive) == 0 ||
        url.compare(QStringLiteral("about:blank"), Qt::CaseInsensitive) == 0 ||
        url.compare(QStringLiteral("http:///"), Qt::CaseInsensitive) == 0) {
        if (mode == CleanMode::Check) url.clear();
        return false;
    }

    if (url.startsWith(QChar(0))) return false;

    // Everything from the first QChar(1) on is dropped.
    const qsizetype marker = url.indexOf(QChar(1));
    if (marker >= 0) url.truncate(marker);
    return true;
}

bool IsNicUrl(const QString& url, int& kind) {
    static const struct {
        QString prefix;
        int kind; // 0: leave the caller's kind as it is
    } prefixes[] = {
        {QStringLiteral("nic:"), 0},
        {QStringLiteral("nicwebinfo:"), int(NicKind::WebInfo)},
        {QStringLiteral("nicsurfto:"), int(NicKind::SurfTo)},
        {QStringLiteral("nicmain:"), int(NicKind::Main)},
        {QStringLiteral("nicicq:"), int(NicKind::Icq)},
    };
    for (const auto& p : prefixes) {
        if (url.startsWith(p.prefix, Qt::CaseInsensitive)) {
            // Plain "nic:" leaves `kind` untouched, so a caller must set it before the call to
            // tell plain commands apart.
            if (p.kind != 0) kind = p.kind;
            return true;
        }
    }
    return false;
}

QString SplitAtHash(const QString& url, bool takeAfterHash) {
    const qsizetype hash = url.indexOf(QLatin1Char('#'));
    // With no "#", both modes return the whole address. Otherwise the first "#" splits it: "a#b#c"
    // gives "b#c" or "a".
    if (hash < 0) return url;
    return takeAfterHash ? url.mid(hash + 1) : url.left(hash);
}

bool IsFileUrlFolder(const QString& url) {
    const QString address = url.trimmed();
    if (!address.startsWith(FileScheme, Qt::CaseInsensitive)) return false;
    const QString rest = address.mid(FileScheme.size());
    if (rest.isEmpty()) return false;

    qsizetype start = 0;
    while (start < rest.size() && rest.at(start) == QLatin1Char('/'))
        ++start;
    const QString path = QLatin1Char('/') + rest.mid(start);
    if (isFolderPath(path)) return true;
    // The engine reports some addresses with their path percent-encoded ("My%20Pages").
    if (path.contains(QLatin1Char('%')))
        return isFolderPath(QUrl::fromPercentEncoding(path.toUtf8()));
    return false;
}

QString CanonicalizeUrl(const QString& url) {
    static const QRegularExpression schemePattern(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);

    QString text = ReplaceChar(TrimAtNull(url), QStringLiteral("\\"), QStringLiteral("/"));

    // The query and the fragment are kept exactly as typed.
    qsizetype split = text.indexOf(QLatin1Char('?'));
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    // The split falls at whichever of "?" and "#" comes first, and the tail keeps that character.
    if (split < 0 || (hash >= 0 && hash < split)) split = hash;
    QString head = split < 0 ? text : text.left(split);
    const QString tail = split < 0 ? QString() : text.mid(split);
    if (tail.isEmpty()) {
        head = head.trimmed();
    } else {
        qsizetype first = 0;
        while (first < head.size() && head.at(first).isSpace())
            ++first;
        head.remove(0, first);
    }

    const QRegularExpressionMatch match = schemePattern.match(head);
    if (!match.hasMatch()) return QString();
    const QString scheme = match.captured(1).toLower();
    const QString rest = match.captured(2);

    QString result;
    if (!rest.startsWith(QLatin1Char('/'))) {
        // No hierarchy to canonicalise ("about:blank", "nic:surf.go(...)", "mailto:...").
        result = scheme + QLatin1Char(':') + rest + tail;
    } else {
        const QUrl parsed(escapeStrayPercents(head), QUrl::TolerantMode);
        if (!parsed.isValid() || parsed.scheme().isEmpty()) return QString();
        QString path = removeDotSegments(parsed.path(QUrl::FullyEncoded));
        if (path.isEmpty() &&
            (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
             scheme == QStringLiteral("ftp")))
            path = QStringLiteral("/");
        result = parsed.toString(QUrl::FullyEncoded | QUrl::RemovePath | QUrl::RemoveQuery |
                                 QUrl::RemoveFragment) +
                 path + tail;
    }
    return ReplaceChar(result, QStringLiteral("\\"), QStringLiteral("/"));
}

QString TrimAtNull(const QString& text) {
    const qsizetype end = text.indexOf(QChar(0));
    // Everything from the first NUL on is dropped; text without a NUL is returned whole.
    return end < 0 ? text : text.left(end);
}

QString RemoveChar(const QString& text, const QString& ch) {
    // Only a one-character `ch` is removed; any other length returns the text unchanged.
    if (ch.size() != 1) return text;
    const QChar c = ch.at(0);
    QString result = text;
    const qsizetype startLength = text.size();
    // After a removal the scan moves on past the character that slid into the freed position.
    for (qsizetype i = 0; i < startLength; ++i) {
        // The bound stays at the original length, so the size check keeps the index inside the
        // shrinking string. For example, "a.b.c" without "." gives "abc".
        if (i < result.size() && result.at(i) == c) result.remove(i, 1);
    }
    return result;
}
