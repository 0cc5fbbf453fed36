#include "tool/BookmarkCommands.h"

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
#include "platform/SettingsStore.h"
#include "tool/ToolSettings.h"

#include <QFile>

namespace {
const char* kUsage = "Usage: kelvane-tool bookmarks list [FILE]\n"
                     "       kelvane-tool bookmarks save IN OUT\n"
                     "       kelvane-tool bookmarks page [FILE] OUT\n"
                     "       kelvane-tool bookmarks netscape FILE\n"
                     "       kelvane-tool bookmarks favorites DIR\n";

int usage(QTextStream& err) {
    err << kUsage;
    return 2;
}

// One line per item: two spaces per depth, the caption, a tab, the address. A separator is
// written as "-" (with its label, if any).
void printMenu(const MenuSource& menu, QTextStream& out,
               const std::function<QString(const MenuItemSpec&)>& address) {
    for (const FlatMenuItem& f : FlattenMenu(menu)) {
        out << QString(2 * f.depth, QLatin1Char(' '));
        if (f.item.separator)
            out << "-" << (f.item.caption.isEmpty() ? QString() : " " + f.item.caption);
        else
            out << f.item.caption;
        out << "\t" << address(f.item) << "\n";
    }
}

int netscapeCommand(const QString& file, QTextStream& out, QTextStream& err) {
    QByteArray bytes;
    QString why;
    if (!ReadRegularFile(file, Netscape::MaxFileBytes, bytes, &why)) {
        err << "The file cannot be read: " << why << "\n";
        return 1;
    }
    int lines = 0;
    MenuModel menu = Netscape::Parse(Netscape::DecodeFile(bytes), lines);
    if (lines < 1 || menu.size() == 0) menu.add(EmptyMenuItem(QString()));
    printMenu(menu, out, [](const MenuItemSpec& i) { return i.description; });
    return 0;
}

int favoritesCommand(const QString& folder, QTextStream& out) {
    const MenuModel menu = Favorites::Load(folder);
    printMenu(menu, out, [](const MenuItemSpec& i) {
        return i.key == Favorites::Key ? ReadInternetShortcutUrl(i.description) : QString();
    });
    return 0;
}

} // namespace

int RunBookmarkCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const QString verb = args.value(0);
    const int n = int(args.size());
    if (verb == "netscape" && n == 2) return netscapeCommand(args[1], out, err);
    if (verb == "favorites" && n == 2) return favoritesCommand(args[1], out);
    const bool list = verb == "list" && n <= 2;
    const bool save = verb == "save" && n == 3 && !args[2].isEmpty();
    const bool page = verb == "page" && (n == 2 || n == 3) && !args.last().isEmpty();
    if (!list && !save && !page) return usage(err);

    const auto settings = OpenToolSettings(err);
    if (!settings) return 1;
    KVLibrary& library = settings->library;
    ConsoleMessageBox messages;
    StartupState state;
    state.programFolder = ExecutableFolder();
    state.userKey = UserKeyFor(
        SettingValues::Text(library, KVLibrary::MainKey, QStringLiteral("Current User")));
    state.bookmarksFile =
        SettingValues::FileOr(library, state.userKey, QStringLiteral("User Bookmarks File"),
                              state.programFolder + kDefaultBookmarksName);
    BookmarkStore store(BookmarkServices{library, messages, state, nullptr, nullptr, {}, {}});

    // Load: the named file, else the default file.
    const QString file = (list && n == 2) || save || (page && n == 3) ? args[1] : QString();
    int count = 0;
    if (file.isEmpty())
        store.kvLoadBookmarks(LoadDefault, QString(), count);
    else
        store.kvLoadBookmarks(LoadReplace, file, count);
    if (store.lastLoadFailed()) return 1;

    if (list) {
        const BookmarkTable& table = store.table();
        for (int i = 1; i <= table.upperIndex(); ++i) {
            const BookmarkRecord& e = table.at(i);
            out << e.Level << "\t" << e.Title << "\t" << e.Url << "\t" << e.Comment << "\n";
        }
        return 0;
    }
    if (save) {
        if (store.bmkSave(args[2])) return 0;
        err << "The bookmarks could not be saved: " << store.lastError() << "\n";
        return 1;
    }
    try {
        return BuildBookmarksPage(store, args.last()).isEmpty() ? 1 : 0;
    } catch (const KvError& e) {
        err << "The page could not be written: " << e.description() << "\n";
        return 1;
    }
}
