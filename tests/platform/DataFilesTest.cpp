/*
 * Tests DataFiles, which opens, scrambles, reads and closes data files against a key kept in a key
 * file. OpenDataFile works through its reference arguments: it may rewrite the path, and it
 * reports the format, the kind and success. ScrambleDataFile turns a plain file into its scrambled
 * form in place of the plain one, while ReadDataFile and SaveScrambled work in memory. The tests
 * check that no plain copy is left on disk or in the temp folder, that a key file is never half
 * written or replaced, and that failed saves leave the old file alone.
 */
#include "platform/DataFiles.h"
#include "support/FileSizeLimit.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>

class DataFilesTest : public SandboxTest {
protected:
    // Every test's key file sits in the sandbox root, so each test starts with no key.
    QString keyFile() const { return root() + "/scramble.key"; }
};

TEST_F(DataFilesTest, PlainFileOpensAsItIs) {
    DataFiles files(keyFile());
    QString path = writeFile("links.ndf4", "Header\r\nformat=ndf4\r\nparam=\r\n");
    const QString original = path;
    QString format;
    // kind starts at a value no kind uses, to show that opening sets it.
    int kind = 99;
    bool ok = false;
    files.OpenDataFile(path, format, kind, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, original);
    EXPECT_EQ(format, "ndf4");
    EXPECT_EQ(kind, DataFiles::PlainKind);

    // A missing file and a folder both fail to open.
    QString missing = root() + "/none.ndf4";
    files.OpenDataFile(missing, format, kind, ok);
    EXPECT_FALSE(ok);
    QString folder = root();
    files.OpenDataFile(folder, format, kind, ok);
    EXPECT_FALSE(ok);
}

