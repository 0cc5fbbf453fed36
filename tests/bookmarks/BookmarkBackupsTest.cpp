/*
 * Tests the daily backups of a bookmarks file. A backup keeps the file as it stood before the
 * first save of a day, under data/backups, named after the file and the day. Only the last
 * BookmarkBackups::Kept days are kept for each file. Backups are listed with a label, path, size
 * and date, and they can be restored through the library or through the command-line tool. Each
 * test writes kvbmk_Ann.ndf3 under the fixture's root directly and passes its own days, so every
 * label follows from kDay and the offsets added to it.
 */
#include "BookmarkFixture.h"

#include "bookmarks/BookmarkBackups.h"
#include "support/FileSizeLimit.h"
#include "support/ToolRun.h"

#include <QDir>

namespace {

// A fixed day, so that backup labels and paths are predictable; the tests move through days with
// addDays.
const QDate kDay(2020, 12, 1);

// Builds the text of an ndf3 file: a header, then the given number of level-1 entries titled T1 to
// Tn, so the tool's listing can report that count back.
QByteArray bookmarksWith(int entries) {
    QByteArray b = "Quorvex Kelvane Browser <User Bookmarks for X>\r\nformat=ndf3\r\nparam=\r\n"
                   "tag=\r\n\r\n";
    for (int i = 1; i <= entries; ++i)
        b += "lev=1\r\nttl=T" + QByteArray::number(i) + "\r\nurl=http://e" + QByteArray::number(i) +
             "/\r\n";
    return b;
}

class BookmarkBackupsTest : public BookmarkTest {
protected:
    QString file() const { return root() + "/data/kvbmk_Ann.ndf3"; }
    void put(const QByteArray& bytes) { writeFile("data/kvbmk_Ann.ndf3", bytes); }
    // Labels in the order List gives them, which the assertions below show is oldest day first.
    QStringList labels(const QString& of) const {
        QStringList out;
        for (const auto& b : BookmarkBackups::List(of))
            out << b.label;
        return out;
    }
};

} // namespace

TEST_F(BookmarkBackupsTest, FirstSaveOfADayKeepsTheFileAsItWas) {
    // Nothing to keep before the file exists.
    EXPECT_TRUE(BookmarkBackups::KeepDailyBackup(file(), kDay));
    EXPECT_FALSE(QDir(root() + "/data/backups").exists());

    put("morning");
    EXPECT_TRUE(BookmarkBackups::KeepDailyBackup(file(), kDay));
    put("noon");
    // The same day already has its backup, so "noon" is not stored; only the next day's call keeps
    // it.
    EXPECT_TRUE(BookmarkBackups::KeepDailyBackup(file(), kDay)); // the day has its backup
    EXPECT_EQ(read(root() + "/data/backups/kvbmk_Ann-2020-12-01.ndf3"), "morning");
    EXPECT_TRUE(BookmarkBackups::KeepDailyBackup(file(), kDay.addDays(1)));
    EXPECT_EQ(read(root() + "/data/backups/kvbmk_Ann-2020-12-02.ndf3"), "noon");
    const auto listed = BookmarkBackups::List(file());
    ASSERT_EQ(listed.size(), 2);
    // Seven is the byte length of "morning", which shows the older backup is listed first.
    EXPECT_EQ(listed[0].size, 7);
    // The backups are private, as the file they come from may be.
    EXPECT_EQ(QFile::permissions(listed[0].path) & 0x0077, 0);
}

TEST_F(BookmarkBackupsTest, TheLastFifteenDaysAreKeptPerFile) {
    const QString other = writeFile("data/other.ndf3", "other");
    // A backup of a second file, forty days earlier, which the pruning of file()'s backups must
    // leave alone.
    BookmarkBackups::KeepDailyBackup(other, kDay.addDays(-40));
    for (int d = 0; d < 20; ++d) {
        put("day " + QByteArray::number(d));
        ASSERT_TRUE(BookmarkBackups::KeepDailyBackup(file(), kDay.addDays(d)));
    }
    const QStringList kept = labels(file());
    ASSERT_EQ(kept.size(), BookmarkBackups::Kept);
    // Twenty days saved with fifteen kept: the first five go, so the oldest kept label is kDay
    // plus five days.
    EXPECT_EQ(kept.first(), "2020-12-06");
    EXPECT_EQ(kept.last(), "2020-12-20");
    EXPECT_EQ(labels(other), QStringList{"2020-10-22"}); // another file's backups stay
}

