/*
 * Parses the history subcommand, opens the settings store, finds the current user's history file,
 * then runs record, list, expire or clear, or builds the history page. Arguments are checked
 * before the store is opened, so a malformed command line exits 2 without touching any file.
 * Expire and clear take their day count from --days or, without it, from the user's history expiry
 * setting. Both then go through ExpireHistory with a mode and a cutoff date.
 */
#include "tool/HistoryCommands.h"

#include "common/SettingValues.h"
#include "common/Startup.h"
#include "history/HistoryDate.h"
#include "history/HistoryFile.h"
#include "history/HistoryPage.h"
#include "history/HistorySettings.h"
#include "history/ShowHistory.h"
#include "platform/KVLibrary.h"
#include "platform/LibraryUi.h"
#include "platform/SettingsSchema.h"
#include "platform/SettingsStore.h"
#include "tool/ToolSettings.h"

namespace {
const char* kHistoryUsage = "Usage: kelvane-tool history record ADDRESS TITLE\n"
                            "       kelvane-tool history list\n"
                            "       kelvane-tool history expire [--days N]\n"
                            "       kelvane-tool history clear\n"
                            "       kelvane-tool history page\n";

// An empty string replaces any serial that FromHistoryDate cannot turn into a valid time, so a bad
// date leaves an empty column.
QString isoDate(double serial) {
    const QDateTime time = FromHistoryDate(serial);
    return time.isValid() ? time.toString(Qt::ISODate) : QString();
}

// Tabs and line breaks of a damaged record must not break the columns.
QString cell(QString text) {
    // Every character below 0x20 becomes a space, so "a\tb" prints as "a b" and the five
    // tab-separated columns stay in place.
    for (QChar& c : text)
        if (c.unicode() < 0x20) c = QLatin1Char(' ');
    return text;
}

// Prints one tab-separated line per live record: visit count, first visit, last visit, address and
// title. If the read fails, it prints the history file's error and exits 1 with nothing on
// standard output.
int listCommand(HistoryFile& history, QTextStream& out, QTextStream& err) {
    QList<HistoryRecord> records;
    if (!history.ReadLiveRecords(records)) {
        err << history.lastError() << "\n";
        return 1;
    }
    for (const HistoryRecord& r : records)
        out << r.visitCount << "\t" << isoDate(r.firstVisit) << "\t" << isoDate(r.lastVisit) << "\t"
            << cell(r.address) << "\t" << cell(r.title) << "\n";
    return 0;
}
} // namespace

int RunHistoryCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const QString verb = args.value(0);
    // The value -1 means no --days was given, and expire and clear then read the configured expiry
    // instead.
    int days = -1;
    bool valid = (verb == "record" && args.size() == 3) ||
                 ((verb == "list" || verb == "clear" || verb == "page") && args.size() == 1) ||
                 (verb == "expire" && args.size() == 1);
    // "expire --days N" is valid only when N parses as an integer of zero or more, so "--days -3"
    // or "--days x" get the usage text.
    if (verb == "expire" && args.size() == 3 && args[1] == "--days") {
        bool ok = false;
        days = args[2].trimmed().toInt(&ok);
        valid = ok && days >= 0;
    }
    if (!valid) {
        err << kHistoryUsage;
        return 2;
    }

    const auto settings = OpenToolSettings(err);
    if (!settings) return 1;
    KVLibrary& library = settings->library;
    const QString programFolder = ExecutableFolder();
    const QString userName = library.GetProfileUserName();
    HistoryFile history(HistoryFilePath(programFolder, userName));

    if (verb == "record") {
        const auto result = history.record(args[1], args[2]);
        // Only Recorded prints True. Any other result prints False, but only Failed also writes an
        // error, so a visit that was not recorded and did not fail exits 1 with nothing on
        // standard error.
        out << (result == HistoryFile::RecordResult::Recorded ? "True" : "False") << "\n";
        if (result == HistoryFile::RecordResult::Failed) err << history.lastError() << "\n";
        return result == HistoryFile::RecordResult::Recorded ? 0 : 1;
    }
    if (verb == "list") return listCommand(history, out, err);
    if (verb == "expire" || verb == "clear") {
        // Clear goes through the same call as expire, with its own mode but the same cutoff
        // computed from the setting.
        if (days < 0) {
            const QString userKey = UserKeyFor(Settings::Text(library, Settings::CurrentUser));
            days = HistoryExpiryDays(Settings::Read(library, Settings::HistoryExpiry, userKey));
        }
        const auto mode = verb == "clear" ? HistoryExpireMode::Clear : HistoryExpireMode::Expire;
        if (history.ExpireHistory(mode, HistoryCutoff(days, QDateTime::currentDateTime())))
            return 0;
        err << history.lastError() << "\n";
        return 1;
    }
    // page
    const QString path = BuildHistoryPage(history.path(), programFolder, userName);
    // An empty path is the only failure sign from BuildHistoryPage; on success the page's path is
    // printed for the caller to open.
    if (path.isEmpty()) {
        err << HistoryTexts::BuildFailed << "\n";
        return 1;
    }
    out << path << "\n";
    return 0;
}
