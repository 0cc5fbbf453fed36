/*
 * Reads other browsers' profiles and takes their bookmarks or history into the current user's
 * data. The command line names a source browser and optionally a profile folder, and findProfile
 * resolves it. bookmarksCommand and historyCommand read the profile first and open the settings
 * store only after that, so an unreadable profile fails before any of the user's files is touched.
 * Bookmarks go into a folder titled for the profile in the user's bookmarks file, and visits are
 * merged into the history file with the user's expiry cutoff, while list only reads and counts.
 */
#include "tool/ImportCommands.h"

#include "bookmarks/BookmarkStore.h"
#include "common/SettingValues.h"
#include "common/Startup.h"
#include "common/StartupState.h"
#include "history/HistoryFile.h"
#include "history/HistorySettings.h"
#include "import/BookmarkImport.h"
#include "import/BrowserProfiles.h"
#include "import/HistoryImport.h"
#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"
#include "platform/SettingsSchema.h"
#include "tool/BookmarkCommands.h"
#include "tool/ToolSettings.h"

#include <QFileInfo>

namespace {
const char* kUsage = "Usage: kelvane-tool import list\n"
                     "       kelvane-tool import bookmarks SOURCE [PROFILE-FOLDER]\n"
                     "       kelvane-tool import history SOURCE [PROFILE-FOLDER]\n"
                     "SOURCE: firefox, chromium, chrome, falkon or qutebrowser\n";

int usage(QTextStream& err) {
    err << kUsage;
    return 2;
}

// "?" marks a count that could not be read, so a profile whose history is unreadable shows
// differently from one with zero addresses.
QString countText(bool read, qsizetype n) {
    return read ? QString::number(n) : QStringLiteral("?");
}

// One line per profile found: browser, profile name, "default" for the default one, the
// number of bookmarks and of addresses in the history ("?" when it cannot be read), the folder.
int listCommand(QTextStream& out, QTextStream& err) {
    for (const BrowserProfile& p : FindProfiles(ProfileHome::FromEnvironment())) {
        ImportedBookmarks bookmarks;
        QList<ImportedVisit> visits;
        QString error;
        // A failed read is reported only when it left a message, and error is cleared afterwards
        // so the history read does not inherit the bookmark read's text.
        const bool hasBookmarks = ReadProfileBookmarks(p, bookmarks, error);
        if (!hasBookmarks && !error.isEmpty()) err << error << "\n";
        error.clear();
        const bool hasHistory =
            QFileInfo(p.historyFile).isFile() && ReadProfileHistory(p, visits, error);
        if (!hasHistory && !error.isEmpty()) err << error << "\n";
        out << BrowserWord(p.browser) << "\t" << p.name << "\t" << (p.isDefault ? "default" : "")
            << "\t" << countText(hasBookmarks, CountBookmarks(bookmarks.root)) << "\t"
            << countText(hasHistory, visits.size()) << "\t" << p.folder << "\n";
    }
    return 0;
}

bool findProfile(const QStringList& args, BrowserProfile& profile, QTextStream& err) {
    Browser browser{};
    // RunImportCommand has already checked that the word names a browser, so the result is not
    // tested again here.
    BrowserFromWord(args[1], browser);
    if (args.size() == 3) {
        // An explicit folder only has to exist; it is then taken as a profile of the named browser
        // without any search.
        if (!QFileInfo(args[2]).isDir()) {
            err << args[2] << ": there is no such folder.\n";
            return false;
        }
        profile = ProfileAt(browser, args[2]);
        return true;
    }
    // Without a folder, the browser's default profile under the user's home is used if one is
    // found.
    if (DefaultProfile(browser, ProfileHome::FromEnvironment(), profile)) return true;
    err << "No " << BrowserName(browser) << " profile was found.\n";
    return false;
}

// A name for the user's own bookmarks file when the built-in one is in use (it is never
// written over): the save dialog's suggestion, not taking an existing file's place.
QString freeBookmarksFile(const QString& suggested) {
    QString path = suggested;
    // Tries the suggested name first, then numbered names. With "x.ndf3" taken, chopped(5) drops
    // ".ndf3" and it tries "x-2.ndf3", then "x-3.ndf3", until a name does not exist.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path =
            suggested.chopped(5) + QLatin1Char('-') + QString::number(n) + QStringLiteral(".ndf3");
    return path;
}

int bookmarksCommand(const BrowserProfile& profile, QTextStream& out, QTextStream& err) {
    ImportedBookmarks read;
    QString error;
    if (!ReadProfileBookmarks(profile, read, error)) {
        err << error << "\n";
        return 1;
    }
    const auto settings = OpenToolSettings(err);
    if (!settings) return 1;
    KVLibrary& library = settings->library;
    ConsoleMessageBox messages;
    StartupState state = ToolBookmarksState(library);
    // The store gets the console message box and the tool's start-up state. chooseFile is set
    // next, so any save that asks for a file gets a free name instead of a dialog.
    BookmarkServices services{library, messages, state, nullptr, nullptr, {}, {}};
    services.chooseFile = [](const QString&, bool, const QString& suggested) {
        return freeBookmarksFile(suggested);
    };
    BookmarkStore store(services);
    int count = 0;
    // The user's current bookmarks file must load before anything is added, so the imported
    // entries join the existing ones.
    store.kvLoadBookmarks(LoadDefault, QString(), count);
    if (store.lastLoadFailed()) {
        err << "The bookmarks file " << state.bookmarksFile << " cannot be read.\n";
        return 1;
    }
    const QList<BookmarkRecord> records =
        ImportedBookmarkRecords(read.root, profile.importFolderTitle());
    if (!AddImportedBookmarks(store, records, error)) {
        err << error << "\n";
        return 1;
    }
    // The count is taken from the tree that was read, and read.refused counts the entries left out
    // because their addresses are not pages.
    out << CountBookmarks(read.root) << " bookmarks imported into \"" << profile.importFolderTitle()
        << "\" of " << store.CurrentBookmarksFile() << "; " << read.refused
        << " left out (addresses that are not pages).\n";
    return 0;
}

int historyCommand(const BrowserProfile& profile, QTextStream& out, QTextStream& err) {
    QList<ImportedVisit> visits;
    QString error;
    if (!ReadProfileHistory(profile, visits, error)) {
        err << error << "\n";
        return 1;
    }
    const auto settings = OpenToolSettings(err);
    if (!settings) return 1;
    KVLibrary& library = settings->library;
    const QString userKey = UserKeyFor(Settings::Text(library, Settings::CurrentUser));
    // The user's configured expiry sets the cutoff, so visits older than the history keeps are
    // counted as expired instead of being added.
    const int days = HistoryExpiryDays(Settings::Read(library, Settings::HistoryExpiry, userKey));
    HistoryFile history(HistoryFilePath(ExecutableFolder(), library.GetProfileUserName()));
    HistoryFile::MergeCounts counts;
    if (!ImportVisits(history, visits, HistoryCutoff(days, QDateTime::currentDateTime()),
                      &counts)) {
        err << history.lastError() << "\n";
        return 1;
    }
    out << visits.size() << " addresses read from " << BrowserName(profile.browser) << " ("
        << profile.name << "): " << counts.added << " new, " << counts.merged
        << " merged with the history, " << counts.refused << " left out, " << counts.expired
        << " older than the history keeps.\n";
    return 0;
}

} // namespace

int RunImportCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const QString verb = args.value(0);
    if (verb == "list" && args.size() == 1) return listCommand(out, err);
    Browser browser{};
    // list takes no further words. bookmarks and history need a known SOURCE and at most one
    // folder, as in "import history firefox" or "import bookmarks chrome DIR".
    if ((verb != "bookmarks" && verb != "history") || args.size() < 2 || args.size() > 3 ||
        !BrowserFromWord(args[1], browser))
        return usage(err);
    BrowserProfile profile;
    if (!findProfile(args, profile, err)) return 1;
    return verb == "bookmarks" ? bookmarksCommand(profile, out, err)
                               : historyCommand(profile, out, err);
}
