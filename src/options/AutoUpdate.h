#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

class KVLibrary;
class MessageBox;
class ProcessHandle;
class ProcessLauncher;

// When the update program ("kvupdate" in the program folder) is offered: at start-up when the
// last run is more than 30 days ago, or at once on the AutoUpdate command.
//
// "Last AutoUpdate" (user key, text) holds a local date and time in ISO 8601 form,
// "2026-12-31T18:05:00"; a plain date ("2026-12-31") reads as well.
namespace AutoUpdate {
inline const QString ProgramName = QStringLiteral("kvupdate");

QString FormatDate(const QDateTime& when);
// Invalid when the text is no date.
QDateTime ParseDate(const QString& text);
// Calendar days from the stored date to `today` (negative when it lies ahead); 0 when the
// value is missing or empty, 31 when it is no date (so the check prompts at once).
int DaysSinceLastRun(const QVariant& stored, const QDate& today);

struct Context {
    KVLibrary& library;
    QString userKey;
    QString programFolder; // ends with "/"
    QString mainAddress;   // the product's main web address, for the error message
    QString lineBreak;
    MessageBox& messages;
    ProcessLauncher& launcher;
    QDateTime now;
};

// onRequest false: the periodic check; true: the AutoUpdate command. True when the update
// program was started. With a `reportPath`, the program writes its last word there (any old
// report is removed first), and `started` receives the running program.
bool CheckAutoUpdate(bool onRequest, const Context& context, const QString& reportPath = {},
                     std::unique_ptr<ProcessHandle>* started = nullptr);

// The update program's last word: its exit status (first line) and what it did (second).
struct Report {
    bool written = false; // no report: the program ended before it could write one
    int status = -1;
    QString message;
};
Report ReadReport(const QString& path);
// What the browser shows once the program has ended.
QString ReportText(const Report& report, const QString& logPath);
inline const QString RunningText =
    QStringLiteral("Kelvane AutoUpdate is running: it fetches the newest source, builds it and "
                   "installs it. This can take several minutes; you can go on browsing.");
} // namespace AutoUpdate
