// Titles and addresses in any language, through every place a bookmark goes: the file, a new
// load, the menu, the bookmarks page and kelvane-tool; and files of the earlier single-byte form.
#include "BookmarkFixture.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BookmarkMenuModel.h"
#include "bookmarks/BookmarksPage.h"
#include "support/ToolRun.h"

#include <QProcess>

namespace {

struct Text {
    const char* title;
    const char* url;
};
const Text kTexts[] = {
    {"Café crème à l'œuvre", "http://fr.example/café"},
    {"Grüße aus Köln, Straße", "http://de.example/straße?q=Müller"},
    {"日本語のページ", "http://jp.example/日本/ページ"},
    {"Ελλάδα και Αθήνα", "http://gr.example/Ελλάδα"},
    {"Emoji 😀👍🏽 🇬🇷", "http://emoji.example/😀"},
    {"Русский текст", "http://ru.example/путь"},
};

} // namespace

TEST_F(BookmarkTest, TitlesInEveryLanguageComeBackLetterForLetter) {
    ASSERT_EQ(load(LoadDefault), 2);
    dialogAnswers.enqueue(root() + "/mine.ndf3"); // the built-in file is saved under a name
    for (const Text& t : kTexts)
        ASSERT_TRUE(store->AddToBookmarks(QString::fromUtf8(t.url), QString::fromUtf8(t.title),
                                          "http://p.example/", ""));
    const QString file = store->CurrentBookmarksFile();
    const QByteArray bytes = read(file);
    for (const Text& t : kTexts) {
        EXPECT_TRUE(bytes.contains(QByteArray("ttl=") + t.title + "\r\nurl=" + t.url + "\r\n"))
            << t.title;
    }

    // A fresh load of the file: the table, the menu, the page.
    ASSERT_EQ(file, root() + "/mine.ndf3");
    state.bookmarksFile = file;
    store = std::make_unique<BookmarkStore>(store->services());
    ASSERT_EQ(load(LoadDefault), 2 + int(std::size(kTexts)));
    const QString page = BookmarksPageText(*store);
    for (int i = 0; i < int(std::size(kTexts)); ++i) {
        const BookmarkRecord& e = store->table().at(3 + i);
        EXPECT_EQ(e.Title, QString::fromUtf8(kTexts[i].title));
        EXPECT_EQ(e.Url, QString::fromUtf8(kTexts[i].url));
        EXPECT_EQ(menu->item(3 + i).caption, QString::fromUtf8(kTexts[i].title));
        EXPECT_TRUE(page.contains(">" + QString::fromUtf8(kTexts[i].title) + "</a>"));
    }

    // kelvane-tool, as a program of its own: its output is UTF-8 too.
    const QString tool = ToolProgram();
    if (tool.isEmpty()) GTEST_SKIP() << "kelvane-tool not built";
    QProcess p;
    p.start(tool, {"bookmarks", "list", file});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QByteArray out = p.readAllStandardOutput();
    for (const Text& t : kTexts)
        EXPECT_TRUE(out.contains(QByteArray(t.title) + "\t" + t.url + "\t")) << out.constData();
}

// A file of the earlier program: its text in windows-1253. It reads as it always did, a line of
// UTF-8 beside it reads as UTF-8, and the next save writes it all as UTF-8.
TEST_F(BookmarkTest, FilesOfTheEarlierSingleByteFormStillRead) {
    state.bookmarksFile = bookmarkFile("old.ndf3", "lev=1\nttl=\xC1\xE8\xDE\xED\xE1 \x80\n"
                                                   "url=http://gr.example/\xD9\n"
                                                   "lev=1\nttl=Café\nurl=http://fr.example/\n");
    ASSERT_EQ(load(LoadDefault), 2);
    EXPECT_EQ(titles(), QStringList({QString::fromUtf8("Αθήνα €"), QString::fromUtf8("Café")}));
    EXPECT_EQ(store->table().at(1).Url, QString::fromUtf8("http://gr.example/Ω"));

    ASSERT_TRUE(store->AddToBookmarks("http://new.example/", "New", "http://p.example/", ""));
    const QByteArray bytes = read(state.bookmarksFile);
    EXPECT_TRUE(bytes.contains("ttl=Αθήνα €\r\nurl=http://gr.example/Ω\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("ttl=Café\r\n"));
    BookmarkTable back;
    ASSERT_TRUE(BookmarkFile::ReadEntries(bytes, back, 0));
    EXPECT_EQ(back.at(1).Title, QString::fromUtf8("Αθήνα €"));
}
