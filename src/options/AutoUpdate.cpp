#include "options/AutoUpdate.h"

#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>

namespace AutoUpdate {

QString FormatDate(const QDateTime& when) {
    return when.toLocalTime().toString(Qt::ISODate).left(19);
}

QDateTime ParseDate(const QString& text) {
    const QString t = text.trimmed();
    QDateTime when = QDateTime::fromString(t, Qt::ISODate);
    if (!when.isValid()) {
        const QDate day = QDate::fromString(t, Qt::ISODate);
        if (day.isValid()) when = day.startOfDay();
    }
    return when;
}

int DaysSinceLastRun(const QVariant& stored, const QDate& today) {
    const QString text = stored.isValid() && !stored.isNull() ? stored.toString() : QString();
    if (text.trimmed().isEmpty()) return 0;
    const QDateTime last = ParseDate(text);
    if (!last.isValid()) return 31;
    return int(last.date().daysTo(today));
}

bool CheckAutoUpdate(bool onRequest, const Context& c) {
    const QString key = QStringLiteral("Last AutoUpdate");
    if (!onRequest && DaysSinceLastRun(c.library.ReadSetting(c.userKey, key), c.now.date()) <= 30)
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
        if (!onRequest)
            c.library.WriteSetting(c.userKey, key, FormatDate(c.now.addDays(30)),
                                   SettingsStore::String);
        return false;
    }

    const QString program = c.programFolder + ProgramName;
    const QFileInfo info(program);
    if (info.isFile() && info.isExecutable() && c.launcher.startDetached(program)) {
        c.library.WriteSetting(c.userKey, key, FormatDate(c.now), SettingsStore::String);
        return true;
    }
    c.messages.show(QStringLiteral("An error has occurred. The AutoUpdate program cannot be "
                                   "found.") +
                        lf + QStringLiteral("Please reinstall Kelvane or visit ") + c.mainAddress +
                        QStringLiteral("."),
                    MessageBox::Exclamation, kTitleError);
    return false;
}

} // namespace AutoUpdate
