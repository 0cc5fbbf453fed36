/*
 * Offers and starts the update program. The last run is stored as local ISO date-time text;
 * DaysSinceLastRun turns it into whole days, and the periodic check prompts only above 30. A Yes
 * starts the program and stores now. A No to the periodic prompt stores a date 30 days ahead,
 * which the day count then starts from. ReadReport and ReportText turn the program's report file
 * into the text shown once it ends.
 */
#include "options/AutoUpdate.h"

#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsSchema.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

namespace AutoUpdate {

QString FormatDate(const QDateTime& when) {
    // The first 19 characters keep the date and time to the second.
    return when.toLocalTime().toString(Qt::ISODate).left(19);
}

QDateTime ParseDate(const QString& text) {
    const QString t = text.trimmed();
    // A full date-time is tried first, then a plain date read as the start of that day.
    QDateTime when = QDateTime::fromString(t, Qt::ISODate);
    if (!when.isValid()) {
        const QDate day = QDate::fromString(t, Qt::ISODate);
        if (day.isValid()) when = day.startOfDay();
    }
    return when;
}

int DaysSinceLastRun(const QVariant& stored, const QDate& today) {
    const QString text = stored.isValid() && !stored.isNull() ? stored.toString() : QString();
    // Never run gives 0 days, so the periodic check does not prompt.
    if (text.trimmed().isEmpty()) return 0;
    const QDateTime last = ParseDate(text);
    // Unreadable text gives 31, just past the threshold.
    if (!last.isValid()) return 31;
    return int(last.date().daysTo(today));
}

bool CheckAutoUpdate(bool onRequest, const Context& c, const QString& reportPath,
                     std::unique_ptr<ProcessHandle>* started) {
    const auto& key = Settings::LastAutoUpdate;
    // Exactly 30 days still returns false; the command skips the date test.
    if (!onRequest &&
        DaysSinceLastRun(Settings::Read(c.library, key, c.userKey), c.now.date()) <= 30)
        return false;

    const QString& lf = c.lineBreak;
    const QString question =
        onRequest
            ? QStringLiteral("Would you like Kelvane Browser to run it's AutoUpdate feature?") +
                  lf + lf
            : QStringLiteral("Kelvane Browser has determined that it is time to run "
                             "AutoUpdate.") +
                  lf + lf +
                  QStringLiteral("Click Yes to run AutoUpdate or No to disable AutoUpdate "
                                 "checking") +
                  lf + QStringLiteral("for another 30 days.");
    if (c.messages.show(question, MessageBox::Question, kTitleInfo, MessageBox::YesNo) !=
        MessageBox::AnswerYes) {
        if (!onRequest) Settings::Write(c.library, key, c.userKey, FormatDate(c.now.addDays(30)));
        return false;
    }

    const QString program = c.programFolder + ProgramName;
    const QFileInfo info(program);
    // The old report is removed first, so that any report read later comes from this run.
    if (!reportPath.isEmpty()) QFile::remove(reportPath);
    std::unique_ptr<ProcessHandle> run;
    // Only an existing executable file is started; otherwise run stays empty and the error below
    // is shown.
    if (info.isFile() && info.isExecutable())
        run = c.launcher.startDetached(
            program, reportPath.isEmpty() ? QStringList() : QStringList{"--report", reportPath});
    if (run) {
        Settings::Write(c.library, key, c.userKey, FormatDate(c.now));
        if (started) *started = std::move(run);
        return true;
    }
    c.messages.show(QStringLiteral("An error has occurred. The AutoUpdate program cannot be "
                                   "found.") +
                        lf + QStringLiteral("Please reinstall Kelvane or visit ") + c.mainAddress +
                        QStringLiteral("."),
                    MessageBox::Exclamation, kTitleError);
    return false;
}

Report ReadReport(const QString& path) {
    Report report;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return report;
    const QStringList lines = QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'));
    bool ok = false;
    const int status = lines.value(0).trimmed().toInt(&ok);
    // A first line that is not an integer counts as no report at all.
    if (!ok) return report;
    report.written = true;
    report.status = status;
    report.message = lines.value(1).trimmed();
    return report;
}

QString ReportText(const Report& report, const QString& logPath) {
    if (!report.written)
        return "Kelvane AutoUpdate ended without saying how. What it did is in " + logPath + ".";
    // The program's own message wins over the status.
    if (!report.message.isEmpty()) return report.message;
    return report.status == 0 ? QStringLiteral("Kelvane was updated.")
                              : "Kelvane was not updated (see " + logPath + ").";
}

} // namespace AutoUpdate
