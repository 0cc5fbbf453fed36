// frmBrowser: the options dialog, the programs started with the browser and AutoUpdate.
#include "window/frmBrowser.h"

#include "options/AutoUpdate.h"
#include "options/OptionsLogic.h"
#include "options/StartupPrograms.h"
#include "options/frmAutoUpdate.h"
#include "options/frmOptions.h"
#include "pagecontrol/cBrowser.h"
#include "platform/KVLibrary.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProgramLog.h"
#include "window/BrowserApp.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

// Startup programs run only when no other copy is running, so a second copy does not start them
// again. The update check then runs as a start-up check, not a requested one.
void frmBrowser::startupTasks() {
    StartupState& state = m_app.state();
    if (!m_app.shellMessages().anotherCopyRunning()) {
        StartupPrograms::List list;
        m_app.startupPrograms().RunApps(m_app.library(), state.userKey, true, list,
                                        StartupPrograms::ModeList);
    }
    if (state.useAutoUpdate) checkAutoUpdate(false);
}

// Goes over the same list as startupTasks, in close mode.
void frmBrowser::closeStartupPrograms() {
    StartupPrograms::List list;
    m_app.startupPrograms().RunApps(m_app.library(), m_app.state().userKey, true, list,
                                    StartupPrograms::ModeClose);
}

// Returns false and shows nothing when CheckAutoUpdate declines. The log folder is created before
// the check so the update program can write its report there. On success, the window takes the
// process handle and both file paths.
bool frmBrowser::checkAutoUpdate(bool onRequest) {
    const StartupState& state = m_app.state();
    const AutoUpdate::Context context{
        m_app.library(),     state.userKey,
        state.programFolder, m_app.library().GetSiteAddress(QStringLiteral("main")),
        state.lineBreak,     m_app.messages(),
        m_app.launcher(),    QDateTime::currentDateTime()};
    // The update program reports to a file of ours; a small window shows it at work and then
    // how it ended.
    const QString logFolder = QFileInfo(ProgramLog::DefaultPath()).path();
    const QString report = logFolder + QStringLiteral("/kvupdate.report");
    std::unique_ptr<ProcessHandle> run;
    QDir().mkpath(logFolder);
    if (!AutoUpdate::CheckAutoUpdate(onRequest, context, report, &run)) return false;
    auto* window = new frmAutoUpdate(std::move(run), report,
                                     logFolder + QStringLiteral("/kvupdate.log"), this);
    window->show();
    return true;
}

void frmBrowser::runAutoUpdate() {
    checkAutoUpdate(true);
}

void frmBrowser::showOptions() {
    OptionsContext context{m_app.library(),
                           m_app.state(),
                           m_app.messages(),
                           m_app.shellMessages(),
                           m_app.desktop(),
                           m_app.startupPrograms(),
                           [this] { return m_web1->LocationURL(); }};
    // The dialog is modal. The context's lambda reads the main page's address at the moment the
    // dialog asks, not when it opens.
    frmOptions dialog(context, this);
    dialog.exec();
}

void frmBrowser::runSynchronize() {
    RunSynchronize(m_app.library(), m_app.messages(), m_app.desktop(), m_app.state().lineBreak);
}

void frmBrowser::showInternetOptions() {
    ShowInternetOptions(m_app.library(), m_app.messages(), m_app.desktop(),
                        m_app.state().lineBreak);
}
