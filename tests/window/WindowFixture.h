#pragma once

#include "platform/ShellMessages.h"
#include "support/FakeBrowser.h"

#include "support/LibraryFixture.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"
#include <functional>

#include <memory>

// An installed program in a sandbox, its shell messages started, and main windows over fake
// page controls made by makeApp().
class WindowTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        install();
        shell = std::make_unique<ShellMessages>(runtimeDir());
        ASSERT_TRUE(shell->start());
    }
    void TearDown() override {
        app.reset();
        shell.reset();
        LibraryTest::TearDown();
    }
    BrowserApp& makeApp(const QString& commandLine = {}) {
        StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
        app = std::make_unique<BrowserApp>(
            *library, messages, *shell,
            [this](QWidget* p) {
                auto* page = new FakeBrowser(p);
                if (madePage) madePage(page);
                return page;
            },
            env);
        app->setCommandLine(commandLine);
        // Bookmark files are saved where a user would choose, without a dialog.
        app->setBookmarksFileChooser(
            [this](const QString&, bool, const QString&) { return root() + "/mine.ndf3"; });
        return *app;
    }
    // Called with each page control makeApp()'s application makes.
    std::function<void(FakeBrowser*)> madePage;
    static FakeBrowser* page(frmBrowser* w) { return static_cast<FakeBrowser*>(w->web1()); }

    std::unique_ptr<ShellMessages> shell;
    std::unique_ptr<BrowserApp> app;
};
