/*
 * Tests saving a file by writing a working file and committing it over the target, run once with
 * unnamed working files allowed and once without. Cases cover the mode a new or replaced file ends
 * with, saving through a symbolic link, and writes in pieces that appear only on commit. They also
 * cover failures that leave the old file and the folder listing untouched, the CreateNew mode that
 * refuses a used name even when it is taken after open, and removal of leftover working files from
 * ended processes. The last test covers the helpers that create owner-only folders and files.
 */
#include "platform/SafeSave.h"
#include "support/FileSizeLimit.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// lstat reads a link's own entry rather than its target; the mask keeps permission and special
// bits, and 0 means the path could not be read.
unsigned modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}
} // namespace

// Every case runs with unnamed working files (where the file system has them) and with named
// ones, as on file systems without.
class SafeSaveTest : public SandboxTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        SafeSave::allowUnnamedWorkingFiles(GetParam());
        // With umask 022 a file created as 0666 would end up 0644, so expecting 0600 checks that
        // the save sets the mode itself; the old mask is kept for TearDown.
        m_umask = ::umask(022);
    }
    void TearDown() override {
        ::umask(m_umask);
        // Puts back unnamed working files so tests outside this suite start from the allowed
        // setting.
        SafeSave::allowUnnamedWorkingFiles(true);
    }
    QByteArray read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Hidden entries are listed too, so any dot-named working file left behind changes the list
    // that the tests compare exactly.
    QStringList entries() const {
        return QDir(root()).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    mode_t m_umask = 022;
};

