#pragma once

#include <QString>
#include <functional>
#include <type_traits>

class KVLibrary;
class MessageBox;

// An error as a handler sees it. A KvError gives its own number and description; any other
// error is KvErrors::InternalError (51) with its text, or "Internal error" when it has none.
struct CaughtError {
    int number = 0;
    QString description;
};

// The error being handled, taken apart. Call it only inside a catch block.
CaughtError CurrentError();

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
    bool ReportError(const QString& locationCode, const CaughtError& error) {
        return ReportError(locationCode, error.number, error.description);
    }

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

// Runs `body`. When it raises an error (of any type), hands it to `onError` as a CaughtError
// and returns false. Otherwise returns true, or what `body` returns when it returns bool.
// The one way a handler catches errors:
//     return Guarded([&] { return save(); },
//                    [&](const CaughtError& e) { errors.ReportError("0217", e); });
template <typename Body, typename OnError> bool Guarded(Body&& body, OnError&& onError) {
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
            body();
            return true;
        } else {
            return static_cast<bool>(body());
        }
    } catch (...) {
        onError(CurrentError());
        return false;
    }
}

// Runs `body`; any error it raises is reported with the location code. Returns false when an
// error occurred.
bool Guarded(ErrorReporter& reporter, const char* locationCode, const std::function<void()>& body);

// Reports an error with its location code when there is a reporter; without one (the tool,
// tests) shows its description as a plain error message.
void ReportOrShowError(ErrorReporter* reporter, MessageBox& messages, const char* locationCode,
                       const CaughtError& error);
