/*
 * Drives the bookmarks subcommands of the command-line tool through RunTool inside a sandbox and
 * checks their exit status, standard output, standard error and the files they write. The tests
 * cover listing the installed and loaded bookmark files, saving them in ndf3 form, writing pages,
 * reading Netscape HTML and favorites folders, and refusing bad input. Exit status 0 means
 * success, 1 means an input that is refused or unreadable or an output that cannot be written, and
 * 2 means an unknown command or a missing argument. One test starts the built executable as its
 * own process so that its error stream can be checked apart from its output.
 */
#include "BookmarkFixture.h"

#include "support/ToolRun.h"
#include "tool/BookmarkCommands.h"

#include <QCoreApplication>
#include <QProcess>

class BookmarkToolTest : public SandboxTest {
protected:
    using Result = ToolResult;
    // Every call is prefixed with the bookmarks subcommand, so the tests pass only the action and
    // its arguments.
    Result run(const QStringList& args) { return RunTool(QStringList{"bookmarks"} + args); }
    // Returns an empty array when the file cannot be opened, so a missing output compares unequal
    // to any expected content instead of stopping the test.
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(BookmarkToolTest, ListSaveAndPage) {
    // With no file argument, list reads the bookmarks installed with the program; each line is
    // level, title, URL and comment, separated by tabs.
    const Result list = run({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "1\tKelvane Browser\tres://kv30plus.dll/site/browser/\tKelvane Browser "
                        "Official site\n1\tFree Email Account\thttps://proton.me/mail\tFree "
                        "email accounts\n");
    const QString in =
        writeFile("in.ndf3", "Q\r\nformat=ndf3\r\n\r\nlev=1\r\nttl=F\r\nurl=<folder>\r\n"
                             "lev=2\r\nttl=A\r\nurl=http://a/\r\ncom=c\r\n");
    // A folder has an empty comment column but its line still ends with a tab.
    EXPECT_EQ(run({"list", in}).out, "1\tF\t<folder>\t\n2\tA\thttp://a/\tc\n");
    EXPECT_EQ(run({"save", in, root() + "/out.ndf3"}).status, 0);
    // The saved file gains a fixed header line and empty param and tag keys that the input did not
    // have, and its line ends stay CRLF.
    EXPECT_EQ(read(root() + "/out.ndf3"),
              "Quorvex Kelvane Browser <User Bookmarks for Default> (alternate file)\r\n"
              "format=ndf3\r\nparam=\r\ntag=\r\n\r\nlev=1\r\nttl=F\r\nurl=<folder>\r\n"
              "lev=2\r\nttl=A\r\nurl=http://a/\r\ncom=c\r\n");
    EXPECT_EQ(run({"page", in, root() + "/p.htm"}).status, 0);
    EXPECT_TRUE(
        read(root() + "/p.htm").contains("    <li><a href=\"http://a/\" title=\"c\">A</a></li>"));
    // Given only an output path, page builds the page from the default bookmarks.
    EXPECT_EQ(run({"page", root() + "/default.htm"}).status, 0);
    EXPECT_TRUE(read(root() + "/default.htm").contains(">Free Email Account</a>"));
}

TEST_F(BookmarkToolTest, RefusedFilesFailAndStayAsTheyWere) {
    const QByteArray bad = "Q\r\nformat=ndf4\r\nlev=1\r\n";
    const QString path = writeFile("bad.qvx", bad);
    EXPECT_EQ(run({"list", path}).status, 1);
    EXPECT_EQ(run({"save", path, root() + "/o.ndf3"}).status, 1);
    // A refused load must neither create the output file nor change the input file.
    EXPECT_FALSE(QFile::exists(root() + "/o.ndf3"));
    EXPECT_EQ(read(path), bad);
    EXPECT_EQ(run({"netscape", root() + "/none.html"}).status, 1);
    const Result device = run({"netscape", "/dev/zero"});
    EXPECT_EQ(device.status, 1);
    // A path that is not a regular file is rejected before any read, and the message names the
    // path.
    EXPECT_EQ(device.err, "The file cannot be read: /dev/zero is not a file\n");
    // Usage errors return 2, which keeps them apart from the 1 returned for files that fail.
    EXPECT_EQ(run({"bogus"}).status, 2);
    EXPECT_EQ(run({"save", path}).status, 2);
}

TEST_F(BookmarkToolTest, NetscapeAndFavorites) {
    const QString nn = writeFile(
        "nn.html",
        "<DL><p>\n<DT><H3>F</H3>\n<DL><p>\n<DT><A HREF=\"http://a/?b&amp;c\">A &amp; B</A>\n"
        "</DL><p>\n<HR>\n</DL>\n");
    // Netscape output indents two spaces per nesting level, decodes entities in titles and
    // addresses, and lists a rule as a dash with an empty address.
    EXPECT_EQ(run({"netscape", nn}).out, "F\t\n  A & B\thttp://a/?b&c\n-\t\n");
    // An empty file yields a single (Empty) placeholder line rather than no output.
    EXPECT_EQ(run({"netscape", writeFile("e.html", "")}).out, "(Empty)\t\n");
    writeFile("Fav/Sub/x.url", "[InternetShortcut]\r\nURL=http://x/\r\n");
    writeFile("Fav/y.url",
              "[DEFAULT]\r\nBASEURL=http://base/\r\n[InternetShortcut]\r\nURL=http://y/\r\n");
    writeFile("Fav/broken.url", "no sections at all");
    // A subfolder becomes a folder line with its shortcuts indented under it, and a file with no
    // sections is still listed, with no address. For y.url the BASEURL from the DEFAULT section is
    // reported, not the URL from InternetShortcut.
    EXPECT_EQ(run({"favorites", root() + "/Fav"}).out,
              "Sub\t\n  x\thttp://x/\nbroken\t\ny\thttp://base/\n");
    // A folder that does not exist gives the same output as an empty one.
    EXPECT_EQ(run({"favorites", root() + "/none"}).out, "(Empty)\t\n");
}

TEST_F(BookmarkToolTest, LoadErrorGoesToStandardError) {
    // The executable is looked up through the environment variable, falling back to the parent of
    // the test binary's folder. The test is skipped when the tool has not been built.
    QString build = qEnvironmentVariable("KELVANE_BUILD_DIR");
    if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + "/..";
    const QString tool = build + "/src/kelvane-tool";
    if (!QFile::exists(tool)) GTEST_SKIP() << "kelvane-tool not built";
    QProcess p;
    p.start(tool, {"bookmarks", "list", writeFile("bad.qvx", "x\r\nformat=ndf4\r\n")});
    // The twenty-second limit makes a tool that hangs fail the test.
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    // The load error must go only to standard error and leave standard output empty.
    EXPECT_EQ(p.readAllStandardOutput(), "");
    EXPECT_TRUE(p.readAllStandardError().contains("An Error occurred while attempting to load the "
                                                  "Kelvane\nBookmarks. They will not be loaded."));
}

TEST_F(BookmarkToolTest, ExportHtmlWritesAPageTheNetscapeImportReads) {
    const QString in =
        writeFile("in.ndf3", "Q\r\nformat=ndf3\r\n\r\nlev=1\r\nttl=F & G\r\n"
                             "url=<folder>\r\nlev=2\r\nttl=<A>\r\nurl=http://a/?x&y\r\n"
                             "com=c\r\nlev=1\r\nttl=B\r\nurl=http://b/\r\n");
    const QString out = root() + "/out.htm";
    const Result exported = run({"export-html", in, out});
    EXPECT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_TRUE(read(out).contains("<title>Kelvane III - Default's Bookmarks</title>"));
    // Reading the exported page back with the netscape command checks that &, < and > in titles
    // and addresses survive the round trip.
    EXPECT_EQ(run({"netscape", out}).out, "F & G\t\n  <A>\thttp://a/?x&y\nB\thttp://b/\n");
    // A missing input file and an output folder that does not exist both fail with 1, while a
    // missing output argument is a usage error.
    EXPECT_EQ(run({"export-html", root() + "/none.ndf3", root() + "/o.htm"}).status, 1);
    EXPECT_EQ(run({"export-html", in, root() + "/missing/o.htm"}).status, 1);
    EXPECT_EQ(run({"export-html", in}).status, 2);
}
