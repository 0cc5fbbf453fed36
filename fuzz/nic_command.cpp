// Internal command addresses ("nic:..."): the parts of the address, the prefix kinds, the
// side panel's status text, and the whole command run on a window stand-in that records what
// it is asked to do (questions are answered Yes, no program is started, nothing is loaded).

#include "FuzzSupport.h"

#include "common/StartupState.h"
#include "navigation/NicCommand.h"
#include "navigation/NicCommands.h"
#include "navigation/NicHost.h"
#include "navigation/UrlUtils.h"
#include "platform/KvError.h"
#include "support/FakeBrowser.h"

#include <QApplication>

namespace {

class Host : public NicHost {
public:
    explicit Host(KVLibrary& library) : m_library(library) {
        m_state.siteMain = QStringLiteral("https://main.example/");
        m_state.siteSearch = QStringLiteral("https://search.example/");
        m_state.versionText = QStringLiteral("3.00.0012");
        m_state.programFolder = Fuzz::Folder();
        m_page.location = QStringLiteral("http://site.example/dir/page.html");
        m_page.file = QStringLiteral("page.html");
    }
    cBrowser& mainPage() override { return m_page; }
    const ProgramContext& program() override { return m_program; }
    void StartBusyDisplay() override {}
    void StopBusyDisplay() override {}
    void setAddressText(const QString&) override {}
    void showInWebInfo(const QString&, const QString&, const QString&, const QString&) override {}
    void hideWebInfo() override {}
    void runMenuCommand(const QString& key) override { FUZZ_CHECK(key.startsWith("08")); }
    bool backButtonEnabled() override { return true; }
    void pressBackButton() override {}
    void repaintMainPage() override {}
    void showIcqForm() override {}
    void addCurrentPageToBookmarks() override {}
    bool startProgram(const QString&, const QStringList&) override { return false; }
    void runSynchronize() override {}
    void showInternetOptions() override {}

    void clear() {
        m_page.navigations.clear();
        m_page.calls.clear();
    }

private:
    KVLibrary& m_library;
    Fuzz::YesMessageBox m_messages;
    StartupState m_state;
    ProgramContext m_program{m_library, m_messages, m_state};
    FakeBrowser m_page;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The page stand-in is a widget: an application without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Fuzz::Folder()));
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fuzz::Library env;
    static Host host(env.library);
    const QString address = Fuzz::Text(data, size);

    int kind = -1;
    const bool nic = IsNicUrl(address, kind);
    FUZZ_CHECK(nic || kind == -1);
    FUZZ_CHECK(kind == -1 || kind == 7 || kind == 8 || kind == 10 || kind == 11);

    const QString whole = ParseNicCommand(address, 0);
    const QString command = ParseNicCommand(address, 1);
    FUZZ_CHECK(whole.startsWith(command));
    try {
        const QString argument = ParseNicCommand(address, 2);
        FUZZ_CHECK(argument.size() < whole.size() || argument.isEmpty());
    } catch (const KvError&) {
        // An argument opened with "(" and never closed.
    }
    GetNicStatusText(address);

    host.clear();
    env.ui.aboutCaptions.clear();
    env.ui.commands.clear();
    ExecuteNicCommand(address, host);
    return 0;
}
