#pragma once

#include "platform/LibraryUi.h"

#include <memory>

class QSplashScreen;

// The support library's real windows: the splash, the about box and the profile manager.
class LibraryDialogs : public LibraryUi {
public:
    LibraryDialogs();
    ~LibraryDialogs() override;
    void splashCommand(const QString& word, int argument) override;
    void showAbout(const QString& caption, const QString& text) override;
    int showProfileManager(KVLibrary& library) override;

private:
    std::unique_ptr<QSplashScreen> m_splash;
};
