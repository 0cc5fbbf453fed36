#pragma once

#include <QString>
#include <functional>

class KVLibrary;
class MessageBox;

// The one report of unexpected errors. A handler catches the error and calls ReportError with
// its four-digit location code while the error is current (inside the catch block).
class ErrorReporter {
public:
    // `shutdown` closes every main window in the normal way and ends the program.
    ErrorReporter(MessageBox& messages, KVLibrary& library, std::function<void()> shutdown);

    // True when the user chose to continue; false when the program is shutting down.
    bool ReportError(const QString& locationCode);
    // The same for an error already taken apart (number and description).
    bool ReportError(const QString& locationCode, int number, const QString& description);

    int errorCount() const { return m_errorCount; }
    bool saveDespiteError() const { return m_saveDespiteError; }
    void clearSaveDespiteError() { m_saveDespiteError = false; }

private:
    QString contact();

    MessageBox& m_messages;
    KVLibrary& m_library;
    std::function<void()> m_shutdown;
    qint16 m_errorCount = 0;
    bool m_saveDespiteError = false;
};

// Runs `body`; any error it raises is reported with the location code. Returns false when an
// error occurred.
bool Guarded(ErrorReporter& reporter, const char* locationCode, const std::function<void()>& body);
