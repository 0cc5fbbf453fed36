/*
 * Tests ErrorReporter, which reports the exception being handled in a message box asking whether
 * to continue. It counts errors and runs the shutdown callback when the user stops or at the fifth
 * error. Also tested are Guarded and CaughtError, which turn any thrown value into a number and
 * description, and ReportOrShowError, which shows only the description when no reporter is given.
 */
#include "common/ErrorReport.h"
#include "platform/KvError.h"
#include "support/LibraryFixture.h"

class ErrorReportTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // The shutdown callback only counts calls, so tests can check it ran once or not at all.
        reporter = std::make_unique<ErrorReporter>(messages, *library, [this] { ++shutdowns; });
    }
    // ReportError is given no exception, so it is called inside the catch handler where one is in
    // flight. The code appears as "Module h" followed by the code.
    bool raise(int number, const QString& description, const char* code = "0037") {
        try {
            throw KvError(number, description);
        } catch (...) {
            return reporter->ReportError(QString::fromLatin1(code));
        }
    }
    std::unique_ptr<ErrorReporter> reporter;
    int shutdowns = 0;
};

TEST_F(ErrorReportTest, ContinuingCountsTheError) {
    messages.answer(MessageBox::AnswerYes);
    EXPECT_TRUE(raise(1002, "Couldn't register messages.", "0041"));
    EXPECT_EQ(reporter->errorCount(), 1);
    EXPECT_EQ(shutdowns, 0);
    ASSERT_EQ(messages.shown().size(), 1);
    const auto& shown = messages.shown().first();
    EXPECT_EQ(shown.title, "Kelvane III - Error");
    EXPECT_EQ(shown.buttons, MessageBox::YesNo);
    EXPECT_EQ(shown.text,
              "An unexpected error has occurred.\n\nThe error number is 1002\n"
              "The string describing this error is:\n\"Couldn't register messages.\"\n"
              "The error occurred in Module h0041\n\nPlease contact support@kelvane.example. "
              "Resuming\nprogram execution may have unpredictable results.\n"
              "Do you want to attemp to continue?");
}

TEST_F(ErrorReportTest, EmptyDescriptionStillQuotedAndContactFromTheLibrary) {
    set("\\KelvaneBrowser\\Sites", "debug", "help@example.org");
    raise(5, "");
    EXPECT_TRUE(messages.lastText().contains("is:\n\"\"\n"));
    EXPECT_TRUE(messages.lastText().contains("Please contact help@example.org. Resuming"));
}

// Answers are queued in order: No to continuing, then Yes to saving settings. The second round
// answers No twice after the flag is cleared, and the flag stays false.
TEST_F(ErrorReportTest, StoppingAsksAboutSettingsThenShutsDown) {
    messages.answer(MessageBox::AnswerNo);
    messages.answer(MessageBox::AnswerYes);
    EXPECT_FALSE(raise(9, "Subscript out of range"));
    EXPECT_EQ(messages.lastText(),
              "In light of this error, do you still\nwant to save your Settings?");
    EXPECT_EQ(messages.shown().last().title, "Kelvane III");
    EXPECT_TRUE(reporter->saveDespiteError());
    EXPECT_EQ(shutdowns, 1);

    messages.answer(MessageBox::AnswerNo);
    messages.answer(MessageBox::AnswerNo);
    reporter->clearSaveDespiteError();
    EXPECT_FALSE(raise(9, "again"));
    EXPECT_FALSE(reporter->saveDespiteError());
}

// The first four errors are continued; the fifth shows only the quitting message, asks nothing and
// shuts down.
TEST_F(ErrorReportTest, FifthErrorQuitsWithoutAsking) {
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(raise(1, "x"));
    messages.clear();
    EXPECT_FALSE(raise(1, "x"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(),
              "Too many errors, quitting application.\nPlease contact support@kelvane.example");
    EXPECT_EQ(shutdowns, 1);
}

TEST_F(ErrorReportTest, AnyExceptionIsReported) {
    bool continued = Guarded(*reporter, "0012", [] { throw std::runtime_error("boom"); });
    EXPECT_FALSE(continued);
    EXPECT_TRUE(messages.lastText().contains("\"boom\""));
    EXPECT_TRUE(messages.lastText().contains("Module h0012"));
    EXPECT_TRUE(Guarded(*reporter, "0013", [] {}));
}

// A KvError keeps its own number (FileNotFound is 53). A standard exception becomes 51 with its
// what() text, and any other thrown value becomes 51 with "Internal error".
TEST(CaughtErrorTest, EveryKindOfErrorIsTakenApart) {
    const auto caught = [](const std::function<void()>& raise) {
        CaughtError error;
        EXPECT_FALSE(Guarded(raise, [&](const CaughtError& e) { error = e; }));
        return error;
    };
    const CaughtError kv = caught([] { throw KvError(KvErrors::FileNotFound, "File not found"); });
    EXPECT_EQ(kv.number, 53);
    EXPECT_EQ(kv.description, "File not found");
    const CaughtError standard = caught([] { throw std::runtime_error("boom"); });
    EXPECT_EQ(standard.number, 51);
    EXPECT_EQ(standard.description, "boom");
    const CaughtError other = caught([] { throw 7; });
    EXPECT_EQ(other.number, 51);
    EXPECT_EQ(other.description, "Internal error");
}

// A body returning nothing counts as true, a bool result is passed on, and the error callback runs
// only on a throw.
TEST(CaughtErrorTest, GuardedPassesOnWhatTheBodyAnswers) {
    int errors = 0;
    const auto count = [&](const CaughtError&) { ++errors; };
    EXPECT_TRUE(Guarded([] {}, count));
    EXPECT_TRUE(Guarded([] { return true; }, count));
    EXPECT_FALSE(Guarded([] { return false; }, count));
    EXPECT_EQ(errors, 0);
}

// Without a reporter only the description is shown, under the error title. With one, the full
// report gives PathFileAccess as number 75.
TEST_F(ErrorReportTest, WithoutAReporterTheDescriptionIsShown) {
    ReportOrShowError(nullptr, messages, "0217", {KvErrors::PathFileAccess, "Disk full"});
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(), "Disk full");
    EXPECT_EQ(messages.shown().last().title, "Kelvane III - Error");

    messages.answer(MessageBox::AnswerYes);
    ReportOrShowError(reporter.get(), messages, "0217", {KvErrors::PathFileAccess, "Disk full"});
    EXPECT_TRUE(messages.lastText().contains("The error number is 75\n"));
    EXPECT_TRUE(messages.lastText().contains("Module h0217"));
}
