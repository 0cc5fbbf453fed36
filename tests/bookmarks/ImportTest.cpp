#include "BookmarkFixture.h"

#include "bookmarks/BookmarkMenuActions.h"
#include "bookmarks/FavoritesImport.h"
#include "bookmarks/InternetShortcut.h"
#include "bookmarks/NetscapeImport.h"
#include "bookmarks/cBmrks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// Sets environment variables for one test and puts them back after it.
struct ScopedEnv {
    QList<QPair<QByteArray, QByteArray>> saved;
    void set(const char* name, const QByteArray& value) {
        saved.append({name, qgetenv(name)});
        qputenv(name, value);
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved)
            qputenv(name.constData(), value);
    }
};

QStringList shape(const MenuSource& m) {
    QStringList out;
    for (const FlatMenuItem& f : FlattenMenu(m))
        out << QString(f.depth * 2, ' ') + (f.item.separator ? "-" : f.item.caption) +
                   (f.item.description.isEmpty() ? "" : " = " + f.item.description) +
                   (f.item.enabled ? "" : " (off)");
    return out;
}
} // namespace

class ImportTest : public BookmarkTest {};

TEST_F(ImportTest, InternetShortcutUrl) {
    struct Case {
        QByteArray file;
        QString expected;
    } cases[] = {
        {"[InternetShortcut]\r\nURL=http://a/\r\n", "http://a/"},
        {"[internetshortcut]\nurl =  http://lf/  \n", "http://lf/"},
        {"[DEFAULT]\r\nBASEURL=http://base/\r\n[InternetShortcut]\r\nURL=http://own/\r\n",
         "http://base/"},
        {"[DEFAULT]\r\nBASEURL=\r\n[InternetShortcut]\r\nURL=http://own/\r\n", "http://own/"},
        {"URL=http://no-section/\r\n", ""},
        {"[Other]\r\nURL=http://x/\r\n", ""},
        {"[InternetShortcut]\r\nURL=\"http://quoted/\"\r\n", "http://quoted/"},
        {"[InternetShortcut]\r\nURL=http://first/\r\nURL=http://second/\r\n", "http://first/"},
        {"\xEF\xBB\xBF[InternetShortcut]\r\nURL=http://bom/\r\n", "http://bom/"},
        {QByteArray("[InternetShortcut]\r\nURL=http://nul/\0rest\r\n", 38), "http://nul/"},
        {"[InternetShortcut]\r\nURL=http://" + QByteArray(400, 'x') + "\r\n",
         "http://" + QString(252, 'x')},
        {"", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = writeFile(QString("s%1.url").arg(n++), c.file);
        EXPECT_EQ(ReadInternetShortcutUrl(path), c.expected) << c.file.constData();
    }
    EXPECT_EQ(ReadInternetShortcutUrl(root() + "/missing.url"), "");
}

TEST_F(ImportTest, FavoritesTree) {
    const QString fav = root() + "/Fav";
    writeFile("Fav/zeta.url", "[InternetShortcut]\r\nURL=http://z/\r\n");
    writeFile("Fav/Alpha.url", "[InternetShortcut]\r\nURL=http://a/\r\n");
    writeFile("Fav/notes.txt", "not a shortcut");
    writeFile("Fav/b/Inner.url.url", "");
    writeFile("Fav/A/B/deep.URL", "");
    QDir().mkpath(fav + "/A/Empty");
    QDir().mkpath(fav + "/.hidden");
    const MenuModel model = Favorites::Load(fav);
    EXPECT_EQ(shape(model),
              QStringList({".hidden", "  (Empty) (off)", "A", "  B",
                           "    deep.URL = " + fav + "/A/B/deep.URL", "  Empty",
                           "    (Empty) (off)", "b", "  Inner = " + fav + "/b/Inner.url.url",
                           "Alpha = " + fav + "/Alpha.url", "zeta = " + fav + "/zeta.url"}));
    for (const MenuItemSpec& i : model.children(-1)) {
        EXPECT_EQ(i.image, i.key == "2C" ? 1 : 0);
        EXPECT_TRUE(i.key == "2C" || i.key == "");
    }
}

TEST_F(ImportTest, FavoritesWithoutAFolderOrWithALinkLoop) {
    EXPECT_EQ(shape(Favorites::Load("")), QStringList({"(Empty) (off)"}));
    EXPECT_EQ(shape(Favorites::Load(root() + "/none")), QStringList({"(Empty) (off)"}));
    QDir().mkpath(root() + "/Loop/sub");
    QFile::link(root() + "/Loop", root() + "/Loop/sub/back");
    EXPECT_EQ(shape(Favorites::Load(root() + "/Loop")), QStringList({"sub", "  (Empty) (off)"}));
}

TEST_F(ImportTest, FavoritesFolderLookup) {
    ScopedEnv env;
    env.set("HOME", root().toUtf8() + "/home");
    env.set("WINEPREFIX", root().toUtf8() + "/wine");
    env.set("USER", "anna");
    EXPECT_EQ(Favorites::GetFavoritesFolder(*library, state.userKey), "");
    QDir().mkpath(root() + "/wine/drive_c/users/anna/Favorites");
    EXPECT_EQ(Favorites::GetFavoritesFolder(*library, state.userKey),
              root() + "/wine/drive_c/users/anna/Favorites");
    QDir().mkpath(root() + "/home/Favorites");
    EXPECT_EQ(Favorites::GetFavoritesFolder(*library, state.userKey), root() + "/home/Favorites");
    QDir().mkpath(root() + "/mine");
    setUser("Favorites Path", root() + "/mine");
    EXPECT_EQ(Favorites::GetFavoritesFolder(*library, state.userKey), root() + "/mine");
}

namespace {
const QByteArray kExport = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="1690000000" LAST_MODIFIED="1690000001" PERSONAL_TOOLBAR_FOLDER="true">Bookmarks bar</H3>
    <DL><p>
        <DT><A HREF="https://a.example/?x=1&amp;y=2" ADD_DATE="1690000002" ICON="data:image/png;base64,iVBORw0KGgo=">Tom &amp; Jerry&#39;s &#x27;site&#x27; &hellip;</A>
        <HR>
        <DT><H3 ADD_DATE="1">Inner</H3>
        <DL><p>
            <DT><A HREF="https://b.example/">Καλημέρα</A>
        </DL><p>
    </DL><p>
    <DT><A HREF="https://c.example/">C</A>
    <DD>A description with <b>markup</b>
</DL><p>
)";
} // namespace

