/*
 * Tests ParseCommandLine, which splits one command-line string into an address, a toolbar state
 * and a quit flag. Along the way it stores the Current User value in the fixture's library only
 * when -p names an existing user key in quotes. JoinCommandLine is tested as the reverse: it
 * quotes the -p and -u values.
 */
#include "common/CommandLine.h"
#include "support/LibraryFixture.h"

class CommandLineTest : public LibraryTest {
protected:
    // Fixed program name, program folder and version string, so only the line varies between
    // cases.
    CommandLineRequest parse(const QString& line) {
        return ParseCommandLine(line, *library, "kelvane", programDir(), "3.00.0012");
    }
    QString currentUser() { return get(KVLibrary::MainKey, "Current User").toString(); }
};

// Anna exists but Nobody does not, and an unquoted -p name sets nothing. A -t value must be
// exactly 24 characters: 23 drops it, and 25 gives neither toolbar nor address. An empty -u ""
// lets the next word be the address, and an unclosed -u quote gives nothing.
TEST_F(CommandLineTest, SwitchesAndAddresses) {
    store->createKey("\\KelvaneBrowser\\Users\\Anna");
    const QString state24 = "111111111111111111111111";
    struct Case {
        QString line, address, toolbar, user;
    } cases[] = {
        {"", "", "", ""},
        {"   http://a.example/  ", "http://a.example/", "", ""},
        {"-p \"Anna\" -u \"http://b.example/x y\"", "http://b.example/x y", "", "Anna"},
        {"-p \"Nobody\" -u \"http://b.example/\"", "http://b.example/", "", ""},
        {"-p Anna http://c.example/", "http://c.example/", "", ""},
        {"-p Anna", "", "", ""},
        {"-p \"Anna http://c.example/", "http://c.example/", "", ""},
        {"-t " + state24 + " http://d.example/", "http://d.example/", state24, ""},
        {"-t " + state24.left(23) + " http://d.example/", "http://d.example/", "", ""},
        {"-t " + state24 + "1", "", "", ""},
        {"-u \"\" leftover", "leftover", "", ""},
        {"-u \"http://e.example/\" -t " + state24, "http://e.example/", state24, ""},
        {"-u \"unclosed", "", "", ""},
    };
    for (const Case& c : cases) {
        // Clears the user before each case so that one case's value cannot satisfy the next.
        store->remove(KVLibrary::MainKey, "Current User");
        const CommandLineRequest r = parse(c.line);
        EXPECT_EQ(r.address, c.address) << qPrintable(c.line);
        EXPECT_EQ(r.toolbarState, c.toolbar) << qPrintable(c.line);
        EXPECT_EQ(currentUser(), c.user) << qPrintable(c.line);
        EXPECT_FALSE(r.quit);
    }
}

TEST_F(CommandLineTest, OddLinesNeverCrash) {
    const QString huge(10000, QChar('x'));
    EXPECT_EQ(parse(huge).address, huge);
    for (const QString& line : {QString("\"\"\""), QString("-p \""), QString("-u"), QString("-t "),
                                QString("-p \"\" -u \"\" -t"), "-u \"" + huge})
        parse(line);
}

// The switch matches in any letter case. Answer 0 asks to quit; answer 1 goes on but drops the
// address that followed the switch.
TEST_F(CommandLineTest, ProfileManager) {
    ui.profileManagerAnswer = 0;
    EXPECT_TRUE(parse("-KelvaneProfiles").quit);
    ui.profileManagerAnswer = 1;
    const CommandLineRequest r = parse("-kelvaneprofiles http://ignored.example/");
    EXPECT_FALSE(r.quit);
    EXPECT_TRUE(r.address.isEmpty());
}

// Only the -p and -u values are quoted; the -t value and a bare path stay as they are, spaces
// included.
TEST(JoinCommandLine, QuotesProfileAndAddressValues) {
    EXPECT_EQ(JoinCommandLine({"-p", "My Name", "-u", "http://x/", "-t", "abc"}),
              "-p \"My Name\" -u \"http://x/\" -t abc");
    EXPECT_EQ(JoinCommandLine({"http://x/"}), "http://x/");
    EXPECT_EQ(JoinCommandLine({"/tmp/a b.html"}), "/tmp/a b.html");
}
