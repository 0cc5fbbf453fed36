#pragma once

#include "import/ImportItems.h"

#include <QList>
#include <QString>
#include <QStringList>

// The other browsers whose profiles we read, and where their profiles are.
enum class Browser { Firefox, Chromium, Chrome, Falkon, Qutebrowser };

// "Firefox", "Chromium", "Chrome", "Falkon", "qutebrowser".
QString BrowserName(Browser browser);
// The word of the command line: "firefox", "chromium", "chrome", "falkon", "qutebrowser".
QString BrowserWord(Browser browser);
bool BrowserFromWord(const QString& word, Browser& browser);
QList<Browser> AllBrowsers();

// One profile of a browser and the files of it that we read (a file may be missing).
struct BrowserProfile {
    Browser browser = Browser::Firefox;
    QString name;   // as the browser names it ("default-esr", "Person 1", "default")
    QString folder; // the profile folder
    bool isDefault = false;
    QStringList bookmarkFiles; // qutebrowser: bookmarks/urls and quickmarks
    QString historyFile;

    // "From Firefox (default-esr)": the folder the bookmarks are put in.
    QString importFolderTitle() const;
};

// Where the profiles are looked for: the home folder and the XDG folders.
struct ProfileHome {
    QString home;
    QString configHome; // $XDG_CONFIG_HOME, else home/.config
    QString dataHome;   // $XDG_DATA_HOME, else home/.local/share

    static ProfileHome FromEnvironment();
};

// Every profile found, browser by browser, the default one of each first. Only reads.
QList<BrowserProfile> FindProfiles(const ProfileHome& where);
// The default profile of the browser; false when it has none.
bool DefaultProfile(Browser browser, const ProfileHome& where, BrowserProfile& profile);
// The profile in a folder the user names (for qutebrowser a base folder holding config/ and
// data/, or the folder of its files).
BrowserProfile ProfileAt(Browser browser, const QString& folder);

// The profile's bookmarks and history; false with `error` naming the file.
bool ReadProfileBookmarks(const BrowserProfile& profile, ImportedBookmarks& out, QString& error);
bool ReadProfileHistory(const BrowserProfile& profile, QList<ImportedVisit>& out, QString& error);
