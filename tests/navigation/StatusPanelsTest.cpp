/*
 * Tests for StatusPanels, a status bar of numbered panels: its clock text, the picture shown in a
 * panel, and how a panel is found by name, number or key. ClockText formats a time for a locale.
 * setPicture stores the chosen picture and puts its image into the panel, and picture and
 * panel()->pixmap() read it back.
 */
#include "navigation/StatusPanels.h"

#include "navigation/PageStatus.h"

#include <QTime>
#include <gtest/gtest.h>

// The panel changes once a minute: seconds would stand still.
TEST(StatusPanels, ClockShowsHoursAndMinutesOnly) {
    // The 59 seconds are there so that a clock showing seconds would contain "59".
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

// The state picture follows every change, and showing the same one again keeps it.
TEST(StatusPanels, StatePictureFollowsEachChange) {
    StatusPanels bar;
    using PageStatus::StatusPicture;
    const QImage online = PageStatus::StatusImage(StatusPicture::Online).toImage();
    const QImage offline = PageStatus::StatusImage(StatusPicture::Offline).toImage();
    // If the two images were equal, the image checks below could not reveal a missed update.
    ASSERT_NE(online, offline);
    const struct {
        StatusPicture image;
        const QImage& shown;
    } steps[] = {{StatusPicture::Online, online},
                 {StatusPicture::Online, online},
                 {StatusPicture::Offline, offline},
                 {StatusPicture::Offline, offline},
                 {StatusPicture::Online, online}};
    for (const auto& s : steps) {
        bar.setPicture(StatusPanel::State, s.image);
        EXPECT_EQ(bar.picture(StatusPanel::State), s.image);
        EXPECT_EQ(bar.panel(StatusPanel::State)->pixmap().toImage(), s.shown)
            << static_cast<int>(s.image);
    }
    // Another panel keeps its own picture.
    bar.setPicture(StatusPanel::Kelvane, StatusPicture::Offline);
    // The panel numbered 3 getting Offline leaves the State panel on its last picture, Online.
    EXPECT_EQ(bar.picture(StatusPanel::State), StatusPicture::Online);
    EXPECT_EQ(bar.panel(StatusPanel::Kelvane)->pixmap().toImage(), offline);
}

// Each named panel is the one of its number and of its key.
TEST(StatusPanels, NamesNumbersAndKeysAgree) {
    StatusPanels bar;
    const struct {
        StatusPanel name;
        int number;
        const char* key;
    } panels[] = {
        {StatusPanel::Status, 2, "Statuspnl"},  {StatusPanel::Kelvane, 3, "KVpanel"},
        {StatusPanel::Secure, 4, "secure"},     {StatusPanel::Date, 6, "Datepanel"},
        {StatusPanel::Time, 7, "timepanel"},    {StatusPanel::Indicator, 8, "Indicator"},
        {StatusPanel::Keyboard, 9, "keypanel"}, {StatusPanel::Mail, 10, "mailpanel"},
        {StatusPanel::Menu, 11, "MenuPanel"},   {StatusPanel::Normal, 12, "NormalPanel"},
    };
    // Each name, number and key must reach the same panel object; the numbers run from 2 to 12,
    // leaving out 1 and 5.
    for (const auto& p : panels) {
        ASSERT_TRUE(bar.panel(p.name)) << p.key;
        EXPECT_EQ(bar.panel(p.name), bar.panel(p.number)) << p.key;
        EXPECT_EQ(bar.panel(p.name), bar.panel(QString::fromLatin1(p.key))) << p.key;
    }
    // State and Busy, panels 1 and 5, have no key in the table, so they are checked by object name
    // instead.
    EXPECT_EQ(bar.panel(StatusPanel::State)->objectName(), "panel1");
    EXPECT_EQ(bar.panel(StatusPanel::Busy)->objectName(), "panel5");
    // Text and visibility set through the panel name read back through the same name.
    bar.setText(StatusPanel::Secure, ">>Secure<<");
    bar.setPanelVisible(StatusPanel::Secure, true);
    EXPECT_EQ(bar.text(StatusPanel::Secure), ">>Secure<<");
    EXPECT_TRUE(bar.panelVisible(StatusPanel::Secure));
}
