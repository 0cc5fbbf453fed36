#pragma once

#include "platform/DataFiles.h"
#include "platform/LibraryUi.h"
#include "platform/SettingsSchema.h"
#include "platform/SettingsStore.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The support library: settings, profiles, splash, about box, site addresses, offline and
// connection state. One object per process, handed to whoever needs it.
class KVLibrary {
public:
    static inline const QString MainKey = QString::fromLatin1(Settings::MainKeyPath);
    static inline const QString UsersKey = QString::fromLatin1(Settings::UsersKeyPath);
    static inline const QString SitesKey = QString::fromLatin1(Settings::SitesKeyPath);
    static inline const QString ComponentsKey = QString::fromLatin1(Settings::ComponentsKeyPath);

    KVLibrary(SettingsStore& store, LibraryUi& ui);

    SettingsStore& store() { return m_store; }

    QVariant ReadSetting(const QString& keyPath, const QString& name);
    // False when the value was not stored (the store is unavailable, locked or full); the
    // reason is then in the program's log and in store().lastError().
    bool WriteSetting(const QString& keyPath, const QString& name, const QVariant& value,
                      SettingsStore::Kind kind);

    // False when the settings store could not be opened (see SettingsStore::open): every
    // value then reads as missing and writes are dropped, so the program runs on defaults.
    bool SettingsAvailable();

    // Throws KvError when the library cannot be used. A settings store that does not open
    // does not make it unusable: the program runs on defaults (SettingsAvailable).
    void InitLibrary(const QString& title, const QString& exeName, const QString& folder,
                     const QString& version);
    bool initialised() const { return m_initialised; }
    // The one start-up call of the first window.
    void StartupNotice();

    int ShowProfileManager();
    bool ProfileExists(const QString& name);
    QStringList Profiles();
    bool CreateProfile(const QString& name);
    bool DeleteProfile(const QString& name);
    QString GetProfileUserName();

    // The address of a site word: the text stored under SitesKey with that name (an empty text:
    // no address), else the word's default.
    QString GetSiteAddress(const QString& word);
    static QString DefaultSiteAddress(const QString& word);
    // Every word with a default address, and that address.
    static const QList<std::pair<QString, QString>>& DefaultSiteAddresses();

    void SplashCommand(const QString& word, int argument);
    void ShowAbout(const QString& caption, const QString& text = {});
    QString GetLibraryVersion() const;
    // Tells the user where problems are reported.
    void ReportBug();

    // The user's "work offline" switch (value "Global Offline" of the main key).
    bool IsGlobalOffline();
    // Whether the machine has a network connection (assumed when the system cannot tell).
    bool IsConnected();
    // The current headline for the status bar (value "Headline" of the main key, or ours).
    QString GetHeadline();

    // Data files, plain or scrambled (see DataFiles).
    DataFiles& dataFiles() { return m_dataFiles; }
    void OpenDataFile(QString& path, QString& format, int& kind, bool& ok) {
        m_dataFiles.OpenDataFile(path, format, kind, ok);
    }
    void CloseDataFile(const QString& path, bool& ok) { m_dataFiles.CloseDataFile(path, ok); }
    QString GetScrambleKey() { return m_dataFiles.GetScrambleKey(); }
    void ScrambleDataFile(const QString& key, QString& path, bool& ok) {
        m_dataFiles.ScrambleDataFile(key, path, ok);
    }
    bool SaveScrambledDataFile(const QString& key, const QString& target, const QByteArray& plain,
                               QString& error) {
        return m_dataFiles.SaveScrambled(key, target, plain, error);
    }
    static QString SplitFileExtension(const QString& path, bool wantPathWithoutExtension) {
        return DataFiles::SplitFileExtension(path, wantPathWithoutExtension);
    }

private:
    SettingsStore& m_store;
    LibraryUi& m_ui;
    DataFiles m_dataFiles;
    bool m_initialised = false;
};

// A profile name the store can keep as one key: not blank, no "\" and no control characters.
bool IsValidProfileName(const QString& name);