TEST_F(ImportTest, NetscapeExportOfToday) {
    int lines = 0;
    const MenuModel m = Netscape::Parse(Netscape::DecodeFile(kExport), lines);
    EXPECT_EQ(lines, 20);
    EXPECT_EQ(shape(m),
              QStringList({"Bookmarks bar",
                           "  Tom & Jerry's 'site' …" + QString(" = https://a.example/?x=1&y=2"),
                           "  -", "  Inner", QString::fromUtf8("    Καλημέρα = https://b.example/"),
                           "C = https://c.example/"}));
    const auto top = m.children(-1);
    EXPECT_EQ(top[0].key, "2A");
    EXPECT_EQ(top[0].image, 7);
    EXPECT_EQ(m.children(0)[1].key, "2As");
}

TEST_F(ImportTest, NetscapeOldStyleAndBrokenFiles) {
    struct Case {
        QByteArray file;
        QStringList expected;
    } cases[] = {
        // Capitals, attributes in the heading, one tag per line, LF alone.
        {"<dl><p>\n<DT><H3 FOLDED ADD_DATE=\"1\">Folder</H3>\n<DL><P>\n<DT><A "
         "HREF=\"http://in/\">In</A>\n"
         "</DL><P>\n<dt><a href=\"http://out/\">Out</a>\n</dl>",
         {"Folder", "  In = http://in/", "Out = http://out/"}},
        // Unclosed lists and a cut-off last line.
        {"<DL><p><DT><H3>F</H3><DL><p><DT><A HREF=\"http://x/\">X</A><DT><A HREF=\"http://cut",
         {"F", "  X = http://x/"}},
        // Stray list ends, stray tags, a <DT> with neither link nor heading.
        {"</DL></DL><DT>plain text<DT><A HREF='http://q/'>Q<A>nested</A></A></p></h3><HR>",
         {"Qnested = http://q/", "-"}},
        // A rule under the page's heading, before the list, is no separator.
        {"<h2>Mine</h2></table><hr>\n<dl><p>\n<dt><a href=\"http://a/\">A</a>\n<hr>\n</dl><p>",
         {"A = http://a/", "-"}},
        {"<p>nothing to show</p>", {}},
    };
    for (const Case& c : cases) {
        int lines = 0;
        EXPECT_EQ(shape(Netscape::Parse(Netscape::DecodeFile(c.file), lines)), c.expected)
            << c.file.constData();
    }
}

