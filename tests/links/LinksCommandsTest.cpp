/*
 * Runs the command-line tool through RunTool, with LinksTest's files in place, and checks its exit
 * status, output and error text. Status 0 means success, 1 means a file could not be read or
 * written, and 2 means bad arguments. The list command prints one line per entry, with index,
 * name, URL and tip separated by tabs, starting with the empty entries 0 and 1. The save command
 * writes plain output or, with --scrambled, output under a name ending in s. The open command
 * reports the format and whether the file is plain or scrambled.
 */
#include "LinksTestSupport.h"

#include "support/ToolRun.h"

class LinksCommandsTest : public LinksTest {
protected:
    using Result = ToolResult;
    Result run(const QStringList& args) { return RunTool(args); }
};

TEST_F(LinksCommandsTest, ListsTheDefaultFileOrTheUsersFile) {
    Result r = run({"links", "list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith("0\t\t\t\n1\t\t\t\n2\tICQ Message\tnic:icq.form.display\t"
                                 "Send a message to an ICQ user\n"));
    // Five lines: the two empty entries plus the three default links.
    EXPECT_EQ(r.out.count('\n'), 5);
    EXPECT_TRUE(QFile::exists(defaultFile()));

    const QString mine = writeFile("mine.ndf4", kTwoLinks);
    setUser("User Links File", mine);
    r = run({"links", "list"});
    EXPECT_EQ(r.out, "0\t\t\t\n1\t\t\t\n2\tOne\thttp://one.example/\tFirst\n"
                     "3\tTwo\tnic:icq.form.display\t\n");
    EXPECT_EQ(run({"links", "list", mine}).out, r.out);
}

TEST_F(LinksCommandsTest, SaveAndOpen) {
    const QString in = writeFile("in.ndf4", kTwoLinks);
    const QString out = root() + "/out.ndf4";
    EXPECT_EQ(run({"links", "save", in, out}).status, 0);
    EXPECT_EQ(run({"links", "open", out}).out, "ndf4\tplain\n");
    EXPECT_EQ(run({"links", "save", in, out, "--scrambled"}).status, 0);
    // Saving scrambled to out.ndf4 writes out.ndf4s, which lists the same links as the plain file.
    EXPECT_EQ(run({"links", "open", out + "s"}).out, "ndf4\tscrambled\n");
    EXPECT_EQ(run({"links", "list", out + "s"}).out, run({"links", "list", out}).out);
    EXPECT_EQ(filesIn(root()).filter("out."), (QStringList{"out.ndf4", "out.ndf4s"}));
}

TEST_F(LinksCommandsTest, Failures) {
    const QString bookmarks = writeFile("b.qvx", "format=ndf3\r\n");
    // The magic bytes followed by a few more make a scrambled file too short to open.
    const QString cut = writeFile("cut.ndf4s", DataFiles::Magic + "short");
    struct Case {
        QStringList args;
        int status;
        QString err;
    } cases[] = {
        {{"links", "list", root() + "/none.ndf4"}, 1, "The file cannot be opened"},
        {{"links", "list", cut}, 1, "The file cannot be opened"},
        {{"links", "list", bookmarks}, 1, ""},
        {{"links", "open", root() + "/none"}, 1, "The file cannot be opened"},
        {{"links", "save", bookmarks, root() + "/x.ndf4"}, 1, ""},
        {{"links", "save", writeFile("ok.ndf4", kTwoLinks), root() + "/no/x.ndf4"}, 1, "010E"},
        {{"links", "save", "a"}, 2, "Usage"},
        {{"links", "save", "a", "b", "--plain"}, 2, "Usage"},
        {{"links"}, 2, "Usage"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << qPrintable(c.args.join(' '));
        // An empty expected text is contained in any output, so those cases check only the status.
        EXPECT_TRUE(r.err.contains(c.err)) << qPrintable(r.err);
    }
    EXPECT_FALSE(QFile::exists(root() + "/x.ndf4"));
}

TEST_F(LinksCommandsTest, ToolbarStateCheck) {
    Result r = run({"toolbar-state", "check", "111111111111111210315711"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "111111111111111210315711\n");
    // A 23-character state fails the check: the tool returns status 1 and prints a different
    // 24-character state instead of echoing its input.
    r = run({"toolbar-state", "check", "11111111111111121013571"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "111111111111111210135711\n");
    EXPECT_EQ(run({"toolbar-state", "check"}).status, 2);
    EXPECT_TRUE(run({"--help"}).out.contains("toolbar-state check STATE"));
}
