#include "engine/EngineFixture.h"

#include "history/HistoryFile.h"
#include "history/HistoryPage.h"
#include "history/HistoryRecord.h"

#include <QFile>

namespace {

// How many entries the page lists when every one is in place: newest first ("Page N..." down
// to "Page 1..."), each numbered by its place in the whole list over the blocks; 0 otherwise.
const QString EntriesInOrder =
    QStringLiteral("(() => { const items = [...document.querySelectorAll('li')];"
                   " return items.every((li, i) => {"
                   "   const list = li.parentElement;"
                   "   const n = /^Page (\\d+)/.exec(li.querySelector('a').textContent);"
                   "   return n && +n[1] === items.length - i"
                   "     && list.start + [...list.children].indexOf(li) === i + 1; })"
                   "   && items.length; })()");

// A history file of `entries` records, "Page 1" the oldest; record `odd` has `oddTail` after
// its title's "Page N".
void WriteHistory(const QString& path, int entries, int odd = 0, const QByteArray& oddTail = {}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray all = HistoryHeaderRecord();
    for (int i = 1; i <= entries; ++i)
        all += MakeHistoryRecord("http://p" + QByteArray::number(i) + ".example/",
                                 "Page " + QByteArray::number(i) + (i == odd ? oddTail : ""),
                                 45000.0, 45000.5, 1);
    f.write(all);
}

} // namespace

// The generated history page reads well on a modern screen: a sans-serif font at the normal
// size, in the real engine.
TEST_F(EngineTest, HistoryPageIsReadable) {
    const QString history = programDir() + "kvh_Default.dat";
    QFile f(history);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(HistoryHeaderRecord() +
            MakeHistoryRecord("http://a.example/", "Page A", 45000.0, 45000.5, 1));
    f.close();
    const QString page = BuildHistoryPage(history, programDir(), "Anna");
    ASSERT_FALSE(page.isEmpty());
    ASSERT_TRUE(load(QUrl::fromLocalFile(page).toString()));
    EXPECT_EQ(js(ReadableCheck()).toString(), "true,true,true,true");
}

// A long history is laid out a block of entries at a time, as the blocks come into view; the
// entries stay in one numbered list, newest first, each numbered by its place in the whole list.
TEST_F(EngineTest, LongHistoryPageIsDrawnInBlocks) {
    const QString history = programDir() + "kvh_Default.dat";
    constexpr int kEntries = 1000;
    WriteHistory(history, kEntries);
    const QString page = BuildHistoryPage(history, programDir(), "Anna");
    ASSERT_TRUE(load(QUrl::fromLocalFile(page).toString()));
    // Every entry is there, newest first, numbered 1, 2, 3... over the blocks.
    EXPECT_EQ(js(EntriesInOrder).toInt(), kEntries);
    // The entries are in blocks that the engine lays out only near the view.
    EXPECT_EQ(js("(() => { const blocks = [...document.querySelectorAll('div.entries')];"
                 " return blocks.length > 1 && blocks.every(b =>"
                 "   getComputedStyle(b).contentVisibility === 'auto'); })()")
                  .toBool(),
              true);
    // The numbers stay visible: the longest is drawn inside the block's indent, not cut off at
    // its edge.
    EXPECT_EQ(js("(() => { const b = document.querySelector('div.entries');"
                 " const li = b.querySelector('li'), number = document.createElement('span');"
                 " number.textContent = '1000. '; li.append(number);"
                 " const room = li.getBoundingClientRect().left - b.getBoundingClientRect().left;"
                 " const needed = number.getBoundingClientRect().width; number.remove();"
                 " return needed > 30 && room >= needed; })()")
                  .toBool(),
              true);
}

