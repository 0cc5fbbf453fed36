#pragma once

#include <QString>

class QWebEngineProfile;

// The one engine profile of the program: persistent cookies, cache and storage under the
// folder of the settings store, the "res" pages and the command schemes installed on it.
// Every WebBrowser uses it unless it is given another profile.
class WebProfile {
public:
    // Created at the first call (parented to the application object). `storagePath` chooses
    // the folder for the engine's files at that first call; empty means defaultStoragePath().
    static QWebEngineProfile* instance(const QString& storagePath = {});
    // "<folder of the settings store>/engine": $KELVANE_CONFIG's folder, else
    // $XDG_CONFIG_HOME/kelvane (~/.config/kelvane when XDG_CONFIG_HOME is unset).
    static QString defaultStoragePath();
    // Installs the "res" handler and a handler for every command scheme on `profile`, and
    // takes the profile's downloads (Downloads). instance() does this for its own profile.
    static void install(QWebEngineProfile* profile);
};
