/*
 * Runs Add to Links against a real page loaded in the engine fixture instead of a fake host. A
 * settings store, library, scripted message box and a dialog that never picks a file feed a
 * LinksFiles, which a LinksBarController joins with a bar, an empty list and PageHost. PageHost
 * reads the address and name from the fixture's browser and passes each broadcast straight back to
 * the controller's LinksChanged, so the whole add path runs within one call.
 */
#include "engine/EngineFixture.h"

#include "links/DefaultLinksFile.h"
#include "links/LinksBar.h"
#include "links/LinksBarController.h"
#include "links/LinksBarHost.h"
#include "links/LinksFileDialog.h"
#include "links/LinksFiles.h"
#include "platform/KVLibrary.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedMessageBox.h"

namespace {

// The main window's part: the page is the engine's, "links changed" comes straight back.
class PageHost : public LinksBarHost {
public:
    explicit PageHost(WebBrowser& web) : m_web(web) {}
    void navigateTo(const QString&) override {}
    void setLinkStatusText(const QString&) override {}
    bool isAddToLinksEnabled() override { return true; }
    QString locationUrl() override { return m_web.LocationURL(); }
    QString locationName() override { return m_web.LocationName(); }
    bool broadcastLinksChanged() override {
        if (onBroadcast) onBroadcast();
        return true;
    }
    std::function<void()> onBroadcast;

private:
    WebBrowser& m_web;
};

// Returns an empty path for every request, so no step waits on a real file chooser.
class NoDialog : public LinksFileDialog {
public:
    QString choose(const Request&) override { return {}; }
};

} // namespace

TEST_F(EngineTest, AddToLinksGivesAPageWithoutTitleAVisibleButton) {
    SettingsStore settings(settingsPath());
    ASSERT_TRUE(settings.open());
    QuietLibraryUi ui;
    KVLibrary library(settings, ui);
    ScriptedMessageBox messages;
    NoDialog dialog;
    LinksFiles files(library, messages, dialog, programDir(), "\\KelvaneBrowser\\Users\\Default",
                     {});
    files.setDefaultLinksFile(programDir() + kDefaultLinksFileName);
    LinksBar bar;
    LinksList links;
    PageHost host(*web);
    LinksBarController controller(bar, links, files, messages, host);
    // Set only after the controller exists, because the lambda calls into it; this is the one
    // route by which the broadcast comes back to the controller.
    host.onBroadcast = [&] { controller.LinksChanged(); };
    controller.RebuildLinksBar(false);
    // The three buttons come from the built-in default file, and the untitled page becomes button
    // 4, with buttons counted from 1.
    ASSERT_EQ(bar.ButtonCount(), 3);

    writeFile("untitled.html", "<html><body><p>A page without a title</p></body></html>");
    ASSERT_TRUE(load(fileUrl("untitled.html")));
    controller.AddToLinks();
    ASSERT_EQ(bar.ButtonCount(), 4);
    EXPECT_EQ(bar.ButtonKey(4), fileUrl("untitled.html"));
    // The engine names such a page itself (by its file name here); the link has a caption.
    EXPECT_FALSE(bar.ButtonCaption(4).trimmed().isEmpty());
}
