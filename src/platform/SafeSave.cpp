/*
 * Writes a file through a working file beside the target, which takes the target's place only
 * after every write, the flush and the close succeed. open() makes the target absolute, follows a
 * link at the path in Replace mode and checks what is there. It then removes the working files of
 * processes that have died and opens a new working file, unnamed (O_TMPFILE) where it can and
 * otherwise under a random name created with O_EXCL. write() appends bytes while no failure is
 * recorded, and commit() fsyncs and then links or renames the file to the target. cancel() closes
 * the descriptor and unlinks any working name still held; fail() keeps only the first error. The
 * free functions below create owner-only folders and empty files.
 */
#include "platform/SafeSave.h"
#include "platform/PosixFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kWorkingInfix[] = ".kvsave-";
// One switch for the whole process, read by each openWorkingFile(); being atomic, changing it
// while another thread saves is no data race.
std::atomic<bool> unnamedAllowed{true};

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Splits at the last slash: "a/b/c" gives "a/b", "/c" gives "/" and "c" gives ".".
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return path.left(slash);
}

// The start of every working file name of a target: ".<name>.kvsave-". Very long names are
// cut so that the working name still fits the file system's limit.
QByteArray workingPrefix(const QByteArray& name) {
    // A 250-byte name keeps its first 180 bytes, so the prefix is 1 + 180 + 8 = 189 bytes, which
    // leaves room for the process id and the random part.
    return '.' + name.left(180) + kWorkingInfix;
}

bool processRuns(pid_t pid) {
    // Signal 0 only probes. Success or EPERM (the process exists but belongs to another user) both
    // mean it is alive; a pid of 0 or less counts as not running.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// A file system that cannot flush (or has nothing to flush) is no failure of the save.
bool syncFailed(int fd) {
    return ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS;
}

void syncFolder(const QByteArray& folder) {
    const Posix::UniqueFd fd(folder, O_RDONLY | O_DIRECTORY);
    if (fd.isOpen()) (void)::fsync(fd.get()); // the rename is done; this only hurries it to disk
}

} // namespace

SafeSave::SafeSave(const QString& path, Mode mode) : m_path(path), m_mode(mode) {}

// Destroying the object without commit() discards the working file and leaves the target
// untouched.
SafeSave::~SafeSave() {
    cancel();
}

// Returns false so that callers can write "return fail(...)".
bool SafeSave::fail(const QString& what, int error) {
    if (!m_failed) {
        m_failed = true;
        m_error = what + QStringLiteral(": ") + systemText(error);
    }
    return false;
}

// Can be called again at any time; clearing m_working means a name is never unlinked twice.
void SafeSave::cancel() {
    m_fd.close();
    if (!m_working.isEmpty()) ::unlink(m_working.constData());
    m_working.clear();
}

