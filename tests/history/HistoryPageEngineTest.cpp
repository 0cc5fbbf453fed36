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
