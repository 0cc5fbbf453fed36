/*
 * Runs the bookmarks subcommands of the command-line tool. RunBookmarkCommand checks the verb and
 * argument count, then prints a parsed Netscape file or favorites folder without opening settings.
 * Otherwise it opens the tool settings and works out the user's bookmarks file; it then lists or
 * restores the dated backups of that file, or loads the file into a store to list, save, export or
 * render it. Results go to out, errors and status to err, and the return value is the exit code: 0
 * on success, 1 on failure, 2 on wrong arguments.
 */
#include "tool/BookmarkCommands.h"

#include "bookmarks/BookmarkBackups.h"
#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BookmarkStore.h"
#include "bookmarks/BookmarksPage.h"
#include "bookmarks/DefaultFiles.h"
#include "bookmarks/FavoritesImport.h"
#include "bookmarks/InternetShortcut.h"
#include "bookmarks/NetscapeImport.h"
#include "common/FileUtils.h"
#include "common/SettingValues.h"
#include "common/Startup.h"
#include "common/StartupState.h"
#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/LibraryUi.h"
#include "platform/MessageBox.h"
#include "platform/SettingsSchema.h"
#include "platform/SettingsStore.h"
#include "tool/ToolSettings.h"

#include <QFile>

namespace {
const char* kUsage = "Usage: kelvane-tool bookmarks list [FILE]\n"
                     "       kelvane-tool bookmarks save IN OUT\n"
                     "       kelvane-tool bookmarks page [FILE] OUT\n"
                     "       kelvane-tool bookmarks netscape FILE\n"
                     "       kelvane-tool bookmarks favorites DIR\n"
                     "       kelvane-tool bookmarks export-html IN OUT\n"
                     "       kelvane-tool bookmarks backups [FILE]\n"
                     "       kelvane-tool bookmarks restore DATE [FILE]\n";

// Exit code 2 keeps wrong arguments apart from the 1 of a command that failed.
int usage(QTextStream& err) {
    err << kUsage;
    return 2;
}

// One line per item: two spaces per depth, the caption, a tab, the address. A separator is
// written as "-" (with its label, if any).
void printMenu(const MenuSource& menu, QTextStream& out,
               const std::function<QString(const MenuItemSpec&)>& address) {
    for (const FlatMenuItem& f : FlattenMenu(menu)) {
        // Indentation is twice the depth; for example, an item at depth 2 gets four spaces.
        out << QString(2 * f.depth, QLatin1Char(' '));
        if (f.item.separator)
            out << "-" << (f.item.caption.isEmpty() ? QString() : " " + f.item.caption);
        else
            out << f.item.caption;
        // The caller's address function fills the second column, so each command chooses what an
        // item's address is.
        out << "\t" << address(f.item) << "\n";
    }
}

int netscapeCommand(const QString& file, QTextStream& out, QTextStream& err) {
    QByteArray bytes;
    QString why;
    // The read is capped at Netscape::MaxFileBytes, and why carries the reason to print.
    if (!ReadRegularFile(file, Netscape::MaxFileBytes, bytes, &why)) {
        err << "The file cannot be read: " << why << "\n";
        return 1;
    }
    int lines = 0;
    MenuModel menu = Netscape::Parse(Netscape::DecodeFile(bytes), lines);
    // A file with no lines or no items still yields one item instead of printing nothing.
    if (lines < 1 || menu.size() == 0) menu.add(EmptyMenuItem(QString()));
    printMenu(menu, out, [](const MenuItemSpec& i) { return i.description; });
    return 0;
}

int favoritesCommand(const QString& folder, QTextStream& out) {
    const MenuModel menu = Favorites::Load(folder);
    printMenu(menu, out, [](const MenuItemSpec& i) {
        // Only items whose key is Favorites::Key have their description read as an internet
        // shortcut; any other item gets an empty second column.
        return i.key == Favorites::Key ? ReadInternetShortcutUrl(i.description) : QString();
    });
    return 0;
}

// The number of entries of a bookmarks file, plain or scrambled; -1 when it cannot be read.
int countEntries(KVLibrary& library, const QString& path) {
    QByteArray bytes;
    QString format;
    int kind = 0;
    // A file whose format does not begin with BookmarkFile::Format counts as unreadable, just like
    // a failed read.
    if (!library.dataFiles().ReadDataFile(path, bytes, format, kind) ||
        !format.startsWith(BookmarkFile::Format))
        return -1;
    BookmarkTable table;
    // upperIndex serves as the count because entries are numbered from 1, as the list loop below
    // shows.
    return BookmarkFile::ReadEntries(bytes, table, 0) ? table.upperIndex() : -1;
}

// One line per backup, oldest first: its date, its number of entries ("?" when it cannot be
// read) and its size in bytes, separated by tabs.
int backupsCommand(KVLibrary& library, const QString& file, QTextStream& out) {
    for (const BookmarkBackups::Backup& b : BookmarkBackups::List(file)) {
        const int entries = countEntries(library, b.path);
        // For example, a backup with 12 entries and 3400 bytes gives its label, a tab, 12, a tab
        // and 3400; an unreadable one shows "?" instead of the count.
        out << b.label << "\t" << (entries < 0 ? QStringLiteral("?") : QString::number(entries))
            << "\t" << b.size << "\n";
    }
    return 0;
}

int restoreCommand(const QString& label, const QString& file, QTextStream& err) {
    QString error, kept;
    // Today's date is passed to Restore; kept receives the label of the backup made of the
    // replaced file, and stays empty when there is none.
    if (!BookmarkBackups::Restore(file, label, QDate::currentDate(), &error, &kept)) {
        err << "The backup could not be restored: " << error << "\n";
        return 1;
    }
    // Even the success message goes to err, so out stays empty for restore.
    err << "Restored " << file << " from the backup of " << label;
    if (!kept.isEmpty()) err << "; the file it replaced is the backup " << kept;
    err << "\n";
    return 0;
}

} // namespace

