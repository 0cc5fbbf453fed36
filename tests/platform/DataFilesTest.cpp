#include "platform/DataFiles.h"
#include "support/Sandbox.h"

#include <QFile>

class DataFilesTest : public SandboxTest {
protected:
    QString keyFile() const { return root() + "/scramble.key"; }
};

TEST_F(DataFilesTest, PlainFileOpensAsItIs) {
    DataFiles files(keyFile());
    QString path = writeFile("links.ndf4", "Header\r\nformat=ndf4\r\nparam=\r\n");
    const QString original = path;
    QString format;
    int kind = 99;
    bool ok = false;
    files.OpenDataFile(path, format, kind, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, original);
    EXPECT_EQ(format, "ndf4");
    EXPECT_EQ(kind, DataFiles::PlainKind);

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
    ASSERT_EQ(key.size(), 64);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(keyFile()) & others);

    bool ok = false;
    files.ScrambleDataFile(key, path, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(path, root() + "/my.ndf4s");
    files.CloseDataFile(path, ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFile::exists(root() + "/my.ndf4")); // no plain copy stays behind
    QFile sealed(path);
    ASSERT_TRUE(sealed.open(QIODevice::ReadOnly));
    EXPECT_FALSE(sealed.readAll().contains("secret"));

    QString format;
    int kind = 0;
    files.OpenDataFile(path, format, kind, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(kind, DataFiles::ScrambledKind);
    EXPECT_EQ(format, "ndf4");
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), plain);
    copy.close();
    files.CloseDataFile(path, ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DataFilesTest, WrongKeyOrCutShortDoesNotOpen) {
    DataFiles mine(keyFile());
    QString path = writeFile("my.ndf4", "format=ndf4\r\n");
    bool ok = false;
    mine.ScrambleDataFile(mine.GetScrambleKey(), path, ok);
    ASSERT_TRUE(ok);

    DataFiles other(root() + "/other.key");
    other.GetScrambleKey();
    QString p = path, format;
    int kind = 0;
    other.OpenDataFile(p, format, kind, ok);
    EXPECT_FALSE(ok);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(DataFiles::Magic.size() + 10);
    f.close();
    p = path;
    mine.OpenDataFile(p, format, kind, ok);
    EXPECT_FALSE(ok);

    QString plainPath = writeFile("x.ndf4", "format=ndf4\r\n");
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
    for (const Case& c : cases) {
        EXPECT_EQ(DataFiles::SplitFileExtension(c.path, false), c.ext);
        EXPECT_EQ(DataFiles::SplitFileExtension(c.path, true), c.without);
    }
}
