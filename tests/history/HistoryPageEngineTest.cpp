#include "engine/EngineFixture.h"

#include "history/HistoryFile.h"
#include "history/HistoryPage.h"
#include "history/HistoryRecord.h"

#include <QFile>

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
    QFile f(history);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray all = HistoryHeaderRecord();
    constexpr int kEntries = 1000;
    for (int i = 1; i <= kEntries; ++i)
        all += MakeHistoryRecord("http://p" + QByteArray::number(i) + ".example/",
                                 "Page " + QByteArray::number(i), 45000.0, 45000.5, 1);
    f.write(all);
    f.close();
    const QString page = BuildHistoryPage(history, programDir(), "Anna");
    ASSERT_TRUE(load(QUrl::fromLocalFile(page).toString()));
    // Every entry is there, newest first, numbered 1, 2, 3... over the blocks.
    EXPECT_EQ(js("(() => { const items = [...document.querySelectorAll('li')];"
                 " return items.every((li, i) => {"
                 "   const list = li.parentElement;"
                 "   return li.querySelector('a').textContent === 'Page ' + (items.length - i)"
                 "     && list.start + [...list.children].indexOf(li) === i + 1; })"
                 "   && items.length; })()")
                  .toInt(),
              kEntries);
    // The entries are in blocks that the engine lays out only near the view.
    EXPECT_EQ(js("(() => { const blocks = [...document.querySelectorAll('div.entries')];"
                 " return blocks.length > 1 && blocks.every(b =>"
                 "   getComputedStyle(b).contentVisibility === 'auto'); })()")
                  .toBool(),
              true);
    // The numbers stay visible: they are drawn inside the block, not cut off at its edge.
    EXPECT_EQ(js("(() => { const b = document.querySelector('div.entries');"
                 " const li = b.querySelector('li');"
                 " return li.getBoundingClientRect().left - b.getBoundingClientRect().left; })()")
                  .toInt(),
              40);
}
