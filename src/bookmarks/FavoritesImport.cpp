/*
 * Builds the favourites submenu from a folder on disk. The folder is taken from a stored setting,
 * else from fallback locations. Load walks the sub-folders breadth first, skipping any folder
 * already reached through a link, and sorts them. It adds each folder as a submenu under the
 * folder whose path comes before its last "/". Then it adds the ".url" files of the root and of
 * each folder as items. Because every folder is added before any shortcut, a submenu lists its
 * sub-folders ahead of its shortcuts.
 */
#include "bookmarks/FavoritesImport.h"

#include "common/FileUtils.h"
#include "platform/KVLibrary.h"
#include "platform/SettingsSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace Favorites {

namespace {

// An empty path is rejected before any file lookup is made.
bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The sub-folders of `path`, hidden ones included.
QStringList subfolders(const QString& path) {
    // Hidden and system folders count; "." and ".." are left out, and no order is kept because
    // Load sorts the whole list.
    QStringList out;
    const QString base = AddBackslash(path);
    for (const QString& name : QDir(path).entryList(
             QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted))
        out.append(base + name);
    return out;
}

// The shortcut files of one folder, sorted by name without case.
QStringList shortcuts(const QString& path) {
    QStringList names;
    // Only the extension is checked, without case, so "A.URL" is taken too; hidden files are
    // included.
    for (const QString& name : QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted))
        if (name.endsWith(QLatin1String(".url"), Qt::CaseInsensitive)) names.append(name);
    // Ties of the case-free compare are broken by the exact compare so the order is fixed: "A.url"
    // comes before "a.url".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// Returns how many items `parent` holds after the shortcuts are added, sub-folders included. A
// zero result means the submenu would show nothing, and the caller then adds "(Empty)".
int addShortcuts(MenuModel& model, const QString& folder, int parent, const TextMeasure& measure) {
    const int existing = model.subItemCount(parent);
    const QString base = AddBackslash(folder);
    int added = 0;
    for (const QString& name : shortcuts(folder)) {
        MenuItemSpec item;
        item.parent = parent;
        // The caption drops the ".url" part and is shortened in the middle to the caption width.
        item.caption = ShortCaption(StripUrlExtension(name), measure, true);
        item.description = base + name;
        item.image = ShortcutImage;
        item.key = Key;
        model.add(item);
        ++added;
    }
    return existing + added;
}

} // namespace

// Example: "a/b/c" gives "c" with wantName and "a/b" without it; "abc" gives "" either way.
QString SplitPath(const QString& path, bool wantName) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    return wantName ? path.mid(slash + 1) : path.left(slash);
}

// Only the first exact-case ".url" counts: "x.url.url" gives "x", while "X.URL" stays whole.
QString StripUrlExtension(const QString& name) {
    const qsizetype at = name.indexOf(QLatin1String(".url"));
    return at < 0 ? name : name.left(at);
}

// The stored path is used only when it names an existing folder. Otherwise ~/Favorites is tried,
// then the Wine prefix (WINEPREFIX, else ~/.wine) under drive_c/users/$USER.
QString GetFavoritesFolder(KVLibrary& library, const QString& userKey) {
    const QVariant stored = Settings::Read(library, Settings::FavoritesPath, userKey);
    if (stored.typeId() == QMetaType::QString) {
        QString path = stored.toString();
        // Anything from a NUL onward is dropped before trimming.
        const qsizetype nul = path.indexOf(QChar(0));
        if (nul >= 0) path.truncate(nul);
        path = path.trimmed();
        // Trailing slashes go, but a lone "/" is kept.
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        if (isFolder(path)) return path;
    }
    const QString home = QDir::homePath();
    const QString own = home + QStringLiteral("/Favorites");
    if (isFolder(own)) return own;
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty()) prefix = home + QStringLiteral("/.wine");
    const QString user = qEnvironmentVariable("USER");
    // A USER value holding "/" is not used, so it cannot reach outside drive_c/users.
    if (!user.isEmpty() && !user.contains(QLatin1Char('/'))) {
        const QString wine = prefix + QStringLiteral("/drive_c/users/") + user + "/Favorites";
        if (isFolder(wine)) return wine;
    }
    return {};
}

// With no usable root the model holds only a disabled "(Empty)". `idle` is called once per folder
// scanned.
MenuModel Load(const QString& root, const TextMeasure& measure, const std::function<void()>& idle) {
    MenuModel model;
    // Every path below this point names an existing folder.
    if (root.isEmpty() || !isFolder(root)) {
        model.add(EmptyMenuItem(QString()));
        return model;
    }

    // The folders below the root, breadth first; a folder reached twice through a link is
    // taken once, so a link to an ancestor cannot make the walk endless.
    QStringList folders;
    // The root is seeded into `seen` so that a link back to it is skipped.
    QSet<QString> seen{QFileInfo(root).canonicalFilePath()};
    auto collect = [&](const QString& path) {
        for (const QString& sub : subfolders(path)) {
            const QString canonical = QFileInfo(sub).canonicalFilePath();
            // An empty canonical path means the entry could not be resolved, as with a link to
            // nothing; such entries are skipped.
            if (canonical.isEmpty() || seen.contains(canonical)) continue;
            seen.insert(canonical);
            folders.append(sub);
        }
    };
    collect(root);
    // `folders` grows while it is walked, so it serves as the breadth-first queue.
    for (qsizetype i = 0; i < folders.size(); ++i) {
        collect(folders.at(i));
        if (idle) idle();
    }
    // A parent's path is a prefix of its child's, so after sorting every parent comes before its
    // children and already has an id.
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });

    struct FolderItem {
        int id;
        QString path;
    };
    QList<FolderItem> items;
    QHash<QString, int> idOfPath;
    for (const QString& path : std::as_const(folders)) {
        // When no parent id is found, the folder goes directly under the root submenu (-1).
        const int parent = idOfPath.value(SplitPath(path, false), -1);
        MenuItemSpec item;
        item.parent = parent;
        item.caption = SplitPath(path, true);
        item.image = FolderImage;
        const int id = model.add(item);
        items.append({id, path});
        idOfPath.insert(path, id);
    }

    // Top-level shortcuts are counted together with the top-level folders; only when both are
    // absent is "(Empty)" added.
    if (addShortcuts(model, root, -1, measure) == 0) model.add(EmptyMenuItem(QString()));
    for (const FolderItem& f : std::as_const(items))
        if (addShortcuts(model, f.path, f.id, measure) == 0)
            model.add(EmptyMenuItem(QString(), f.id));
    return model;
}

} // namespace Favorites
