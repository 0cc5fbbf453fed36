/*
 * Tests pin down how download file names are cleaned and numbered, how a free path is picked in a
 * folder, which folder downloads go to, and how sizes, progress and speed are shown.
 * DownloadNames::Clean reduces a server-suggested name to a single safe file name. Numbered
 * inserts " (n)" before the extension, and FreePath uses it to find the first name not taken on
 * disk or by the caller's own test. DownloadProgress formats byte counts, while TransferRate turns
 * timed byte totals into a speed.
 */
#include "pagecontrol/DownloadNames.h"
#include "pagecontrol/DownloadProgress.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each case pairs a suggested name with its cleaned form. Path parts are dropped, control, format
// and bidi characters are removed, and blanks and trailing dots are trimmed; a name left empty
// becomes "download".
TEST(DownloadNames, TheServersNameIsCleaned) {
    struct Case {
        QString suggested;
        QString cleaned;
    } cases[] = {
        {"report.pdf", "report.pdf"},
        {"../../.bashrc", "bashrc"},
        {"/etc/passwd", "passwd"},
        {"..\\..\\Start Menu\\run.bat", "run.bat"},
        {"a\x01"
         "b\tc\nd\x7f.txt",
         "abcd.txt"},
        {QString("invoice") + QChar(0x202e) + "fdp.exe", "invoicefdp.exe"},
        {QString("x") + QChar(0x200b) + QChar(0x9b) + "y.zip", "xy.zip"},
        {"  spaced name.zip  ", "spaced name.zip"},
        {"trailing...", "trailing"},
        {"...", "download"},
        {"..", "download"},
        {"", "download"},
        {"dir/", "download"},
        {"Grüße – 日本.txt", "Grüße – 日本.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadNames::Clean(c.suggested), c.cleaned) << c.suggested.toStdString();

    // A name too long for the file system is cut, keeping its extension, with room for a number.
    const QString longName = QString(300, QChar(0x00e9)) + ".tar.gz";
    const QString cut = DownloadNames::Clean(longName);
    EXPECT_TRUE(cut.endsWith(".tar.gz"));
    EXPECT_LE(DownloadNames::Numbered(cut, 99).toUtf8().size(), 255);
}

TEST(DownloadNames, NumberedNamesKeepTheExtension) {
    struct Case {
        QString name;
        int n;
        QString numbered;
    } cases[] = {
        {"a.zip", 0, "a.zip"},           {"a.zip", 1, "a (1).zip"},
        {"a.tar.gz", 2, "a (2).tar.gz"}, {"README", 3, "README (3)"},
        {"v1.2.txt", 1, "v1.2 (1).txt"}, {".hidden", 1, ".hidden (1)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadNames::Numbered(c.name, c.n), c.numbered) << c.name.toStdString();
}

TEST(DownloadNames, AFreeNameNeverTakesAnExistingFile) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    EXPECT_EQ(DownloadNames::FreePath(dir.path(), "a.zip"), folder.filePath("a.zip"));
    // a.zip and a (2).zip exist, and "a (1).zip.download" also blocks "a (1).zip". With the
    // dangling link taking a (3).zip, the first free name is a (4).zip.
    for (const char* name : {"a.zip", "a (1).zip.download", "a (2).zip"}) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A dangling link counts as taken too.
    ASSERT_TRUE(QFile::link(folder.filePath("nowhere"), folder.filePath("a (3).zip")));
    EXPECT_EQ(DownloadNames::FreePath(dir.path(), "a.zip"), folder.filePath("a (4).zip"));
    // The caller's idea of taken (the downloads that run) is used as given.
    EXPECT_EQ(DownloadNames::FreePath(dir.path(), "b.zip",
                                      [&](const QString& p) { return p.endsWith("b.zip"); }),
              folder.filePath("b (1).zip"));
}

TEST(DownloadNames, TheFolderComesFromTheSettingElseTheDesktop) {
    QTemporaryDir dir;
    // HOME and XDG_CONFIG_HOME point into the temporary folder, so the desktop lookup only sees
    // files this test writes. Both are put back at the end.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    QDir(dir.path()).mkpath("config");
    SettingsStore store(dir.path() + "/registry.db");
    ASSERT_TRUE(store.open());

    // No user-dirs file: ~/Downloads.
    EXPECT_EQ(DownloadNames::Folder(store), dir.path() + "/Downloads");
    // The desktop's folder, as xdg-user-dir names it.
    QFile dirs(dir.path() + "/config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // The value uses $HOME, which is expected to expand to the temporary home.
    dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    dirs.close();
    EXPECT_EQ(DownloadNames::Folder(store), dir.path() + "/Fetched");
    // The setting wins; "~/" is the home folder; a relative or empty one is ignored.
    struct Case {
        QString setting;
        QString folder;
    } cases[] = {
        {"/srv/files/", "/srv/files"},
        {"~/Inbox", dir.path() + "/Inbox"},
        {"relative/place", dir.path() + "/Fetched"},
        {"  ", dir.path() + "/Fetched"},
    };
    // Each setting is written before Folder is asked. A trailing slash is dropped, "~/" expands to
    // home, and relative or blank settings fall back to the desktop folder.
    for (const Case& c : cases) {
        ASSERT_TRUE(store.write(DownloadNames::SettingKey, DownloadNames::SettingName, c.setting,
                                SettingsStore::String));
        EXPECT_EQ(DownloadNames::Folder(store), c.folder) << c.setting.toStdString();
    }
    qputenv("HOME", oldHome);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(DownloadProgress, SizesProgressAndSpeed) {
    using namespace DownloadProgress;
    EXPECT_EQ(SizeText(0), "0 bytes");
    EXPECT_EQ(SizeText(1023), "1023 bytes");
    EXPECT_EQ(SizeText(1536), "1.5 KB");
    EXPECT_EQ(SizeText(20 * 1024 * 1024), "20 MB");
    EXPECT_EQ(SizeText(qint64(3) << 30), "3.0 GB");
    EXPECT_EQ(SizeText(-1), "");
    // 1536 bytes is 1.5 KB, 3 << 20 is 3.0 MB and 256 * 1024 per second is 256 KB/s. An unknown
    // total of -1 leaves just the amount done.
    EXPECT_EQ(ProgressText(1536, 3 << 20, 256 * 1024), "1.5 KB of 3.0 MB (256 KB/s)");
    EXPECT_EQ(ProgressText(1536, -1, -1), "1.5 KB");
    // 50 of 200 gives 25. Going past the total is capped at 100, and an unknown total gives -1.
    EXPECT_EQ(Percent(50, 200), 25);
    EXPECT_EQ(Percent(500, 200), 100);
    EXPECT_EQ(Percent(5, -1), -1);

    TransferRate rate;
    EXPECT_LT(rate.bytesPerSecond(), 0);
    // add takes a time and a byte total. From 0 to 1000 the total grows by 10000, which gives
    // 10000 bytes per second, while 100 units of time alone is too short to report a rate.
    rate.add(0, 0);
    rate.add(100, 1000);
    EXPECT_LT(rate.bytesPerSecond(), 0); // too short a time to say
    rate.add(1000, 10000);
    EXPECT_DOUBLE_EQ(rate.bytesPerSecond(), 10000);
    // Only the last few seconds count: a stall shows as the speed falling.
    rate.add(6000, 20000);
    rate.add(9000, 20000);
    EXPECT_NEAR(rate.bytesPerSecond(), 0, 1e-9);
}
