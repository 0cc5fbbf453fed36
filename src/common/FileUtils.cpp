#include "common/FileUtils.h"

#include "platform/KvError.h"
#include "platform/PosixFile.h"
#include "platform/Resources.h"

#include <QFile>
#include <QFontMetrics>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part of a native path, as the system would resolve it ("." for a bare name).
QByteArray parentOf(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return path.left(slash);
}

bool isFolder(const QByteArray& native) {
    struct stat st {};
    return ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The program's error number for a failed open or stat of a native path.
int errorNumberFor(int err, const QByteArray& native) {
    switch (err) {
    case ENOENT:
        // A missing file in an existing folder, or a folder of the path that is missing.
        return isFolder(parentOf(native)) ? KvErrors::FileNotFound : KvErrors::PathNotFound;
    case ENOTDIR:
        return KvErrors::PathNotFound;
    case EACCES:
    case EPERM:
        return KvErrors::PermissionDenied;
    default:
        return KvErrors::PathFileAccess;
    }
}

// Reads the attributes of a path: 0 with isDir set, or the error number of the failure.
int readAttributes(const QString& path, bool& isDir) {
    isDir = false;
    if (path.contains(QChar(0))) return KvErrors::PathFileAccess;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return errorNumberFor(errno, native);
    isDir = S_ISDIR(st.st_mode);
    return 0;
}

// Opens the path for reading as a file and closes it again: 0 with the file's length, or the
// error number of the failure. A folder cannot be opened as a file.
int openForReading(const QString& path, qint64& length) {
    length = 0;
    if (path.isEmpty()) return KvErrors::FileNotFound;
    if (path.contains(QChar(0))) return KvErrors::PathFileAccess;
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that a named pipe without a writer cannot hang the caller.
    const Posix::UniqueFd fd(native, O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (!fd.isOpen()) {
        const int err = errno;
        if ((err == EACCES || err == EPERM) && isFolder(native)) return KvErrors::PathFileAccess;
        return errorNumberFor(err, native);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) return KvErrors::PathFileAccess;
    length = st.st_size;
    return 0;
}

// Cuts between whole characters as a reader sees them: never inside a surrogate pair, before a
// combining mark, or inside an emoji sequence.
QString leftChars(const QString& text, qsizetype n) {
    if (n <= 0) return QString();
    if (n >= text.size()) return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(n);
    if (!finder.isAtBoundary()) n = std::max<qsizetype>(finder.toPreviousBoundary(), 0);
    return text.left(n);
}

QString rightChars(const QString& text, qsizetype n) {
    if (n <= 0) return QString();
    if (n >= text.size()) return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(text.size() - n);
    if (!finder.isAtBoundary()) {
        const qsizetype start = finder.toNextBoundary();
        return start < 0 ? QString() : text.mid(start);
    }
    return text.right(n);
}

} // namespace

bool FileExists(const QString& path, int& errorNumber) {
    errorNumber = 0;
    bool result = true;
    qint64 length = 0;
    const int e = openForReading(path, length);
    if (e != 0) {
        errorNumber = e;
        result = false;
        if (!path.isEmpty() && path.at(0).unicode() >= 32) {
            if (e == KvErrors::PathFileAccess || e == KvErrors::PathNotFound) {
                bool isDir = false;
                const int attrError = readAttributes(path, isDir);
                if (attrError != 0)
                    errorNumber = attrError;
                else if (isDir)
                    result = true;
            }
        } else {
            errorNumber = 0;
        }
    } else if (length == 0) {
        errorNumber = -1;
    }
    return result;
}

bool FileExists(const QString& path) {
    int errorNumber = 0;
    return FileExists(path, errorNumber);
}

bool ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* error) {
    bytes.clear();
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        bytes.clear();
        return false;
    };
    const auto failed = [&](int number) {
        return fail(path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(number)));
    };
    if (path.isEmpty() || path.contains(QChar(0))) return failed(ENOENT);
    const QByteArray native = QFile::encodeName(path);
    const auto notRegular = [&] { return fail(path + QStringLiteral(" is not a file")); };
    const auto tooLarge = [&] {
        return fail(path + QStringLiteral(" is larger than %1 bytes").arg(maxBytes));
    };
    struct stat st {};
    // Looked at before it is opened: opening some devices already does something.
    if (::stat(native.constData(), &st) != 0) return failed(errno);
    if (!S_ISREG(st.st_mode)) return notRegular();
    if (st.st_size > maxBytes) return tooLarge();
    // Non-blocking: should a named pipe take the file's place meanwhile, it is not waited on.
    const Posix::UniqueFd fd(native, O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (!fd.isOpen()) return failed(errno);
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return notRegular();
    if (st.st_size > maxBytes) return tooLarge();
    // The file may grow while it is read: never more than maxBytes + 1 are taken.
    bytes.resize(qsizetype(st.st_size) + 1);
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) return tooLarge();
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, got * 2 + 4096)));
        }
        const qint64 n = Posix::ReadSome(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0) return failed(errno);
        if (n == 0) break;
        got += n;
    }
    if (got > maxBytes) return tooLarge();
    bytes.resize(qsizetype(got));
    return true;
}

