#pragma once

#include "options/StartupPrograms.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Desktop;
class KVLibrary;
class MessageBox;
class ShellMessages;
struct StartupState;

// What the options dialog shows and stores, read from the settings when it opens and written
// by ApplyOptions.
struct OptionsValues {
    int startPageType = 0; // "User StartPage Type": 0 home page, 1 last page, 2 blank page
    QString homePage;      // "User HomePage"
    bool keepHistory = true;
    QString historyDays; // as typed; digits only
    bool useNetscapeBmks = false;
    QString netscapeBmkPath;
    bool runAppUse = true;
    bool runAppClose = false;
    QStringList programs;  // up to three paths
    int downloadCtrl = -1; // explicit bits (a stored -1 is read as the engine's defaults)
    int hostInfo = 128;
    bool useAutoUpdate = true;
    bool useHeadlines = true;
    bool allowPopups = true;
};

// The dialog's pages, in tab order.
// The dialog's pages, in the order of its tabs.
enum class OptionsPage { General, Appearance, Settings, Advanced };

// One line of the Settings list.
struct SecurityItem {
    enum Kind { Heading, AutoUpdate, AutoSelect, Headlines, Popups, DownloadCtrl, HostInfo };
    const char* caption;
    Kind kind;
    int bit = 0;
};
const QList<SecurityItem>& SecurityItems();
// Whether the item's box is ticked for these values (headings and AutoSelect: false).
bool SecurityItemChecked(const SecurityItem& item, const OptionsValues& values);
// Ticks or clears the item's bit or switch in `values`.
void SetSecurityItem(const SecurityItem& item, bool checked, OptionsValues& values);

// Everything the options need from the program.
struct OptionsContext {
    KVLibrary& library;
    StartupState& state;
    MessageBox& messages;
    ShellMessages& shell;
    Desktop& desktop;
    StartupPrograms& programs;
    std::function<QString()> currentPage; // the main pane's address
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// The dialog's title: "Kelvane III Options for " + the user name.
QString OptionsCaption(KVLibrary& library);
// The text shown for a page.
QString OptionsPageText(OptionsPage page);

OptionsValues LoadOptions(OptionsContext& context);
// Checks the page's values; shows the reason and returns false when they cannot be stored.
bool ValidateOptionsPage(OptionsContext& context, OptionsPage page, const OptionsValues& values);
// Stores every value of the dialog and tells every window. False when the values could not be
// stored (the store is unavailable, locked or full): nothing of them is then stored.
bool ApplyOptions(OptionsContext& context, const OptionsValues& values);
// Stores the flags and switches of the Settings list; every main window of every copy then
// applies the flags to its page controls. False when they could not be stored.
bool ApplySecurityOptions(OptionsContext& context, const OptionsValues& values);

// The buttons that act at once. Each returns what the dialog shows afterwards.
// "Current": the main pane's address as home page, or "" (after a message) when it is none.
QString CurrentPageAsHome(OptionsContext& context);
QString OnlineHomePage(OptionsContext& context);
QString OfflineHomePage(OptionsContext& context);
// "Clear History Now" (after asking); every window showing the history rebuilds it. False
// (after a message) when the history file could not be cleared.
bool ClearHistoryNow(OptionsContext& context);
// "Reset all User prompts" (after asking).
void ResetUserPrompts(OptionsContext& context);
// The default-browser button (after asking). True when the browser is now the default.
bool MakeDefaultBrowserNow(OptionsContext& context);
// "Add...": false (after a message) when the list is full.
bool CanAddProgram(OptionsContext& context, int listed);

// The desktop's network (proxy) settings program, and the synchronisation program; each
// shows "This file was not found:" with what was looked for when none is installed.
void ShowInternetOptions(KVLibrary& library, MessageBox& messages, Desktop& desktop,
                         const QString& lineBreak);
void RunSynchronize(KVLibrary& library, MessageBox& messages, Desktop& desktop,
                    const QString& lineBreak);
