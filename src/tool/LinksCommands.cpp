/*
 * Runs the links commands (list, save, open) and the toolbar-state check. After the arguments are
 * checked, the settings store is opened. open needs only the support library. list and save build
 * a LinksFiles for the current user with a console message box, a dialog that never picks a file,
 * and an error callback that writes to standard error, and they make the user's default links file
 * the current one before loading.
 */
#include "tool/LinksCommands.h"

#include "commands/ToolbarState.h"
#include "common/SettingValues.h"
#include "common/Startup.h"
#include "links/DefaultLinksFile.h"
#include "links/LinksFileDialog.h"
#include "links/LinksFiles.h"
#include "platform/DataFiles.h"
#include "platform/KVLibrary.h"
#include "platform/LibraryUi.h"
#include "platform/MessageBox.h"
#include "platform/SettingsSchema.h"
#include "platform/SettingsStore.h"
#include "tool/ToolSettings.h"

namespace {
const char* kLinksUsage = "Usage: kelvane-tool links list [FILE]\n"
                          "       kelvane-tool links save IN OUT [--scrambled]\n"
                          "       kelvane-tool links open FILE\n";
const char* kToolbarUsage = "Usage: kelvane-tool toolbar-state check STATE\n";

// The tool never shows a file dialog: a save always names its file.
class NoFileDialog : public LinksFileDialog {
public:
    // The empty path means no file is ever chosen when LinksFiles asks for one.
    QString choose(const Request&) override { return {}; }
};

int openCommand(const QString& file, KVLibrary& library, QTextStream& out, QTextStream& err) {
    QString path = file;
    QString format;
    int kind = 0;
    bool ok = false;
    // OpenDataFile fills format and kind and sets ok. The error message names the argument as
    // given, not path.
    library.OpenDataFile(path, format, kind, ok);
    if (!ok) {
        err << "The file cannot be opened: " << file << "\n";
        return 1;
    }
    // Only the scrambled kind prints "scrambled"; every other kind is reported as plain.
    const bool scrambled = kind == DataFiles::ScrambledKind;
    out << format << "\t" << (scrambled ? "scrambled" : "plain") << "\n";
    return 0;
}

// Loads for list and save; false (with a message) when the file gave nothing usable.
bool load(LinksFiles& files, LinksList& list, const QString& path, QTextStream& err) {
    files.LoadLinks(list, path);
    // Loaded is the only success. Unusable gets its message here, and any other result returns
    // false without a further message.
    switch (files.lastLoadResult()) {
    case LinksFiles::LoadResult::Loaded:
        return true;
    case LinksFiles::LoadResult::Unusable:
        err << "The file cannot be opened: " << path << "\n";
        return false;
    default:
        return false; // already reported
    }
}
} // namespace

int RunLinksCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const QString verb = args.value(0);
    const bool list = verb == "list" && args.size() <= 2;
    const bool save =
        verb == "save" && (args.size() == 3 || (args.size() == 4 && args[3] == "--scrambled"));
    const bool open = verb == "open" && args.size() == 2;
    if (!list && !save && !open) {
        err << kLinksUsage;
        return 2;
    }

    const auto settings = OpenToolSettings(err);
    if (!settings) return 1;
    KVLibrary& library = settings->library;
    // open is handled before LinksFiles is built, so it does not depend on the user key or the
    // default links file.
    if (open) return openCommand(args[1], library, out, err);

    ConsoleMessageBox messages;
    NoFileDialog dialog;
    const QString programFolder = ExecutableFolder();
    const QString userKey = UserKeyFor(Settings::Text(library, Settings::CurrentUser));
    LinksFiles files(library, messages, dialog, programFolder, userKey,
                     [&err](const QString& code, int number, const QString& description) {
                         err << "Error " << code << " (" << number << "): " << description << "\n";
                     });
    // When the user has no links file set, FileOr falls back to the default file name in the
    // program folder.
    files.setDefaultLinksFile(SettingValues::FileOr(library, userKey, Settings::UserLinksFile,
                                                    programFolder + kDefaultLinksFileName));
    files.setCurrentLinksFile(files.defaultLinksFile());

    LinksList links;
    if (list) {
        // With no FILE, the default links file is listed, and entry indexes start at 0.
        if (!load(files, links, args.size() == 2 ? args[1] : files.defaultLinksFile(), err))
            return 1;
        for (qsizetype i = 0; i < links.size(); ++i)
            out << i << "\t" << links[i].name << "\t" << links[i].url << "\t" << links[i].tip
                << "\n";
        return 0;
    }
    // An empty OUT is a usage error with exit 2, caught before IN is loaded.
    if (args[2].isEmpty()) {
        err << kLinksUsage;
        return 2;
    }
    if (!load(files, links, args[1], err)) return 1;
    const bool scrambled = args.size() == 4;
    if (files.SaveLinks(links, args[2], scrambled, false)) return 0;
    // The missing-key message is added only for a scrambled save when no scramble key exists.
    // Other save failures exit 1 with whatever LinksFiles already reported.
    if (scrambled && library.GetScrambleKey().isEmpty())
        err << "No scramble key is available: nothing was written.\n";
    return 1;
}

int RunToolbarStateCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2 || args[0] != "check") {
        err << kToolbarUsage;
        return 2;
    }
    bool replaced = false;
    // Validated prints the state that would be applied, which is the default when the given one is
    // replaced. A replaced state exits 1 with a note, and a valid one exits 0.
    out << ToolbarState::Validated(args[1], &replaced) << "\n";
    if (!replaced) return 0;
    err << "Not a valid toolbar state: the default applies.\n";
    return 1;
}