StartupState ToolBookmarksState(KVLibrary& library) {
    StartupState state;
    state.programFolder = ExecutableFolder();
    state.userKey = UserKeyFor(Settings::Text(library, Settings::CurrentUser));
    // The current user's setting names the file; without one, the default name in the program
    // folder is used.
    state.bookmarksFile = SettingValues::FileOr(library, state.userKey, Settings::UserBookmarksFile,
                                                state.programFolder + kDefaultBookmarksName);
    return state;
}

int RunBookmarkCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const QString verb = args.value(0);
    const int n = int(args.size());
    // These two read only the named file or folder, so they run before any settings are opened.
    if (verb == "netscape" && n == 2) return netscapeCommand(args[1], out, err);
    if (verb == "favorites" && n == 2) return favoritesCommand(args[1], out);
    // Each flag pairs a verb with its allowed n, verb included; for example, "page OUT" has n 2
    // and "page IN OUT" has n 3, and the output path, always last, must not be empty.
    const bool list = verb == "list" && n <= 2;
    const bool save = verb == "save" && n == 3 && !args[2].isEmpty();
    const bool page = verb == "page" && (n == 2 || n == 3) && !args.last().isEmpty();
    const bool html = verb == "export-html" && n == 3 && !args[2].isEmpty();
    const bool backups = verb == "backups" && n <= 2;
    const bool restore = verb == "restore" && (n == 2 || n == 3) && !args[1].isEmpty();
    if (!list && !save && !page && !html && !backups && !restore) return usage(err);

    const auto settings = OpenToolSettings(err);
    if (!settings) return 1;
    KVLibrary& library = settings->library;
    ConsoleMessageBox messages;
    StartupState state = ToolBookmarksState(library);
    // Backups and restore work on files alone and return before a store is built.
    if (backups) return backupsCommand(library, n == 2 ? args[1] : state.bookmarksFile, out);
    if (restore) return restoreCommand(args[1], n == 3 ? args[2] : state.bookmarksFile, err);
    BookmarkStore store(BookmarkServices{library, messages, state, nullptr, nullptr, {}, {}});

    // Load: the named file, else the default file.
    const QString file = (list && n == 2) || save || html || (page && n == 3) ? args[1] : QString();
    int count = 0;
    if (file.isEmpty())
        store.kvLoadBookmarks(LoadDefault, QString(), count);
    else
        store.kvLoadBookmarks(LoadReplace, file, count);
    // A failed load ends with exit code 1 before anything is printed.
    if (store.lastLoadFailed()) return 1;

    if (list) {
        const BookmarkTable& table = store.table();
        for (int i = 1; i <= table.upperIndex(); ++i) {
            const BookmarkRecord& e = table.at(i);
            // One tab-separated line per entry: level, title, address and comment.
            out << e.Level << "\t" << e.Title << "\t" << e.Url << "\t" << e.Comment << "\n";
        }
        return 0;
    }
    if (html) {
        // The page carries the profile user name and the "main" site address; the third field is
        // left empty.
        const BookmarkPageInfo info{library.GetProfileUserName(),
                                    library.GetSiteAddress(QStringLiteral("main")), QString()};
        QString error;
        if (ExportHtml(store.table(), args[2], &error, info)) return 0;
        err << "The page could not be written: " << error << "\n";
        return 1;
    }
    if (save) {
        if (store.bmkSave(args[2])) return 0;
        err << "The bookmarks could not be saved: " << store.lastError() << "\n";
        return 1;
    }
    // Only page remains at this point; an empty result and a KvError both end with exit code 1.
    try {
        return BuildBookmarksPage(store, args.last()).isEmpty() ? 1 : 0;
    } catch (const KvError& e) {
        err << "The page could not be written: " << e.description() << "\n";
        return 1;
    }
}
