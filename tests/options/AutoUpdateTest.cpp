#include "OptionsFixture.h"

#include "options/AutoUpdate.h"

namespace {
const QDateTime kNow(QDate(2026, 6, 15), QTime(9, 30));
const QString kPeriodic = "Kelvane Browser has determined that it is time to run AutoUpdate.\n\n"
                          "Click Yes to run AutoUpdate or No to disable AutoUpdate checking\n"
                          "for another 30 days.";
const QString kOnRequest = "Would you like Kelvane Browser to run it's AutoUpdate feature?\n\n";
} // namespace

class AutoUpdateTest : public OptionsTest {
protected:
    AutoUpdate::Context update() {
        return {*library, kUser,    programDir(), "https://kelvane.example/",
                "\n",     messages, launcher,     kNow};
    }
    void installUpdater() { program("prog/kvupdate"); }
};

TEST(AutoUpdateDays, CalendarDaysSinceTheLastRun) {
    const QDate today(2026, 6, 15);
    struct Case {
        QVariant stored;
        int days;
    };
    const QList<Case> cases{
        {QVariant(), 0},
        {"", 0},
        {"   ", 0},
        {"2026-05-16T23:59:00", 30},
        {"2026-05-15T00:00:01", 31},
        {"2026-05-15", 31},
        {"2026-06-15T23:00:00", 0},
        {"2026-07-15T08:00:00", -30},
        {"yesterday", 31},
        {"2026-13-40", 31},
        {42, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(AutoUpdate::DaysSinceLastRun(c.stored, today), c.days);
    }
    // The stored form reads back.
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(AutoUpdate::FormatDate(when), "2026-01-02T03:04:05");
    EXPECT_EQ(AutoUpdate::ParseDate(AutoUpdate::FormatDate(when)), when);
}

TEST_F(AutoUpdateTest, PeriodicCheckPromptsOnlyPastThirtyDays) {
    installUpdater();
    struct Case {
        QVariant stored;
        bool prompts;
    };
    for (const Case& c : QList<Case>{{QVariant(), false},
                                     {"2026-05-16T10:00:00", false},
                                     {"2026-05-15T10:00:00", true},
                                     {"2026-08-01T10:00:00", false},
                                     {"not a date", true}}) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        store->remove(kUser, "Last AutoUpdate");
        if (c.stored.isValid()) setUser("Last AutoUpdate", c.stored);
        messages.clear();
        messages.answer(MessageBox::AnswerNo);
        EXPECT_FALSE(AutoUpdate::CheckAutoUpdate(false, update()));
        EXPECT_EQ(messages.shown().size(), c.prompts ? 1 : 0);
        if (c.prompts) {
            EXPECT_EQ(messages.lastText(), kPeriodic);
            EXPECT_EQ(messages.shown().last().buttons, MessageBox::YesNo);
            // No: asked again only after 30 more days.
            EXPECT_EQ(user("Last AutoUpdate"), "2026-07-15T09:30:00");
        } else {
            EXPECT_EQ(user("Last AutoUpdate"), c.stored);
        }
    }
    EXPECT_TRUE(launcher.startedPaths.isEmpty());
}

TEST_F(AutoUpdateTest, DecliningTodayAsksAgainOnlyAfterSixtyDays) {
    setUser("Last AutoUpdate", "2026-01-01T00:00:00");
    messages.answer(MessageBox::AnswerNo);
    AutoUpdate::CheckAutoUpdate(false, update());
    const QVariant stored = user("Last AutoUpdate");
    EXPECT_EQ(AutoUpdate::DaysSinceLastRun(stored, kNow.date().addDays(60)), 30);
    EXPECT_EQ(AutoUpdate::DaysSinceLastRun(stored, kNow.date().addDays(61)), 31);
}

TEST_F(AutoUpdateTest, YesRunsTheUpdaterAndStoresToday) {
    installUpdater();
    EXPECT_TRUE(AutoUpdate::CheckAutoUpdate(true, update()));
    EXPECT_EQ(messages.lastText(), kOnRequest);
    EXPECT_EQ(launcher.startedPaths, QStringList{programDir() + "kvupdate"});
    EXPECT_EQ(user("Last AutoUpdate"), "2026-06-15T09:30:00");
}

TEST_F(AutoUpdateTest, OnRequestNoChangesNothingAndAMissingUpdaterIsReported) {
    setUser("Last AutoUpdate", "2026-06-01T00:00:00");
    messages.answer(MessageBox::AnswerNo);
    EXPECT_FALSE(AutoUpdate::CheckAutoUpdate(true, update()));
    EXPECT_EQ(user("Last AutoUpdate"), "2026-06-01T00:00:00");

    messages.clear();
    EXPECT_FALSE(AutoUpdate::CheckAutoUpdate(true, update()));
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.lastText(), "An error has occurred. The AutoUpdate program cannot be "
                                   "found.\nPlease reinstall Kelvane or visit "
                                   "https://kelvane.example/.");
    EXPECT_EQ(messages.shown().last().title, "Kelvane III - Error");
    EXPECT_EQ(messages.shown().last().icon, MessageBox::Exclamation);
    EXPECT_EQ(user("Last AutoUpdate"), "2026-06-01T00:00:00");
    EXPECT_TRUE(launcher.startedPaths.isEmpty());
}