QString AddBackslash(const QString& path) {
    if (path.endsWith(QLatin1Char('/'))) return path;
    return path + QLatin1Char('/');
}

QString MakeTempFileName(const QString& folder, const QString& infix, const QString& extension) {
    const QString base = AddBackslash(folder) + QStringLiteral("kvt_") + infix;
    const QString suffix = QLatin1Char('.') + extension;
    for (int n = 0; n <= 32000; ++n) {
        const QString candidate =
            base + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')) + suffix;
        if (!FileExists(candidate)) return candidate;
    }
    return QString();
}

QString ShortenText(const QString& given, bool& truncated, int maxWidth, bool cutInMiddle,
                    const std::function<int(const QString&)>& measureWidth) {
    truncated = false;
    // Surrounding spaces neither count for the width nor survive the cut.
    const QString text = given.trimmed();
    // An empty text has nothing to shorten, whatever the width.
    if (text.isEmpty()) return text;
    const int width = measureWidth ? measureWidth(text) : int(text.size());
    if (width <= maxWidth) return text;

    const int average = int(width / text.size());
    // Narrower than one unit per character on average: count characters instead of widths.
    qsizetype keep = average > 0 ? maxWidth / average : maxWidth;
    if (keep < 0) keep = 0;
    truncated = true;
    if (cutInMiddle) {
        const qsizetype half = keep / 2;
        return leftChars(text, half) + QStringLiteral("...") + rightChars(text, half);
    }
    return leftChars(text, keep) + QStringLiteral("...");
}

QString ShortenText(const QString& text, bool& truncated, int maxWidth, bool cutInMiddle,
                    const QFontMetrics& metrics) {
    return ShortenText(text, truncated, maxWidth, cutInMiddle,
                       [&metrics](const QString& s) { return metrics.horizontalAdvance(s); });
}

QString OneLineText(const QString& text) {
    QString line = text;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return line;
}

QString LiteralCaption(const QString& text) {
    return OneLineText(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString MakePossessiveTitle(const QString& userName, bool addBookmarks) {
    QString title = userName.trimmed();
    if (title.endsWith(QStringLiteral("'s"), Qt::CaseInsensitive)) {
        // Already possessive.
    } else if (title.endsWith(QLatin1Char('s'), Qt::CaseInsensitive)) {
        title += QLatin1Char('\'');
    } else {
        title += QStringLiteral("'s");
    }
    if (addBookmarks) title += QStringLiteral(" Bookmarks");
    return title;
}

QString ReplaceChar(const QString& text, const QString& find, const QString& replacement) {
    if (find.size() != 1 || replacement.isEmpty()) return text;
    const QChar from = find.at(0);
    const QChar to = replacement.at(0);
    QString result = text;
    for (QChar& c : result)
        if (c == from) c = to;
    return result;
}

QPixmap LoadCustomPicture(const QString& resourceName) {
    if (resourceName.isEmpty() || resourceName.contains(QLatin1Char('/'))) return QPixmap();
    EnsureResources();
    for (const char* extension : {".png", ".jpg"}) {
        const QString path =
            QStringLiteral(":/pictures/") + resourceName + QLatin1String(extension);
        if (!QFile::exists(path)) continue;
        QPixmap picture;
        if (picture.load(path)) return picture;
    }
    return QPixmap();
}
