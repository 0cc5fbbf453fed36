/*
 * Fixture for the menu tests. It provides a page fake that can refuse document commands and find,
 * and a window fake that writes each MenuHost call as one text line. MenusTest wires them to the
 * library and builds MainMenus on first use. Tests assert on the recorded lines, so the formats
 * written here, such as "bar:Name:1", are what the expected lists must match exactly. Both fakes
 * only append.
 */
#pragma once

#include "commands/MainMenus.h"
#include "commands/MenuHost.h"
#include "common/StartupState.h"
#include "support/FakeBrowser.h"
#include "support/LibraryFixture.h"

#include <QHash>
#include <QLineEdit>
#include <QSet>
#include <memory>

// A page control whose document commands and find can be switched off.
class MenuPage : public FakeBrowser {
public:
    // Answered by CanFind; tests set it to false to make the find commands do nothing.
    bool canFind = true;
    // Commands listed here answer empty CommandStates from QueryCommand, which the menus treat as
    // unavailable. Every other command gets the base fake's answer.
    QList<DocumentCommand> unavailable;
    // The base fake records the navigation first. Targets other than this window additionally
    // record their enum value, for example "NavigateFlags:1" for a new window.
    void Navigate(const QString& url, NavigateTarget target) override {
        FakeBrowser::Navigate(url, target);
        if (target != NavigateTarget::ThisWindow)
            calls << QString("NavigateFlags:%1").arg(static_cast<int>(target));
    }
    CommandStates QueryCommand(DocumentCommand command) override {
        return unavailable.contains(command) ? CommandStates() : FakeBrowser::QueryCommand(command);
    }
    bool CanFind() const override { return canFind; }
};

// The window side of the menus: records every call as one line of text.
class FakeMenuHost : public MenuHost {
public:
    // Only references are kept, so the page, library, message box and state must outlive the host.
    // MenusTest declares them before host for that reason.
    FakeMenuHost(MenuPage& page, KVLibrary& library, MessageBox& messages, StartupState& state)
        : m_page(page), m_library(library), m_messages(messages), m_state(state) {}

    QStringList calls;
    // A real line edit stands in for the address bar. addressText and addressEdit both use it, so
    // tests drive the bar through setText and setSelection.
    QLineEdit edit;
    bool editFocused = false;
    QString status;
    QString last; // the address last navigated to from the address bar
    // Keys missing from this table read as disabled, because QHash::value returns false for them.
    QHash<QString, bool> buttons{{"Back", true}, {"Forward", true}, {"Stop", true}};
    // Starts empty, so every bar reads as hidden until a test sets it.
    QHash<QString, bool> bars;
    bool webInfo = false;
    bool bookmarks = true;
    bool bookmarkAdded = true; // what addBookmark answers
    // The latest enabled flag and tool tip the trail gave each button, by button key.
    QHash<QString, QPair<bool, QString>> trailButtons;