TEST_F(ImportTest, NetscapeCharsets) {
    const QByteArray greek1253 = "<DT><A HREF=\"http://g/\">\xCA\xE1\xEB\xE7</A>";
    const QByteArray latin1 =
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">"
        "<DT><A HREF=\"http://l/\">caf\xE9</A>";
    const QByteArray bom = "\xEF\xBB\xBF<DT><A HREF=\"http://u/\">\xC3\xA9t\xC3\xA9</A>";
    QStringEncoder toUtf16(QStringEncoder::Utf16LE);
    const QByteArray wide =
        "\xFF\xFE" +
        QByteArray(toUtf16.encode(QString::fromUtf8("<DT><A HREF=\"http://w/\">ω</A>")));
    struct Case {
        QByteArray bytes;
        QString caption;
    } cases[] = {{greek1253, QString::fromUtf8("Καλη")},
                 {latin1, QString::fromUtf8("café")},
                 {bom, QString::fromUtf8("été")},
                 {wide, QString::fromUtf8("ω")}};
    for (const Case& c : cases) {
        int lines = 0;
        const MenuModel m = Netscape::Parse(Netscape::DecodeFile(c.bytes), lines);
        ASSERT_EQ(m.size(), 1);
        EXPECT_EQ(m.item(0).caption, c.caption);
    }
}

TEST_F(ImportTest, NetscapeSwitchedOffShowsEmptyQuietly) {
    state.useNetscapeBmks = false;
    int count = 0;
    cBmrks loader(*store);
    EXPECT_EQ(shape(loader.nnLoadBookmarks(count)), QStringList({"(Empty) (off)"}));
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ImportTest, NetscapeFailureSwitchesTheImportOff) {
    state.netscapeBmkPath = root() + "/gone.html";
    int count = 0;
    cBmrks loader(*store);
    EXPECT_EQ(shape(loader.nnLoadBookmarks(count)), QStringList({"(Empty) (off)"}));
    EXPECT_EQ(count, -1);
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(
        messages.shown()[0].text.startsWith("Your Netscape bookmarks file is not in a format"));
    EXPECT_TRUE(messages.shown()[1].text.startsWith(
        "An Error occurred while attempting to load the Netscape\nNavigator Bookmarks."));
    EXPECT_EQ(get(state.userKey, "Use Netscape Bmks"), QVariant(0));
    EXPECT_FALSE(state.useNetscapeBmks);
    messages.clear();
    loader.nnLoadBookmarks(count);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ImportTest, NoNetscapeFileAnywhereIsNothingToImport) {
    state.netscapeBmkPath.clear();
    ASSERT_TRUE(cBmrks(*store).GetNetscapeBookmarkPath().isEmpty());
    int count = 0;
    EXPECT_EQ(shape(cBmrks(*store).nnLoadBookmarks(count)), QStringList({"(Empty) (off)"}));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(state.useNetscapeBmks);
}

TEST_F(ImportTest, NetscapeLineEndsAndTheNoticeOnce) {
    const QByteArray lf = "<DL><p>\n<DT><A HREF=\"http://a/\">A</A>\n</DL>\n";
    state.netscapeBmkPath = writeFile("lf.html", lf);
    cBmrks loader(*store);
    int count = 0;
    EXPECT_EQ(shape(loader.nnLoadBookmarks(count)), QStringList({"A = http://a/"}));
    EXPECT_EQ(count, 3);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.lastText().startsWith("In order for this program to be able to read"));
    EXPECT_EQ(read(state.netscapeBmkPath), lf); // the original is never changed
    const QStringList copies = QDir(programDir()).entryList({"kvt_bmk*.htm"});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(read(programDir() + copies[0]),
              "<DL><p>\r\n<DT><A HREF=\"http://a/\">A</A>\r\n</DL>\r\n");
    loader.nnLoadBookmarks(count);
    EXPECT_EQ(messages.shown().size(), 1);

    messages.clear();
    state.netscapeBmkPath = writeFile("crlf.html", "<DT><A HREF=\"http://b/\">B</A>\r\n");
    EXPECT_EQ(shape(loader.nnLoadBookmarks(count)), QStringList({"B = http://b/"}));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(QDir(programDir()).entryList({"kvt_bmk*.htm"}).size(), 2);
}