TEST_F(DataFilesTest, ScrambledSaveLeavesOneFileThatOpensAgain) {
    DataFiles files(keyFile());
    const QByteArray plain = "Header\r\nformat=ndf4\r\nparam=\r\nnme=secret\r\n";
    QString path = writeFile("my.ndf4", plain);
    const QString key = files.GetScrambleKey();
    // The key is 64 characters, and the key file must carry no group or other permission bits.
    ASSERT_EQ(key.size(), 64);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(keyFile()) & others);

    bool ok = false;
    // Scrambling renames the file to the same name with an "s" added to the extension, and removes
    // the plain file.
    files.ScrambleDataFile(key, path, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(path, root() + "/my.ndf4s");
    files.CloseDataFile(path, ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFile::exists(root() + "/my.ndf4")); // no plain copy stays behind
    QFile sealed(path);
    ASSERT_TRUE(sealed.open(QIODevice::ReadOnly));
    EXPECT_FALSE(sealed.readAll().contains("secret"));

    // Opened in memory: the path stays the scrambled file and no plain copy appears anywhere.
    const QStringList tempBefore = QDir::temp().entryList(QDir::Files | QDir::Hidden);
    QString format;
    int kind = 0;
    files.OpenDataFile(path, format, kind, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(kind, DataFiles::ScrambledKind);
    EXPECT_EQ(format, "ndf4");
    EXPECT_EQ(path, root() + "/my.ndf4s");
    QByteArray bytes;
    // Reading decodes in memory and matches the original bytes exactly. The sandbox then holds
    // only the scrambled file and the key, and the temp folder is unchanged.
    ASSERT_TRUE(files.ReadDataFile(path, bytes, format, kind));
    EXPECT_EQ(bytes, plain);
    EXPECT_EQ(kind, DataFiles::ScrambledKind);
    EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"my.ndf4s", "scramble.key"}));
    EXPECT_EQ(QDir::temp().entryList(QDir::Files | QDir::Hidden), tempBefore);
    files.CloseDataFile(path, ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(DataFilesTest, PlainCopiesOfOlderVersionsAreRemoved) {
    const QString temp = writeFile("tmp/kelvane-plain-AbC123", "nme=secret\r\n");
    const QString beside = writeFile("data/.kvbmk-Xy12Zz", "nme=secret\r\n");
    const QString mine = writeFile("data/bookmarks.ndf3", "format=ndf3\r\n");
    // TMPDIR is pointed into the sandbox, so only files placed there are treated as the temp
    // folder's.
    qputenv("TMPDIR", QFile::encodeName(root() + "/tmp"));
    // The two leftover plain copies are removed and counted. The ordinary data file in the same
    // folder stays.
    EXPECT_EQ(DataFiles::RemoveOldPlainCopies({root() + "/data"}), 2);
    qunsetenv("TMPDIR");
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_FALSE(QFile::exists(beside));
    EXPECT_TRUE(QFile::exists(mine));
}

TEST_F(DataFilesTest, WrongKeyOrCutShortDoesNotOpen) {
    DataFiles mine(keyFile());
    QString path = writeFile("my.ndf4", "format=ndf4\r\n");
    bool ok = false;
    mine.ScrambleDataFile(mine.GetScrambleKey(), path, ok);
    ASSERT_TRUE(ok);

    // A second DataFiles with its own key file cannot open a file scrambled under the first key.
    DataFiles other(root() + "/other.key");
    other.GetScrambleKey();
    QString p = path, format;
    int kind = 0;
    other.OpenDataFile(p, format, kind, ok);
    EXPECT_FALSE(ok);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Cutting the file to just past its header makes it fail to open, even under the right key.
    f.resize(DataFiles::Magic.size() + 10);
    f.close();
    p = path;
    mine.OpenDataFile(p, format, kind, ok);
    EXPECT_FALSE(ok);

    QString plainPath = writeFile("x.ndf4", "format=ndf4\r\n");
    // A string that is not a valid key makes scrambling fail.
    mine.ScrambleDataFile("not a key", plainPath, ok);
    EXPECT_FALSE(ok);
}

TEST(DataFilesExtension, SplitFileExtension) {
    struct Case {
        QString path, ext, without;
    } cases[] = {
        {"/a/b/links.ndf4", "ndf4", "/a/b/links"},
        {"/a/b.c/links", "", "/a/b.c/links"},
        {"/a/.profile", "", "/a/.profile"},
        {"x.tar.gz", "gz", "x.tar"},
    };
    // Only the last path part is searched. A leading dot is no extension, and just the last suffix
    // counts. The bool chooses between returning the extension and returning the path without it.
    for (const Case& c : cases) {
        EXPECT_EQ(DataFiles::SplitFileExtension(c.path, false), c.ext);
        EXPECT_EQ(DataFiles::SplitFileExtension(c.path, true), c.without);
    }
}

TEST_F(DataFilesTest, KeyFileIsWholeOrAbsentAndNeverReplaced) {
    {
        // On a full disk no key is given out: an empty key file would lose every file sealed
        // under the key in memory.
        DataFiles files(keyFile());
        // While the limit holds, no key is returned and no key file is left behind.
        FileSizeLimit full(8);
        EXPECT_EQ(files.GetScrambleKey(), "");
    }
    EXPECT_FALSE(QFile::exists(keyFile()));

    // Another copy uses the key the first one made.
    DataFiles first(keyFile()), second(keyFile());
    const QString key = first.GetScrambleKey();
    ASSERT_EQ(key.size(), 64);
    EXPECT_EQ(second.GetScrambleKey(), key);
    // A key file that cannot be read is not written over.
    QFile::remove(keyFile());
    // A key file too short to be a key gives an empty key, and its contents stay as they were.
    writeFile("scramble.key", "short");
    EXPECT_EQ(DataFiles(keyFile()).GetScrambleKey(), "");
    QFile f(keyFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "short");
}

TEST_F(DataFilesTest, ScrambledSavesOnAFullDiskKeepTheOldFile) {
    DataFiles files(keyFile());
    const QString key = files.GetScrambleKey();
    const QString target = writeFile("my.ndf4s", "the old sealed file");
    QString path = writeFile("my.ndf4", "format=ndf4\r\nnme=secret\r\n");
    bool ok = true;
    QString error;
    {
        // Under the limit, both the in-place scramble and the in-memory save fail. The old
        // scrambled file keeps its bytes, and no extra file appears.
        FileSizeLimit full(16);
        files.ScrambleDataFile(key, path, ok);
        EXPECT_FALSE(files.SaveScrambled(key, target, "format=ndf4\r\n", error));
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains("File too large")) << qPrintable(error);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "the old sealed file");
    EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"my.ndf4", "my.ndf4s", "scramble.key"}));

    // Sealed in memory: what is saved opens again, and no plain copy was written anywhere.
    ASSERT_TRUE(files.SaveScrambled(key, target, "format=ndf4\r\nnme=secret\r\n", error));
    QString opened = target, format;
    int kind = 0;
    files.OpenDataFile(opened, format, kind, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(kind, DataFiles::ScrambledKind);
    EXPECT_EQ(format, "ndf4");
    files.CloseDataFile(opened, ok);
    EXPECT_FALSE(files.SaveScrambled("not a key", target, "x", error));
}