bool SafeSave::open() {
    // Opening again drops a previous uncommitted working file and resets every error flag.
    cancel();
    m_failed = false;
    m_nameTaken = false;
    m_error.clear();
    // A path that is empty or holds a NUL cannot be passed to the system calls as a C string.
    if (m_path.isEmpty() || m_path.contains(QChar(0)))
        return fail(QStringLiteral("Cannot save a file without a name"), ENOENT);
    QString target = QFileInfo(m_path).absoluteFilePath();
    m_target = QFile::encodeName(target);

    unsigned mode = 0600;
    struct stat st {};
    if (m_mode == Replace && ::lstat(m_target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Follow the link: the file it names is the one to replace.
        const QFileInfo link(target);
        const QString resolved = link.canonicalFilePath();
        // canonicalFilePath() is empty when the link's target does not exist, so the link's own
        // target text is used and the save creates that file.
        target = resolved.isEmpty() ? link.symLinkTarget() : resolved;
        m_target = QFile::encodeName(target);
    }
    // stat follows links, so in CreateNew mode a link at the path is judged by what it points to.
    if (::stat(m_target.constData(), &st) == 0) {
        if (m_mode == CreateNew) {
            m_nameTaken = true;
            return fail(m_path, EEXIST);
        }
        if (!S_ISREG(st.st_mode)) return fail(m_path + QStringLiteral(" is not a file"), EINVAL);
        if (::access(m_target.constData(), W_OK) != 0) return fail(m_path, errno);
        // A replaced file keeps its old permission bits, including the setuid, setgid and sticky
        // bits (07777); a new file stays 0600.
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return fail(m_path, errno);
    }
    m_folder = folderOf(m_target);
    // For "/etc/x" the folder "/etc" has size 4 and the name starts at 5; for "/x" the folder "/"
    // has size 1 and the name starts at 1.
    m_name = m_target.mid(m_folder.size() == 1 ? 1 : m_folder.size() + 1);
    if (m_name.isEmpty()) return fail(m_path, EISDIR);
    removeLeftovers();
    return openWorkingFile(mode);
}

void SafeSave::allowUnnamedWorkingFiles(bool allowed) {
    unnamedAllowed = allowed;
}

bool SafeSave::openWorkingFile(unsigned mode) {
    m_unnamed = false;
    if (unnamedAllowed) {
        // The unnamed file is created 0600 and receives the target's mode only after it exists.
        m_fd = Posix::UniqueFd(m_folder, O_TMPFILE | O_WRONLY, 0600);
        // These errors mean the kernel or file system has no unnamed files, so the named way below
        // is tried; any other error ends the open.
        if (!m_fd.isOpen() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(m_path, errno);
        // Naming the file later goes through /proc; without it, the file gets a name now.
        struct stat st {};
        if (m_fd.isOpen() &&
            ::lstat(("/proc/self/fd/" + QByteArray::number(m_fd.get())).constData(), &st) == 0) {
            m_unnamed = true;
            if (::fchmod(m_fd.get(), mode) != 0) return fail(m_path, errno);
            return true;
        }
        // Closing an unnamed file discards it, since no name was ever made.
        m_fd.close();
    }
    // O_EXCL makes a taken name fail with EEXIST instead of being reused, and O_NOFOLLOW refuses a
    // link under that name; after 100 clashes the open fails with EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = freeWorkingName();
        m_fd = Posix::UniqueFd(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (m_fd.isOpen()) {
            m_working = name;
            if (::fchmod(m_fd.get(), mode) != 0) return fail(m_path, errno);
            return true;
        }
        if (errno != EEXIST) return fail(m_path, errno);
    }
    return fail(m_path, EEXIST);
}

QByteArray SafeSave::freeWorkingName() const {
    // In process 4242, the target "notes.txt" gives "<folder>/.notes.txt.kvsave-4242-" followed by
    // a random 32-bit number in base 36.
    return m_folder + '/' + workingPrefix(m_name) + QByteArray::number(::getpid()) + '-' +
           QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// Working files of this target left by a process that was killed during its save.
void SafeSave::removeLeftovers() const {
    DIR* dir = ::opendir(m_folder.constData());
    if (!dir) return;
    const QByteArray prefix = workingPrefix(m_name);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix)) continue;
        const QByteArray rest = name.mid(prefix.size());
        bool isNumber = false;
        // The pid is the text up to the next '-': for ".notes.txt.kvsave-4242-abc" the rest is
        // "4242-abc" and the pid is 4242. A name without a number there is left alone.
        const qint64 pid = rest.left(rest.indexOf('-')).toLongLong(&isNumber);
        // Files of a process that still runs, this one included, may be in the middle of a save
        // and are kept.
        if (!isNumber || processRuns(pid_t(pid))) continue;
        ::unlink((m_folder + '/' + name).constData());
    }
    ::closedir(dir);
}

bool SafeSave::write(QByteArrayView bytes) {
    if (m_failed) return false;
    if (!m_fd.isOpen()) return fail(m_path, EBADF);
    if (!Posix::WriteFull(m_fd.get(), bytes.data(), size_t(bytes.size())))
        return fail(QStringLiteral("Cannot write ") + m_path, errno);
    return true;
}

