/*
 * Tests the update check. It covers the calendar-day count since the stored last run, when the
 * periodic check asks, what Yes and No store, how a missing updater is reported, and how the
 * progress window follows a running updater through its report file. Each test builds an
 * AutoUpdate::Context from the fixture, with fake message boxes whose queued answers stand in for
 * the user, a launcher that only records starts, and a fixed clock kNow.
 */
#include "OptionsFixture.h"

#include "options/AutoUpdate.h"
#include "options/frmAutoUpdate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
const QDateTime kNow(QDate(2026, 6, 15), QTime(9, 30));
const QString kPeriodic = "Kelvane Browser has determined that it is time to run AutoUpdate.\n\n"
                          "Click Yes to run AutoUpdate or No to disable AutoUpdate checking\n"
                          "for another 30 days.";
const QString kOnRequest = "Would you like Kelvane Browser to run it's AutoUpdate feature?\n\n";
} // namespace

class AutoUpdateTest : public OptionsTest {
protected:
    // A fresh context per call, all referring to the fixture's shared library, messages and
    // launcher, so stored settings and recorded calls carry over between calls within one test.
    AutoUpdate::Context update() {
        return {*library, kUser,    programDir(), "https://kelvane.example/",
                "\n",     messages, launcher,     kNow};
    }
    // Puts an executable script where the check looks for the updater, which the launch path
    // needs.
    void installUpdater() { program("prog/kvupdate"); }
};

TEST(AutoUpdateDays, CalendarDaysSinceTheLastRun) {
    const QDate today(2026, 6, 15);
    struct Case {
        QVariant stored;
        int days;
    };
    // Only the calendar date counts: a stamp 30 days back counts 30 even late that evening, and
    // one 31 days back counts 31 even a second past midnight. No stamp or a blank one gives 0, and
    // a future stamp gives a negative count. Anything that does not parse, a non-string included,
    // gives 31, just past the 30-day limit.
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
    // Each row answers No; a prompt appears only when the count exceeds 30, so a missing stamp
    // never prompts and an unreadable one always does.
    for (const Case& c : QList<Case>{{QVariant(), false},
                                     {"2026-05-16T10:00:00", false},
                                     {"2026-05-15T10:00:00", true},
                                     {"2026-08-01T10:00:00", false},
                                     {"not a date", true}}) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Clearing the stamp first keeps one row's rewrite out of the next row.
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
    // Declining moves the stamp 30 days past now, so 60 days later the count is still only 30 and
    // the next prompt comes on day 61.
    EXPECT_EQ(AutoUpdate::DaysSinceLastRun(stored, kNow.date().addDays(60)), 30);
    EXPECT_EQ(AutoUpdate::DaysSinceLastRun(stored, kNow.date().addDays(61)), 31);
}

TEST_F(AutoUpdateTest, YesRunsTheUpdaterAndStoresToday) {
    installUpdater();
    EXPECT_TRUE(AutoUpdate::CheckAutoUpdate(true, update()));
    EXPECT_EQ(messages.lastText(), kOnRequest);
    // On Yes the updater starts from the program folder and the stamp becomes now, to the second.
    EXPECT_EQ(launcher.startedPaths, QStringList{programDir() + "kvupdate"});
    EXPECT_EQ(user("Last AutoUpdate"), "2026-06-15T09:30:00");
}

TEST_F(AutoUpdateTest, OnRequestNoChangesNothingAndAMissingUpdaterIsReported) {
    setUser("Last AutoUpdate", "2026-06-01T00:00:00");
    messages.answer(MessageBox::AnswerNo);
    EXPECT_FALSE(AutoUpdate::CheckAutoUpdate(true, update()));
    EXPECT_EQ(user("Last AutoUpdate"), "2026-06-01T00:00:00");

    messages.clear();
    // No updater was installed here, so the question is followed by an error box, and the launcher
    // is never asked to start anything.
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

// The update program writes its last word to the report file the browser names; the window
// shows the program at work, then that word (or where the log is when there is none).
TEST_F(AutoUpdateTest, TheUpdateRunsVisiblyAndSaysHowItEnded) {
    installUpdater();
    const QString report = root() + "/state/kvupdate.report";
    const QString log = root() + "/state/kvupdate.log";
    writeFile("state/kvupdate.report", "0\nan old report\n");
    std::unique_ptr<ProcessHandle> run;
    // This overload also hands back the running process's handle through run, for the window to
    // watch.
    ASSERT_TRUE(AutoUpdate::CheckAutoUpdate(true, update(), report, &run));
    ASSERT_TRUE(run);
    EXPECT_EQ(launcher.startedArguments.last(), (QStringList{"--report", report}));
    EXPECT_FALSE(QFile::exists(report)); // an old report never passes for this run's

    // Taken before the handle is moved into the window, so the test can later mark the fake
    // process as ended.
    const std::shared_ptr<FakeLauncher::Process> process = launcher.processes.back();
    auto* window = new frmAutoUpdate(std::move(run), report, log);
    QPointer<frmAutoUpdate> alive(window);
    window->show();
    window->poll();
    EXPECT_FALSE(window->finished());
    EXPECT_EQ(window->message()->text(), AutoUpdate::RunningText);
    EXPECT_EQ(window->progress()->maximum(), 0); // busy
    window->button()->click();                   // Hide: the run goes on
    EXPECT_FALSE(window->isVisible());

    // The report's first line is a status and the second the text to show; with a nonzero status
    // that text is shown as written.
    writeFile("state/kvupdate.report",
              "1\nKelvane was not updated: building or installing failed (see LOG).\n");
    process->running = false;
    window->poll();
    EXPECT_TRUE(window->finished());
    EXPECT_TRUE(window->isVisible()); // back with the result
    EXPECT_EQ(window->message()->text(),
              "Kelvane was not updated: building or installing failed (see LOG).");
    EXPECT_EQ(window->button()->text(), "OK");
    window->button()->click();
    // The OK click schedules the window's deletion; delivering deferred deletes lets the QPointer
    // show it is gone, since the test never deletes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// Without a report, or with one that does not parse, the text points at the log. Status 0 without
// text is a plain success, and any other status without text also points at the log.
TEST(AutoUpdateReport, ReadAndShown) {
    const QString log = "/home/u/.local/state/kelvane/kvupdate.log";
    struct Case {
        QByteArray file; // null: no file
        QString shown;
    } cases[] = {
        {QByteArray(),
         "Kelvane AutoUpdate ended without saying how. What it did is in " + log + "."},
        {"0\nKelvane was updated from X. Restart the browser to use it.\n",
         "Kelvane was updated from X. Restart the browser to use it."},
        {"0\n", "Kelvane was updated."},
        {"2\n", "Kelvane was not updated (see " + log + ")."},
        {"garbage", "Kelvane AutoUpdate ended without saying how. What it did is in " + log + "."},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.path() + "/report";
        // One path is reused, so it is removed before each row to make a no-file row really have
        // no file.
        QFile::remove(path);
        if (!c.file.isNull()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        EXPECT_EQ(AutoUpdate::ReportText(AutoUpdate::ReadReport(path), log), c.shown)
            << c.file.constData();
    }
}
