#include "navigation/StatusPanels.h"

#include <QTime>
#include <gtest/gtest.h>

// The panel changes once a minute: seconds would stand still.
TEST(StatusPanels, ClockShowsHoursAndMinutesOnly) {
    const QTime time(13, 5, 59);
    const struct {
        QLocale locale;
        const char* shown; // how the text starts
    } cases[] = {{QLocale::c(), "13:05"},
                 {QLocale(QLocale::German, QLocale::Germany), "13:05"},
                 {QLocale(QLocale::English, QLocale::UnitedStates), "1:05"}};
    for (const auto& c : cases) {
        const QString text = StatusPanels::ClockText(time, c.locale);
        EXPECT_TRUE(text.startsWith(c.shown)) << text.toStdString();
        EXPECT_FALSE(text.contains("59")) << text.toStdString();
    }
}