bool SafeSave::commit() {
    if (!m_fd.isOpen() && !m_failed) fail(m_path, EBADF);
    // The data must be on the disk before the rename, or a crash could leave the target's name on
    // an empty or partial file.
    if (!m_failed && syncFailed(m_fd.get())) fail(QStringLiteral("Cannot write ") + m_path, errno);
    const bool placed = !m_failed && (m_unnamed ? placeUnnamed() : placeNamed());
    // Also runs on success: it closes the descriptor and unlinks a working name still held (a
    // named CreateNew save) or, after a failure, the whole working file.
    cancel();
    if (placed) syncFolder(m_folder);
    return placed;
}

// The unnamed file gets a working name (or, for a new file, the target's name itself, which
// fails when it is taken) and is then renamed over the target.
bool SafeSave::placeUnnamed() {
    // linkat with AT_SYMLINK_FOLLOW through /proc/self/fd/<n> gives the open unnamed file a name.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd.get());
    const auto linkAs = [&](const QByteArray& name) {
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(),
                        AT_SYMLINK_FOLLOW) == 0;
    };
    // linkat never replaces an existing name, so CreateNew fails with EEXIST without a window
    // between the check and the creation.
    if (m_mode == CreateNew) {
        if (!linkAs(m_target)) {
            m_nameTaken = errno == EEXIST;
            return fail(m_path, errno);
        }
        // A failed close may mean lost data, so the name just made is unlinked again.
        if (m_fd.close()) return true;
        const int error = errno;
        ::unlink(m_target.constData());
        return fail(QStringLiteral("Cannot write ") + m_path, error);
    }
    // Replace needs a working name first, because linkat cannot overwrite the target; on EEXIST it
    // retries with a new random name and gives up when attempt 100 fails.
    for (int attempt = 0; m_working.isEmpty(); ++attempt) {
        const QByteArray name = freeWorkingName();
        if (linkAs(name))
            m_working = name;
        else if (errno != EEXIST || attempt == 100)
            return fail(m_path, errno);
    }
    // Renamed at once, so that the name lives for as short a time as can be; the bytes are on
    // the disk already, and closing the file afterwards can lose nothing.
    if (::rename(m_working.constData(), m_target.constData()) != 0) return fail(m_path, errno);
    // Cleared so that cancel() does not unlink the name that is now the target.
    m_working.clear();
    m_fd.close();
    return true;
}

bool SafeSave::placeNamed() {
    // The file is closed before it is placed, so a failed close stops the save before the target
    // changes.
    if (!m_fd.close()) return fail(QStringLiteral("Cannot write ") + m_path, errno);
    if (m_mode == CreateNew) {
        if (::link(m_working.constData(), m_target.constData()) != 0) {
            m_nameTaken = errno == EEXIST;
            return fail(m_path, errno);
        }
        return true; // cancel() removes the working name
    }
    if (::rename(m_working.constData(), m_target.constData()) != 0) return fail(m_path, errno);
    // Cleared so that cancel() leaves the renamed file in place.
    m_working.clear();
    return true;
}

bool SaveWholeFile(const QString& path, QByteArrayView bytes, QString* error, SafeSave::Mode mode) {
    SafeSave file(path, mode);
    // A failed open or write skips commit(), and the destructor then discards the working file.
    const bool saved = file.open() && file.write(bytes) && file.commit();
    if (!saved && error) *error = file.errorString();
    return saved;
}

namespace {
// Climbs to the first path that exists, then creates each missing level with 0700 on the way back.
// A file anywhere on the path gives false, "/" stops the climb, and depth bounds it at 256 levels.
bool makePrivateFolder(const QByteArray& native, int depth) {
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT || depth > 255) return false;
    const QByteArray parent = folderOf(native);
    if (parent != native && !makePrivateFolder(parent, depth + 1)) return false;
    // EEXIST covers another process creating the same folder in the meantime.
    return ::mkdir(native.constData(), 0700) == 0 || errno == EEXIST;
}
} // namespace

bool MakePrivateFolder(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0))) return false;
    return makePrivateFolder(QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath())),
                             0);
}

bool CreatePrivateFile(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0))) return false;
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL means an existing file is neither truncated nor given new permissions.
    if (Posix::UniqueFd(native, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0600).isOpen()) return true;
    struct stat st {};
    // Success only when a regular file is at the path; a folder or any other kind gives false.
    return errno == EEXIST && ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
}
