/*
 * Runs the command-line "history" tool as a separate process against the sandbox and checks its
 * exit status, standard output and error text. Status 0 is success, and 1 is a failure after which
 * record still prints "False". Status 2 is a usage error whose message starts with "Usage:".
 * Settings written through SettingsStore choose the profile and its stored expiry, and column
 * splits the tab-separated listing so fields can be checked one at a time.
 */
#include "history/HistoryTestSupport.h"
#include "support/ToolRun.h"

#include "platform/KVLibrary.h"
#include "platform/SettingsStore.h"

#include <QThread>

class HistoryToolTest : public SandboxTest {
protected:
    using Result = ToolResult;
    Result run(const QStringList& args) { return RunTool(QStringList{"history"} + args); }
    void setting(const QString& key, const QString& name, const QVariant& v) {
        SettingsStore store(settingsPath());
        ASSERT_TRUE(store.open());
        // Integers are stored as numbers and everything else as strings, matching how the tool
        // would find a saved setting.
        store.write(key, name, v,
                    v.typeId() == QMetaType::Int ? SettingsStore::Number : SettingsStore::String);
    }
    static QStringList column(const QString& listing, int index) {
        QStringList out;
        // A line with too few fields gives an empty string instead of failing.
        for (const QString& line : listing.split('\n', Qt::SkipEmptyParts))
            out << line.split('\t').value(index);
        return out;
    }
};

TEST_F(HistoryToolTest, RecordListExpireClear) {
    struct Case {
        QStringList args;
        int status;
        QString out;
    } cases[] = {
        {{"record", "http://a.example/#x", "Page A"}, 0, "True\n"},
        {{"record", "http://b.example/", "Page\tB"}, 0, "True\n"},
        {{"record", "HTTP://A.example/", "Page A"}, 0, "True\n"},
        {{"record", "about:blank", "Blank"}, 1, "False\n"},
        {{"expire", "--days", "x"}, 2, ""},
        {{"expire", "--days", "-1"}, 2, ""},
        {{"record", "x"}, 2, ""},
        {{"bogus"}, 2, ""},
        {{"expire"}, 0, ""},
        {{"expire", "--days", "0"}, 0, ""},
        {{"list"}, 0, ""},
        {{"clear"}, 0, ""},
    };
    // The cases run in order against one shared history file, so each case depends on the ones
    // before it.
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << qPrintable(c.args.join(' '));
        if (c.status != 2)
            EXPECT_EQ(r.out, c.out) << qPrintable(c.args.join(' '));
        else
            EXPECT_TRUE(r.err.startsWith("Usage:")) << qPrintable(c.args.join(' '));
        // The third record matches the first address despite the letter case and the dropped
        // fragment. The listing therefore holds two records, with the merged one last under its
        // newer spelling, and the tab in a title shows as a blank.
        if (c.args == QStringList{"expire"}) {
            const Result list = run({"list"});
            EXPECT_EQ(column(list.out, 0), QStringList({"1", "2"}));
            EXPECT_EQ(column(list.out, 3), QStringList({"http://b.example/", "HTTP://A.example/"}));
            EXPECT_EQ(column(list.out, 4), QStringList({"Page B", "Page A"}));
            const QDateTime first = QDateTime::fromString(column(list.out, 1)[0], Qt::ISODate);
            // The tool uses the real clock, so the first visit is only checked to lie within a
            // minute of the current time.
            EXPECT_LT(qAbs(first.secsTo(QDateTime::currentDateTime())), 60);
        }
    }
    // After clear, only the 371-byte header record remains.
    EXPECT_EQ(QFileInfo(programDir() + "kvh_Default.dat").size(), 371);
}

TEST_F(HistoryToolTest, UsesTheProfileAndItsExpiry) {
    setting(KVLibrary::MainKey, "Current User", "Anna");
    setting("\\KelvaneBrowser\\Users\\Anna", "History Expiry", 0);
    ASSERT_EQ(run({"record", "http://a.example/", "A"}).status, 0);
    EXPECT_TRUE(QFile::exists(programDir() + "kvh_Anna.dat"));
    // An explicit --days overrides the stored zero, so the fresh visit survives.
    ASSERT_EQ(run({"expire", "--days", "1"}).status, 0);
    EXPECT_EQ(run({"list"}).out.count('\n'), 1);
    // The pause places the visit strictly before the cutoff, which with zero days is the moment of
    // the run.
    QThread::msleep(5);
    ASSERT_EQ(run({"expire"}).status, 0); // stored 0 days: nothing survives
    EXPECT_EQ(run({"list"}).out, "");
}

TEST_F(HistoryToolTest, PageAndFailures) {
    ASSERT_EQ(run({"record", "http://a.example/", "A & B"}).status, 0);
    const Result page = run({"page"});
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.out, programDir() + "kvt_hst00000.htm\n");
    QFile f(programDir() + "kvt_hst00000.htm");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The ampersand in the title is written as an HTML entity in the generated page.
    EXPECT_TRUE(f.readAll().contains("<a href=\"http://a.example/\">A &amp; B</a>"));

    // A folder in the way of the history file.
    QFile::setPermissions(programDir() + "kvh_Default.dat",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Write permission is restored first, because the tool may have left the file read-only.
    QFile::remove(programDir() + "kvh_Default.dat");
    QDir().mkpath(programDir() + "kvh_Default.dat");
    const Result failed = run({"page"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "An error has occurred while creating the History file.\nUser History "
                          "is not available right now.\n");
    const Result record = run({"record", "http://a.example/", "A"});
    EXPECT_EQ(record.status, 1);
    // On failure, record still prints False to standard output and explains the failure on
    // standard error.
    EXPECT_EQ(record.out, "False\n");
    EXPECT_FALSE(record.err.isEmpty());
    EXPECT_EQ(run({"clear"}).status, 1);

    // A foreign file is no listing.
    QDir().rmdir(programDir() + "kvh_Default.dat");
    writeFile("prog/kvh_Default.dat", "something else");
    // A file without the history header is refused rather than read as records.
    EXPECT_EQ(run({"list"}).status, 1);
}