TEST_F(ImportTest, NetscapeLocationFromTheSettings) {
    const QString file = writeFile("nn.html", "<DT><A HREF=\"http://s/\">S</A>\r\n");
    set("\\Software\\Netscape\\Netscape Navigator\\Bookmark List", "File Location", file);
    cBmrks loader(*store);
    EXPECT_EQ(loader.GetNetscapeBookmarkPath(), file);
    int count = 0;
    EXPECT_EQ(shape(loader.nnLoadBookmarks(count)), QStringList({"S = http://s/"}));
}

TEST_F(ImportTest, LoadBookmarkMenusFillsAllThree) {
    ScopedEnv env;
    env.set("HOME", root().toUtf8() + "/home");
    state.useNetscapeBmks = false;
    const BookmarkMenus menus = LoadBookmarkMenus(*store);
    EXPECT_EQ(menus.count, 2);
    EXPECT_EQ(menus.bookmarks->children(-1).size(), 2);
    EXPECT_EQ(shape(menus.favorites), QStringList({"(Empty) (off)"}));
    EXPECT_EQ(menus.netscapeCount, -1);
}

namespace {
// Should a reader wait on a named pipe, this opens the pipe's other end after a few seconds,
// so that the test ends (and fails on its clock) instead of hanging.
class PipeUnblocker {
public:
    explicit PipeUnblocker(const QString& fifo)
        : m_path(QFile::encodeName(fifo)), m_thread([this] {
              const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
              while (!m_stop && std::chrono::steady_clock::now() < end)
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              while (!m_stop) {
                  const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) ::close(fd);
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~PipeUnblocker() {
        m_stop = true;
        m_thread.join();
    }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
} // namespace

TEST_F(ImportTest, ImportsReadOnlyRegularFilesOfASaneSize) {
    const QString fifo = root() + "/pipe.html";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = root() + "/huge.html";
    {
        QFile f(huge); // sparse: takes no room on the disk
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<DL><p>\r\n");
        ASSERT_TRUE(f.resize(Netscape::MaxFileBytes + 1));
    }
    const PipeUnblocker unblocker(fifo);
    for (const QString& path : {QString("/dev/zero"), fifo, huge, root()}) {
        state.netscapeBmkPath = path;
        state.useNetscapeBmks = true;
        messages.clear();
        QElapsedTimer clock;
        clock.start();
        int count = 0;
        EXPECT_EQ(shape(cBmrks(*store).nnLoadBookmarks(count)), QStringList({"(Empty) (off)"}))
            << qPrintable(path);
        EXPECT_LT(clock.elapsed(), 3000) << qPrintable(path);
        EXPECT_EQ(count, -1);
        ASSERT_FALSE(messages.shown().isEmpty()) << qPrintable(path);
        EXPECT_TRUE(messages.lastText().startsWith(
            "An Error occurred while attempting to load the Netscape\nNavigator Bookmarks."))
            << qPrintable(path);
        EXPECT_FALSE(state.useNetscapeBmks);

        // A shortcut of the favourites is refused the same way.
        clock.restart();
        EXPECT_EQ(BookmarkMenu::OpenFavorite(path, messages), "") << qPrintable(path);
        EXPECT_LT(clock.elapsed(), 3000) << qPrintable(path);
        EXPECT_TRUE(messages.lastText().startsWith("An error occurred while attempting to load "
                                                   "this\nIE Bookmark."));
    }
    // Only the file that was asked for, no copy of it.
    EXPECT_EQ(QDir(programDir()).entryList(QDir::Files), QStringList());
}
