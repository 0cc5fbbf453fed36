/*
 * Turns exceptions into user dialogs. CurrentError classifies the exception being handled.
 * ReportError asks whether to continue and otherwise runs the shutdown callback. Guarded and
 * ReportOrShowError route caught errors to a reporter. The reporter counts continued errors so
 * that repeated failures end the program.
 */
#include "common/ErrorReport.h"

#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"

#include <QGuiApplication>
#include <exception>

ErrorReporter::ErrorReporter(MessageBox& messages, KVLibrary& library,
                             std::function<void()> shutdown)
    : m_messages(messages), m_library(library), m_shutdown(std::move(shutdown)) {}

QString ErrorReporter::contact() {
    QString c;
    // Any exception while looking up the contact is swallowed so that reporting an error cannot
    // throw again.
    try {
        c = m_library.GetSiteAddress(QStringLiteral("debug"));
    } catch (...) {
    }
    return c.isEmpty() ? KVLibrary::DefaultSiteAddress(QStringLiteral("debug")) : c;
}

CaughtError CurrentError() {
    try {
        // Must be called inside a catch handler; with no exception being handled, a bare rethrow
        // calls std::terminate.
        throw;
    } catch (const KvError& e) {
        return {e.number(), e.description()};
    } catch (const std::exception& e) {
        return {KvErrors::InternalError, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {KvErrors::InternalError, QStringLiteral("Internal error")};
    }
}

bool ErrorReporter::ReportError(const QString& locationCode) {
    return ReportError(locationCode, CurrentError());
}

bool ErrorReporter::ReportError(const QString& locationCode, int number,
                                const QString& description) {
    const QString br = QStringLiteral("\n");
    // Every stacked override cursor is restored so the dialog does not appear under a busy cursor;
    // this runs only when a GUI application exists.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    const QString who = contact();

    // Each "Yes" raises m_errorCount, so once it is above 3 the next error only shows the quitting
    // message and shuts down.
    if (m_errorCount > 3) {
        m_messages.show("Too many errors, quitting application." + br + "Please contact " + who,
                        MessageBox::Critical, kTitleError);
    } else {
        const QString text = "An unexpected error has occurred." + br + br +
                             "The error number is " + QString::number(number) + br +
                             "The string describing this error is:" + br + '"' + description + '"' +
                             br + "The error occurred in Module h" + locationCode + br + br +
                             "Please contact " + who + ". Resuming" + br +
                             "program execution may have unpredictable results." + br +
                             "Do you want to attemp to continue?";
        if (m_messages.show(text, MessageBox::Critical, kTitleError, MessageBox::YesNo) ==
            MessageBox::AnswerYes) {
            ++m_errorCount;
            // This is the only path that returns true, meaning the caller should continue.
            return true;
        }
        // Declining to continue still offers to save; the answer only sets m_saveDespiteError
        // before shutdown.
        if (m_messages.show(
                "In light of this error, do you still" + br + "want to save your Settings?",
                MessageBox::Question, kTitleInfo, MessageBox::YesNo) == MessageBox::AnswerYes)
            m_saveDespiteError = true;
    }
    // The shutdown callback is optional; without one the method just returns false.
    if (m_shutdown) m_shutdown();
    return false;
}

bool Guarded(ErrorReporter& reporter, const char* locationCode, const std::function<void()>& body) {
    return Guarded(body, [&](const CaughtError& error) {
        reporter.ReportError(QString::fromLatin1(locationCode), error);
    });
}

void ReportOrShowError(ErrorReporter* reporter, MessageBox& messages, const char* locationCode,
                       const CaughtError& error) {
    // Without a reporter only the description is shown: there is no count, no continue question
    // and no shutdown.
    if (reporter)
        reporter->ReportError(QString::fromLatin1(locationCode), error);
    else
        messages.show(error.description, MessageBox::Critical, kTitleError);
}
