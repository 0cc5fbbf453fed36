/*
 * Checks the settings table against itself and the helpers built on it. Each row must be unique,
 * in range and described. NumberFrom must turn stored values into numbers or fall back to the
 * default. The writers must store each setting in its own kind under its own key in a real store.
 */
#include "platform/SettingsSchema.h"
#include "platform/KVLibrary.h"
#include "support/Sandbox.h"

#include <QSet>

using namespace Settings;

class SettingsSchemaTest : public SandboxTest {};

// One row per setting: no name twice under one key, every default within its own range, and
// every row says what it holds.
TEST(SettingsSchema, EveryRowIsWhole) {
    QSet<QString> seen;
    for (const Setting* s : All()) {
        // Keys and names are lowercased before comparing because the store matches them without
        // case, so rows that differ only in case would clash.
        const QString id =
            KeyPath(*s, QStringLiteral("<profile>")).toLower() + u'|' + Name(*s).toLower();
        EXPECT_FALSE(seen.contains(id)) << qPrintable(id);
        seen.insert(id);
        EXPECT_LE(s->min, s->fallback) << s->name;
        EXPECT_GE(s->max, s->fallback) << s->name;
        EXPECT_NE(*s->about, '\0') << s->name;
        // Forms other than Text hold numbers, so their stored kind must be Number.
        if (s->form != Form::Text) {
            EXPECT_EQ(s->kind, SettingsStore::Number) << s->name;
        }
    }
    EXPECT_EQ(&RunApp(1), &RunApp1);
    EXPECT_EQ(&RunApp(3), &RunApp3);
}

// What each kind of reader takes from what is stored.
TEST(SettingsSchema, ReadersTakeWhatIsStoredOrTheDefault) {
    const struct {
        const Setting& setting;
        QVariant stored;
        qint32 read;
    } cases[] = {
        {DownloadCtrl, QVariant(), -1},
        {DownloadCtrl, QStringLiteral("many"), -1},
        {DownloadCtrl, 0x770, 0x770},
        {HostInfo, QVariant(), 128},
        {HostInfo, QStringLiteral(" 16 "), 16},
        {HistoryExpiry, QVariant(), 30},
        {HistoryExpiry, -4, 30},
        {HistoryExpiry, 0, 0},
        {HistoryExpiry, QStringLiteral("400"), 400},
        {FontSize, QVariant(), 2},
        {FontSize, 5, 2},
        {FontSize, -1, 2},
        {FontSize, 0, 0},
        {FontSize, 4, 4},
        {UserStartPageType, 3, 0},
        {UserStartPageType, 2, 2},
        {UseAutoUpdate, QVariant(), 1},
        {UseAutoUpdate, 0, 0},
        {UseAutoUpdate, QStringLiteral("0"), 0},
        {UseAutoUpdate, 7, 1},
        {UseAutoUpdate, QStringLiteral("off"), 1},
    };
    // Missing values, non-numeric values and numbers outside the range give the default: FontSize
    // reads 5 as 2 but keeps 4, and " 16 " is read as 16.
    for (const auto& c : cases)
        EXPECT_EQ(NumberFrom(c.setting, c.stored), c.read)
            << c.setting.name << " " << qPrintable(c.stored.toString());
}

// Writers store each setting in its own kind, under its own key.
TEST_F(SettingsSchemaTest, WritersStoreTheSettingsKind) {
    SettingsStore store(settingsPath());
    QuietLibraryUi ui;
    KVLibrary library(store, ui);
    const QString user = KVLibrary::UsersKey + QStringLiteral("\\Ann");
    // HostInfo is given text but stored as a number, and UserHomePage the other way round, as the
    // reads below check.
    ASSERT_TRUE(Write(library, HostInfo, user, QStringLiteral("16")));
    ASSERT_TRUE(Write(library, UserHomePage, user, 42));
    ASSERT_TRUE(Write(library, CurrentUser, QStringLiteral("Ann")));
    // The extra "search" argument must be given to Read as well to find the value again.
    ASSERT_TRUE(Write(library, SiteAddress, {}, QStringLiteral("https://s.example/"),
                      QStringLiteral("search")));
    EXPECT_EQ(store.read(user, "Host Info"), QVariant(qint32(16)));
    EXPECT_EQ(store.read(user, "User HomePage"), QVariant(QStringLiteral("42")));
    EXPECT_EQ(store.read("\\KelvaneBrowser\\Main", "Current User").toString(), "Ann");
    EXPECT_EQ(Read(library, SiteAddress, {}, QStringLiteral("search")).toString(),
              "https://s.example/");
    EXPECT_EQ(Number(library, HostInfo, user), 16);
    // Settings never written read as their defaults: -1 for DownloadCtrl and on for AllowPopups.
    EXPECT_EQ(Number(library, DownloadCtrl, user), -1);
    EXPECT_TRUE(Switch(library, AllowPopups, user));
}