INSTANTIATE_TEST_SUITE_P(WorkingFiles, SafeSaveTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

TEST_P(SafeSaveTest, NewFilesAreTheOwnersReplacedFilesKeepTheirMode) {
    const QString fresh = root() + "/fresh.txt";
    QString error;
    ASSERT_TRUE(SaveWholeFile(fresh, "new", &error)) << qPrintable(error);
    EXPECT_EQ(read(fresh), "new");
    EXPECT_EQ(modeOf(fresh), 0600u);

    const QString shared = writeFile("shared.txt", "old old old");
    ::chmod(QFile::encodeName(shared).constData(), 0644);
    ASSERT_TRUE(SaveWholeFile(shared, "n", &error)) << qPrintable(error);
    EXPECT_EQ(read(shared), "n");
    EXPECT_EQ(modeOf(shared), 0644u);

    // A link stays a link; the file it names gets the content.
    ASSERT_TRUE(QFile::link(shared, root() + "/link.txt"));
    ASSERT_TRUE(SaveWholeFile(root() + "/link.txt", "through the link", &error));
    EXPECT_TRUE(QFileInfo(root() + "/link.txt").isSymLink());
    EXPECT_EQ(read(shared), "through the link");

    // Written in pieces, committed once.
    SafeSave pieces(root() + "/pieces.txt");
    ASSERT_TRUE(pieces.open());
    EXPECT_TRUE(pieces.write("a") && pieces.write("") && pieces.write("bc"));
    EXPECT_FALSE(QFile::exists(root() + "/pieces.txt"));
    ASSERT_TRUE(pieces.commit());
    EXPECT_EQ(read(root() + "/pieces.txt"), "abc");

    // The exact list shows that no working file is left beside the targets.
    EXPECT_EQ(entries(),
              QStringList({"fresh.txt", "link.txt", "pieces.txt", "prog", "run", "shared.txt"}));
}

TEST_P(SafeSaveTest, AnyFailureKeepsTheOldFileAndSaysWhy) {
    const QString target = writeFile("data.txt", "the old content");
    const QStringList before = entries();
    struct Case {
        const char* what;
        QString path;
        qint64 limit; // bytes a file may grow to, -1 for no limit
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        // Smaller than any write buffer: the failure shows only when the bytes go out.
        {"full disk, small save", target, 4, "tiny new text", "File too large"},
        {"full disk, large save", target, 4096, QByteArray(1 << 20, 'x'), "File too large"},
        {"no folder", root() + "/none/data.txt", -1, "x", "No such file or directory"},
        {"a folder at the path", root() + "/prog", -1, "x", "is not a file"},
        {"no name", "", -1, "x", "without a name"},
    };
    for (const Case& c : cases) {
        QString error;
        bool saved = false;
        // The limit object lives only inside this branch, so the checks below run with writes
        // allowed again.
        if (c.limit >= 0) {
            FileSizeLimit full(rlim_t(c.limit));
            saved = SaveWholeFile(c.path, c.bytes, &error);
        } else {
            saved = SaveWholeFile(c.path, c.bytes, &error);
        }
        EXPECT_FALSE(saved) << c.what;
        EXPECT_TRUE(error.contains(c.reason)) << c.what << ": " << qPrintable(error);
        EXPECT_EQ(read(target), "the old content") << c.what;
        EXPECT_EQ(entries(), before) << c.what;
    }

    // A write that failed is not forgotten by the writes after it.
    SafeSave save(target);
    ASSERT_TRUE(save.open());
    {
        FileSizeLimit full(2);
        // A limit of two bytes makes this write fail; the limit is lifted before the next write.
        EXPECT_FALSE(save.write("more than two"));
    }
    // The earlier failure sticks: this small write, made with the limit gone, is refused, and so
    // is the commit.
    EXPECT_FALSE(save.write("x"));
    EXPECT_FALSE(save.commit());
    EXPECT_EQ(read(target), "the old content");
    EXPECT_EQ(entries(), before);
}

TEST_P(SafeSaveTest, ReadOnlyFileIsNotReplaced) {
    // Root can write a 0444 file regardless, so the refusal cannot be seen there.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
    const QString target = writeFile("ro.txt", "kept");
    ::chmod(QFile::encodeName(target).constData(), 0444);
    QString error;
    EXPECT_FALSE(SaveWholeFile(target, "x", &error));
    EXPECT_TRUE(error.contains("Permission denied")) << qPrintable(error);
    EXPECT_EQ(read(target), "kept");
}

TEST_P(SafeSaveTest, CreateNewNeverTakesAUsedName) {
    const QString taken = writeFile("taken.htm", "first");
    SafeSave save(taken, SafeSave::CreateNew);
    // The clash may show at open, write or commit; nameTaken then tells it apart from other
    // failures.
    EXPECT_FALSE(save.open() && save.write("second") && save.commit());
    EXPECT_TRUE(save.nameTaken());
    EXPECT_EQ(read(taken), "first");

    // Taken between open and commit, as by another copy choosing the same free name.
    const QString late = root() + "/late.htm";
    SafeSave racing(late, SafeSave::CreateNew);
    ASSERT_TRUE(racing.open());
    ASSERT_TRUE(racing.write("mine"));
    writeFile("late.htm", "theirs");
    // The other file arrived after open, yet commit still refuses to overwrite it.
    EXPECT_FALSE(racing.commit());
    EXPECT_TRUE(racing.nameTaken());
    EXPECT_EQ(read(late), "theirs");

    QString error;
    EXPECT_TRUE(SaveWholeFile(root() + "/free.htm", "page", &error, SafeSave::CreateNew));
    EXPECT_EQ(read(root() + "/free.htm"), "page");
    EXPECT_EQ(modeOf(root() + "/free.htm"), 0600u);
    EXPECT_EQ(entries(), QStringList({"free.htm", "late.htm", "prog", "run", "taken.htm"}));
}

TEST_P(SafeSaveTest, WorkingFilesOfEndedProcessesAreRemoved) {
    const QString target = writeFile("data.txt", "old");
    // A process id that cannot be running, one that is (ours), and another file's leftover.
    const QString dead = writeFile(".data.txt.kvsave-2147483646-abc", "half");
    const QString alive =
        writeFile(".data.txt.kvsave-" + QString::number(::getpid()) + "-abc", "busy");
    const QString other = writeFile(".other.txt.kvsave-2147483646-abc", "x");
    ASSERT_TRUE(SaveWholeFile(target, "new"));
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(alive));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_EQ(read(target), "new");
}

TEST(PrivateFiles, FoldersAndFilesForTheOwnerOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const mode_t old = ::umask(022);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    // All three missing levels are made, each 0700 despite the 022 mask.
    EXPECT_TRUE(MakePrivateFolder(dir.path() + "/a/b/c"));
    for (const char* folder : {"/a", "/a/b", "/a/b/c"})
        EXPECT_EQ(modeOf(dir.path() + folder), 0700u) << folder;
    EXPECT_EQ(modeOf(dir.path()), 0755u); // an existing folder keeps its mode
    // A folder that already exists, given with a trailing slash, still counts as success.
    EXPECT_TRUE(MakePrivateFolder(dir.path() + "/a/b/c/"));

    const QString store = dir.path() + "/a/store.db";
    EXPECT_TRUE(CreatePrivateFile(store));
    EXPECT_EQ(modeOf(store), 0600u);
    QFile f(store);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("content");
    f.close();
    EXPECT_TRUE(CreatePrivateFile(store)); // there already: left as it is
    EXPECT_EQ(f.size(), 7);

    // Each of these fails: a path through a regular file, a file asked for where a folder stands,
    // and an empty path.
    EXPECT_FALSE(MakePrivateFolder(store + "/sub"));
    EXPECT_FALSE(CreatePrivateFile(dir.path() + "/a"));
    EXPECT_FALSE(MakePrivateFolder(""));
    ::umask(old);
}
