// A page's own full-screen request (a video's full-screen button) in the real engine.
#include "EngineFixture.h"

#include <QTest>

namespace {

TEST_F(EngineTest, APagesFullScreenRequestIsAcceptedAndReported) {
    QList<int> requests;
    QObject::connect(web, &cBrowser::WindowFeatureChange, [&](WindowFeature kind, int value) {
        if (kind == WindowFeature::FullScreen) requests << value;
    });
    const QString page =
        writeFile("video.htm",
                  "<html><body style='margin:0'>"
                  "<button id='b' style='position:absolute;left:0;top:0;width:200px;"
                  "height:100px' onclick=\"document.documentElement.requestFullscreen()"
                  ".then(() => document.title = 'full', e => document.title = 'refused: ' + e)\">"
                  "Full screen</button></body></html>");
    ASSERT_TRUE(load(QUrl::fromLocalFile(page).toString()));
    ASSERT_TRUE(waitFor([&] { return js("document.readyState").toString() == "complete"; }));
    // A click of the user's own: the engine grants full screen only to a user gesture.
    QWidget* input = web->focusProxy() ? web->focusProxy()->focusProxy() : nullptr;
    if (!input) input = web->focusProxy();
    ASSERT_TRUE(input);
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(waitFor([&] { return !requests.isEmpty(); }, 5000))
        << web->LocationName().toStdString();
    ASSERT_TRUE(waitFor([&] { return web->LocationName() == "full"; }, 5000))
        << web->LocationName().toStdString();
    js("document.exitFullscreen()");
    EXPECT_TRUE(waitFor([&] { return requests.size() == 2; }, 5000));
    EXPECT_EQ(requests, (QList<int>{1, 0}));
}

} // namespace