TEST_F(BookmarkBackupsTest, SavingTheStoreKeepsADailyBackup) {
    const QString path = bookmarkFile("prog/kvbmk_Ann.ndf3", "lev=1\nttl=Old\nurl=http://old/\n");
    const QByteArray before = read(path);
    state.bookmarksFile = path;
    ASSERT_EQ(load(LoadDefault), 1);
    store->table()[1].Title = "New";
    {
        // A save that fails changes nothing, so it keeps no backup either.
        FileSizeLimit full(16);
        EXPECT_FALSE(store->bmkSave(QString()));
    }
    EXPECT_TRUE(BookmarkBackups::List(path).isEmpty());
    EXPECT_EQ(read(path), before);
    // Two successful saves on the same day leave one backup, holding the content from before the
    // first of them.
    ASSERT_TRUE(store->bmkSave(QString()));
    store->table()[1].Title = "Newer";
    ASSERT_TRUE(store->bmkSave(QString()));
    const auto backups = BookmarkBackups::List(path);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups[0].date, QDate::currentDate());
    EXPECT_EQ(read(backups[0].path), before); // as it was before the first save of the day
    EXPECT_TRUE(read(path).contains("ttl=Newer"));
}

TEST_F(BookmarkBackupsTest, RestoreKeepsTheReplacedFileAsABackup) {
    put("monday");
    BookmarkBackups::KeepDailyBackup(file(), kDay);
    put("tuesday");
    BookmarkBackups::KeepDailyBackup(file(), kDay.addDays(1));
    put("wrecked");

    // kept receives the label under which the replaced file was backed up, or stays empty when
    // there was nothing to back up.
    QString error, kept;
    // No such backup: nothing changes.
    EXPECT_FALSE(BookmarkBackups::Restore(file(), "2020-11-30", kDay.addDays(1), &error, &kept));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(file()), "wrecked");

    // Today's backup is taken, so the wrecked file becomes a further copy of today.
    ASSERT_TRUE(BookmarkBackups::Restore(file(), "2020-12-01", kDay.addDays(1), &error, &kept));
    EXPECT_EQ(read(file()), "monday");
    // The replaced file is saved under today's label with ".2" appended, because the plain label
    // is already taken.
    EXPECT_EQ(kept, "2020-12-02.2");
    EXPECT_EQ(labels(file()), (QStringList{"2020-12-01", "2020-12-02", "2020-12-02.2"}));
    EXPECT_EQ(read(BookmarkBackups::BackupPath(file(), "2020-12-02")), "tuesday");
    EXPECT_EQ(read(BookmarkBackups::BackupPath(file(), "2020-12-02.2")), "wrecked");

    // A day without a backup yet takes the replaced file under its own date.
    ASSERT_TRUE(BookmarkBackups::Restore(file(), "2020-12-02.2", kDay.addDays(5), &error, &kept));
    EXPECT_EQ(kept, "2020-12-06");
    EXPECT_EQ(read(file()), "wrecked");
    EXPECT_EQ(read(BookmarkBackups::BackupPath(file(), "2020-12-06")), "monday");

    // A file that is gone is simply put back.
    QFile::remove(file());
    ASSERT_TRUE(BookmarkBackups::Restore(file(), "2020-12-02", kDay.addDays(5), &error, &kept));
    // With no file to replace, no backup is made and kept is empty.
    EXPECT_EQ(kept, "");
    EXPECT_EQ(read(file()), "tuesday");
}

TEST_F(BookmarkBackupsTest, ToolListsAndRestoresBackups) {
    put(bookmarksWith(3));
    BookmarkBackups::KeepDailyBackup(file(), kDay);
    put(bookmarksWith(1));
    BookmarkBackups::KeepDailyBackup(file(), kDay.addDays(1));
    // A backup that does not parse as bookmarks: the listing shows "?" for its entry count, and
    // 20, the byte length of its text.
    writeFile("data/backups/kvbmk_Ann-2020-12-03.ndf3", "not a bookmarks file");
    put("x");

    const ToolResult list = RunTool({"bookmarks", "backups", file()});
    EXPECT_EQ(list.status, 0);
    // One line per backup, oldest first: label, entry count and byte size, separated by tabs.
    EXPECT_EQ(list.out, QString("2020-12-01\t3\t%1\n2020-12-02\t1\t%2\n2020-12-03\t?\t20\n")
                            .arg(bookmarksWith(3).size())
                            .arg(bookmarksWith(1).size()));

    const ToolResult restored = RunTool({"bookmarks", "restore", "2020-12-01", file()});
    EXPECT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_EQ(read(file()), bookmarksWith(3));
    EXPECT_EQ(RunTool({"bookmarks", "list", file()}).out,
              "1\tT1\thttp://e1/\t\n1\tT2\thttp://e2/\t\n1\tT3\thttp://e3/\t\n");
    const QString today = BookmarkBackups::DayLabel(QDate::currentDate());
    // The tool takes the current date as today, so the replaced "x" is kept under today's label.
    EXPECT_EQ(read(BookmarkBackups::BackupPath(file(), today)), "x");

    // Exit status 1 when the named backup does not exist, and 2 when the argument count is wrong.
    EXPECT_EQ(RunTool({"bookmarks", "restore", "1999-01-01", file()}).status, 1);
    EXPECT_EQ(RunTool({"bookmarks", "restore"}).status, 2);
    EXPECT_EQ(RunTool({"bookmarks", "backups", "a", "b"}).status, 2);
    // Without FILE: the default bookmarks file, which has no backups yet.
    const ToolResult none = RunTool({"bookmarks", "backups"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
}
