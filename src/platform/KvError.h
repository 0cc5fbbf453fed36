#pragma once

#include <QString>
#include <exception>

// A run-time error as the program raises and reports it: a number and a description.
// Handlers catch it and hand it to ReportError together with their location code.
class KvError : public std::exception {
public:
    KvError(int number, QString description)
        : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8()) {}

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

// Error numbers the program raises and reports.
namespace KvErrors {
constexpr int InvalidProcedureCall = 5; // "Invalid procedure call or argument"
constexpr int TypeMismatch = 13;        // "Type mismatch"
constexpr int InternalError = 51;       // any error that is no KvError
constexpr int FileNotFound = 53;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int CouldNotRegisterMessages = 1002;
} // namespace KvErrors