    cBrowser& mainPage() override { return m_page; }
    const ProgramContext& program() override { return m_program; }
    void showInWebInfo(const QString& caption, const QString& subtitle, const QString& address,
                       const QString& size) override {
        calls << "webinfo:" + caption + "|" + subtitle + "|" + address + "|" + size;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override {
        calls << "start:" + program + "|" + arguments.join("|");
        return true;
    }
    QWidget* dialogOwner() override { return nullptr; }
    QLineEdit* addressEdit() override { return &edit; }
    bool addressHasFocus() override { return editFocused; }
    void setStatusText(const QString& text) override { status = text; }
    // The flag is written as 1 or 0, as the expected "asked:1" line shows.
    void setUserAskedForNewWindow(bool on) override { calls << QString("asked:%1").arg(on); }
    void closeWindow() override { calls << "close"; }
    void closeOtherWindows() override { calls << "closeOthers"; }
    void broadcastGeneral(int notice) override { calls << QString("general:%1").arg(notice); }
    QString addressText() override { return edit.text(); }
    QString lastAddress() override { return last; }
    void setLastAddress(const QString& address) override { last = address; }
    bool toolbarButtonEnabled(const QString& key) override { return buttons.value(key); }
    void pressToolbarButton(const QString& key) override { calls << "press:" + key; }
    void setTrailButton(const QString& key, bool enabled, const QString& tip) override {
        trailButtons[key] = {enabled, tip};
    }
    bool barVisible(const QString& name) override { return bars.value(name); }
    // Records the call and also updates bars, so a later barVisible sees the change. The logo test
    // relies on this.
    void setBarVisible(const QString& name, bool visible) override {
        calls << QString("bar:%1:%2").arg(name).arg(visible);
        bars[name] = visible;
    }
    void customizeToolbar() override { calls << "customizeToolbar"; }
    void customizeLinks() override { calls << "customizeLinks"; }
    bool webInfoVisible() override { return webInfo; }
    // Only records the call; webInfoVisible keeps answering the webInfo field that tests set.
    void setWebInfoVisible(bool visible) override {
        calls << QString("webinfoVisible:%1").arg(visible);
    }
    void showWebInfoView(int index) override { calls << QString("view:%1").arg(index); }
    void showHistory() override { calls << "history"; }
    bool addBookmark(const QString& address, const QString& title) override {
        calls << "bookmark:" + address + "|" + title;
        return bookmarkAdded;
    }
    bool bookmarksHaveEntries() override { return bookmarks; }
    void editBookmarks() override { calls << "editBookmarks"; }
    void addToLinks() override { calls << "addToLinks"; }
    void openFavorite(const QString& path) override { calls << "favorite:" + path; }
    void showOptions() override { calls << "options"; }
    void openLocation() override { calls << "openLocation"; }
    void enterFullScreen() override { calls << "fullScreen"; }
    void enterTheaterMode() override { calls << "theaterMode"; }
    void runAutoUpdate() override { calls << "autoUpdate"; }
    bool openWithShell(const QString& path) override {
        calls << "open:" + path;
        return true;
    }

private:
    MenuPage& m_page;
    KVLibrary& m_library;
    MessageBox& m_messages;
    StartupState& m_state;
    // Declared after the three references it is built from, so they are already bound when member
    // initialization reaches it.
    ProgramContext m_program{m_library, m_messages, m_state};
};

// Menus built over a fake page and a fake window; text widths are 100 twips per character.
class MenusTest : public LibraryTest {
protected:
    // Fills the startup state and the page before the host is created. Menus are not built here,
    // so a test can still write settings first.
    void SetUp() override {
        LibraryTest::SetUp();
        state.programFolder = programDir();
        state.userKey = "\\KelvaneBrowser\\Users\\Default";
        state.blankPage = "res://kv30plus.dll/blank.htm";
        state.siteMain = "https://main.example/";
        state.versionText = "3.00.0012";
        state.helpAddress = programDir() + "help/index.html";
        page.location = "https://www.example.org/page.html";
        page.title = "Example Page";
        host = std::make_unique<FakeMenuHost>(page, *library, messages, state);
    }
    // Builds the menus (after the test has written the settings it needs).
    MainMenus& menus() {
        // Made once and then reused, so settings written after the first call are not seen when
        // the menus are built.
        if (!m_menus) m_menus = std::make_unique<MainMenus>(*host, nullptr, Width);
        return *m_menus;
    }
    cMenu& qvx() { return menus().qvx(); }
    int item(const QString& key) { return qvx().findItem(key); }
    // Runs a command by key through runMenuCommand, without needing a built item.
    bool click(const QString& key) { return menus().runMenuCommand(key); }
    // Runs the popup-open handler for one popup, which is when its items' states are set.
    void openPopup(const QString& key) { menus().commands().InitPopupMenu(menus().popupId(key)); }

    // Every character is 100 twips wide, so "Page 1" measures 600.
    static int Width(const QString& text) { return int(text.size()) * 100; }

    StartupState state;
    MenuPage page;
    std::unique_ptr<FakeMenuHost> host;

private:
    std::unique_ptr<MainMenus> m_menus;
};