// In the form for a view that runs scripts, the blocks past the first few arrive as data blocks
// that hold their place in the list and that the page puts into it once they come near the
// view: a jump to the end shows the oldest entries with their numbers, and once every block has
// been looked at, the list is the plain form's, every entry in its place and number, and a later
// entry's link is a link like any other.
TEST_F(EngineTest, LongHistoryPageBringsInItsLaterBlocks) {
    const QString history = programDir() + "kvh_Default.dat";
    constexpr int kEntries = 2500; // 13 blocks, 8 of them data blocks
    // A title in a data block that would end it and add markup, were it written as it is.
    const QByteArray oddTail = " </script><b>bold</b> & <!-- co";
    WriteHistory(history, kEntries, 100, oddTail);
    const QString page =
        BuildHistoryPage(history, programDir(), "Anna", BuiltinAddresses::WebInfoLogo,
                         HistoryPageForm::LaterBlocksByScript);
    ASSERT_TRUE(load(QUrl::fromLocalFile(page).toString()));
    const QString dataBlocks = "document.querySelectorAll('div.later')";
    // Far from the view, the data blocks wait, each as high as a block out of view, with nothing
    // of theirs drawn, even when the whole page is selected (a selection makes the engine lay
    // out and draw what it covers).
    js("document.execCommand('selectAll')");
    EXPECT_EQ(js("(() => { const d = [..." + dataBlocks +
                 "]; return d.length === 8"
                 " && d.every(b => b.getBoundingClientRect().height === 4800"
                 "   && b.firstChild.getClientRects().length === 0)"
                 " && document.querySelectorAll('li').length === 1000; })()")
                  .toBool(),
              true);
    // A jump to the end: the oldest entry is shown, numbered as the last of the whole list.
    EXPECT_TRUE(waitFor([&] {
        return js("(() => { scrollTo(0, document.documentElement.scrollHeight);"
                  " const all = document.querySelectorAll('li'), li = all[all.length - 1];"
                  " const r = li.getBoundingClientRect();"
                  " return [li.textContent.trim(), li.parentElement.start"
                  "   + [...li.parentElement.children].indexOf(li), r.top >= 0"
                  "   && r.bottom <= innerHeight].join(); })()")
                   .toString() == "Page 1,2500,true";
    }));
    EXPECT_GT(js(dataBlocks + ".length").toInt(), 0); // the middle was skipped
    // Scrolled to each block still to come in, in turn: every block comes in.
    ASSERT_TRUE(waitFor([&] {
        return js("(() => { const later = " + dataBlocks +
                  "[0];"
                  " if (later) later.scrollIntoView(); return !later; })()")
            .toBool();
    }));
    EXPECT_EQ(js(EntriesInOrder).toInt(), kEntries);
    EXPECT_EQ(js("document.querySelectorAll('script').length").toInt(), 1); // the page's own
    EXPECT_EQ(js("document.querySelectorAll('li a')[2400].textContent").toString(),
              "Page 100" + oddTail);
    EXPECT_EQ(js("document.querySelectorAll('b').length").toInt(), 0);
    EXPECT_EQ(js("(() => { const blocks = [...document.querySelectorAll('div.entries')];"
                 " return blocks.length === 13 && blocks.every(b =>"
                 "   b.parentElement === document.querySelector('ol')"
                 "   && getComputedStyle(b).contentVisibility === 'auto'); })()")
                  .toBool(),
              true);
    // Entry 2,001 (the first of a data block's): scrolled to, it is drawn in the view and
    // its link is followed as a clicked link.
    EXPECT_EQ(js("(() => { const a = document.querySelectorAll('li')[2000].querySelector('a');"
                 " a.scrollIntoView(); const r = a.getBoundingClientRect();"
                 " return [a.textContent, r.height > 0 && r.top >= 0 && r.bottom <= innerHeight]"
                 "   .join(); })()")
                  .toString(),
              "Page 500,true");
    cancelWhen = [](const QString& url) { return url.contains(".example"); };
    js("document.querySelectorAll('li')[2000].querySelector('a').click()");
    EXPECT_TRUE(waitFor([&] { return logged("LinkClick|http://p500.example/"); }));
    EXPECT_TRUE(waitFor([&] { return logged("BeforeNavigate|http://p500.example/"); }));
}
