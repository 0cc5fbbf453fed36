#pragma once

#include <QString>
#include <QStringList>

class KVLibrary;

// The windows of the support library: splash, about box and profile manager. The program shows
// real ones (LibraryDialogs); kelvane-tool and tests use quiet stand-ins.
class LibraryUi {
public:
    virtual ~LibraryUi() = default;
    virtual void splashCommand(const QString& word, int argument) = 0;
    virtual void showAbout(const QString& caption, const QString& text) = 0;
    // Lets the user pick, create or delete profiles; 0 means quit, otherwise the chosen profile
    // has been made current.
    virtual int showProfileManager(KVLibrary& library) = 0;
};

// Does nothing visible; the profile manager keeps the current profile.
class QuietLibraryUi : public LibraryUi {
public:
    void splashCommand(const QString& word, int argument) override {
        commands << word + ":" + QString::number(argument);
    }
    void showAbout(const QString& caption, const QString&) override { aboutCaptions << caption; }
    int showProfileManager(KVLibrary&) override { return profileManagerAnswer; }

    QStringList commands;
    QStringList aboutCaptions;
    int profileManagerAnswer = 1;
};
