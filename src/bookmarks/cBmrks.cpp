/*
 * Loads the three bookmark menus from shared services: the program's own bookmarks, the favourites
 * folder and the Netscape file. Before the Netscape file is parsed it passes through
 * ReformatNetscapeFile, which may hand back a CR LF copy. A read failure shows a message and turns
 * Netscape import off in the settings.
 */
#include "bookmarks/cBmrks.h"

#include "bookmarks/BookmarkStore.h"
#include "bookmarks/FavoritesImport.h"
#include "bookmarks/NetscapeImport.h"
#include "common/FileUtils.h"
#include "common/SettingValues.h"
#include "common/StartupState.h"
#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"
#include "platform/SafeSave.h"
#include "platform/SettingsSchema.h"

#include <QDir>
#include <QFile>

std::shared_ptr<const BookmarkMenuModel> cBmrks::kvLoadBookmarks(int mode, const QString& path,
                                                                 int& count) {
    return m_store.kvLoadBookmarks(mode, path, count);
}

// An empty favourites path yields the "(Empty)" menu.
MenuModel cBmrks::ieLoadBookmarks(const std::function<void()>& idle) {
    BookmarkServices& s = m_store.services();
    return Favorites::Load(Favorites::GetFavoritesFolder(s.library, s.state.userKey), s.measure,
                           idle);
}

QString cBmrks::GetNetscapeBookmarkPath() {
    return SettingValues::NetscapeBookmarkPath(m_store.services().library);
}

// Returns the path to read: the original when no change is needed or the copy fails, else the new
// copy.
QString cBmrks::ReformatNetscapeFile(const QString& path) {
    BookmarkServices& s = m_store.services();
    QByteArray bytes;
    if (ReadRegularFile(path, Netscape::MaxFileBytes, bytes)) {
        bool changed = false;
        const QByteArray text = Netscape::WithCrLf(bytes, changed);
        if (!changed) return path;
        // Another copy may take the same free name first: the copy is made only under a new
        // name.
        QString copy;
        // Up to 8 names are tried, and a retry happens only when a name was already taken.
        for (int attempt = 0; attempt < 8 && copy.isEmpty(); ++attempt) {
            const QString name = MakeTempFileName(s.state.programFolder, QStringLiteral("bmk"),
                                                  QStringLiteral("htm"));
            if (name.isEmpty()) break;
            SafeSave out(name, SafeSave::CreateNew);
            if (out.open() && out.write(text) && out.commit()) copy = name;
            if (!out.nameTaken()) break;
        }
        if (!copy.isEmpty()) {
            const auto shown =
                Settings::Stored(s.library, Settings::NetscapeBmkErr, s.state.userKey);
            // The notice is shown until the setting holds 1, so once per user.
            if (!shown || *shown != 1) {
                s.messages.show(
                    QStringLiteral(
                        "In order for this program to be able to read\nyour Netscape bookmarks "
                        "file, a reformatted\ncopy has been saved in the Kelvane folder.\n\nThis "
                        "reformatting will occur every time this\nfile is loaded to ensure you "
                        "are using the \nlatest version of your Netscape Bookmarks.\n\nAs a "
                        "result of this reformatting, your Netscape\nbookmarks may not display "
                        "properly."),
                    MessageBox::Information, kTitleInfo);
                Settings::Write(s.library, Settings::NetscapeBmkErr, s.state.userKey, 1);
            }
            return copy;
        }
    }
    // Reached when the file cannot be read or no copy could be written.
    if (!path.isEmpty())
        s.messages.show(
            QStringLiteral("Your Netscape bookmarks file is not in a format that\nis directly "
                           "readable by this program.\n\nAn error has occurred while attempting "
                           "to convert\nit to a readable format. As a result, your\nNetscape "
                           "bookmarks may not display correctly.\n\nYour original Netscape "
                           "bookmark file was not changed."),
            MessageBox::Information, kTitleError);
    return path;
}

// `count` stays -1 unless a file was read; it is otherwise the number of non-empty lines.
MenuModel cBmrks::nnLoadBookmarks(int& count) {
    BookmarkServices& s = m_store.services();
    count = -1;
    QString path;
    if (s.state.useNetscapeBmks) {
        path = s.state.netscapeBmkPath;
        if (path.isEmpty()) path = GetNetscapeBookmarkPath();
    }
    // No Netscape bookmark file anywhere is nothing to import, and nothing went wrong.
    if (!path.isEmpty()) {
        path = ReformatNetscapeFile(path);
        QByteArray bytes;
        if (ReadRegularFile(path, Netscape::MaxFileBytes, bytes)) {
            int lines = 0;
            MenuModel model = Netscape::Parse(Netscape::DecodeFile(bytes), lines, s.measure);
            count = lines;
            // A file without content or items still shows "(Empty)".
            if (count < 1 || model.size() == 0) model.add(EmptyMenuItem(QString()));
            return model;
        }
        s.messages.show(
            QStringLiteral("An Error occurred while attempting to load the Netscape\nNavigator "
                           "Bookmarks. They will not be loaded.\n\nYou can manually search for "
                           "the Netscape bookmark file\non the Advanced page of the Kelvane "
                           "Options dialog."),
            MessageBox::Information, kTitleError);
        // Both the stored setting and the in-memory state are turned off, so later loads skip the
        // file.
        Settings::Write(s.library, Settings::UseNetscapeBmks, s.state.userKey, 0);
        s.state.useNetscapeBmks = false;
    }
    MenuModel model;
    model.add(EmptyMenuItem(QString()));
    return model;
}

BookmarkMenus LoadBookmarkMenus(BookmarkStore& store, const std::function<void()>& idle) {
    BookmarkMenus menus;
    cBmrks loader(store);
    menus.bookmarks = loader.kvLoadBookmarks(LoadDefault, QString(), menus.count);
    menus.favorites = loader.ieLoadBookmarks(idle);
    menus.netscape = loader.nnLoadBookmarks(menus.netscapeCount);
    return menus;
}
