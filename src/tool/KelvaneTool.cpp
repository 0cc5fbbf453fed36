/*
 * Dispatches the kelvane-tool command line. The first word picks a command, and the remaining
 * words go to its handler, either in this file (settings, url) or in the links, permissions,
 * bookmarks, toolbar-state, history and import handlers. The settings commands open the store
 * through OpenToolSettings, except "schema", which needs no store. Handlers return the exit status
 * described at the end of the usage text, while help and version print to standard output and exit
 * 0.
 */
#include "tool/KelvaneTool.h"
#include "tool/BookmarkCommands.h"
#include "tool/HistoryCommands.h"
#include "tool/ImportCommands.h"
#include "tool/LinksCommands.h"
#include "tool/PermissionCommands.h"

#include "common/StartupState.h"
#include "navigation/NicCommand.h"
#include "navigation/UrlUtils.h"
#include "platform/KvError.h"
#include "platform/SettingsSchema.h"
#include "platform/SettingsStore.h"
#include "tool/ToolSettings.h"

namespace {
// The full help text. --help prints it to standard output with exit 0, and any unrecognised
// command prints it to standard error with exit 2.
const char* kUsage =
    "Usage: kelvane-tool COMMAND ...\n"
    "\n"
    "  --version                              print the program's version text\n"
    "  settings get KEYPATH NAME              print a stored value (exit 1 when missing)\n"
    "  settings set KEYPATH NAME VALUE [--number]\n"
    "                                         store a string, or a 32-bit number\n"
    "  settings list [KEYPATH]                list the values at and below a key\n"
    "  settings schema                        every setting the browser uses (a Markdown table)\n"
    "  url clean [--mode 0|1|2] ADDRESS       True/False, a tab, the cleaned address\n"
    "  url canonical ADDRESS                  the canonical form of an address\n"
    "  url nic ADDRESS                        True/False, kind, command and argument\n"
    "  links list [FILE]                      index, name, address, tip of each entry (tabs)\n"
    "  links save IN OUT [--scrambled]        load IN, save it as OUT (scrambled: name ends in s)\n"
    "  links open FILE                        the file's format and whether it is scrambled\n"
    "  toolbar-state check STATE              the toolbar state that would be applied\n"
    "  history record|list|expire [--days N]|clear|page   the current user's history\n"
    "  bookmarks list [FILE]                  level, title, address, comment of each entry (tabs)\n"
    "  bookmarks save IN OUT                  load IN, save it as OUT (an alternate file)\n"
    "  bookmarks page [FILE] OUT              write the HTML bookmark page\n"
    "  bookmarks netscape FILE                the Netscape bookmarks menu (caption, tab, address)\n"
    "  bookmarks favorites DIR                the favourites menu of a folder (caption, tab, "
    "address)\n"
    "  bookmarks export-html IN OUT           write IN as a Netscape-style bookmark page\n"
    "  bookmarks backups [FILE]               the daily backups: date, entries, size (tabs)\n"
    "  bookmarks restore DATE [FILE]          put a backup back (the file becomes a backup)\n"
    "  import list                            other browsers' profiles: browser, name, default,\n"
    "                                         bookmarks, history addresses, folder (tabs)\n"
    "  import bookmarks|history SOURCE [PROFILE-FOLDER]\n"
    "                                         take in a profile's bookmarks (a new folder of\n"
    "                                         your bookmarks) or history; SOURCE: firefox,\n"
    "                                         chromium, chrome, falkon, qutebrowser\n"
    "  permissions list                       remembered answers: site, feature, allow/block\n"
    "  permissions remove SITE [FEATURE]      forget the answers for a site (or one feature)\n"
    "\n"
    "Key paths look like \\KelvaneBrowser\\Main. The settings file is $KELVANE_CONFIG, else\n"
    "$XDG_CONFIG_HOME/kelvane/registry.db.\n"
    "\n"
    "Exit status: 0 done, 1 the operation failed (the reason on standard error), 2 the command\n"
    "line was not understood (the usage on standard error).\n";

// These capitalised words make up the first column that the url commands print.
QString boolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

int usage(QTextStream& err) {
    err << kUsage;
    return 2;
}

// schema is answered before the store is opened, so it works even when the settings file cannot be
// opened.
int settingsCommand(QStringList args, QTextStream& out, QTextStream& err) {
    if (args.size() == 1 && args[0] == "schema") {
        out << Settings::MarkdownTable();
        return 0;
    }
    const auto settings = OpenToolSettings(err);
    if (!settings) return 1;
    SettingsStore& store = settings->store;
    const QString verb = args.value(0);
    if (verb == "get" && args.size() == 3) {
        const QVariant v = store.read(args[1], args[2]);
        // A missing value exits 1 with no message, as the usage text says.
        if (!v.isValid()) return 1;
        out << v.toString() << "\n";
        return 0;
    }
    if (verb == "set" && (args.size() == 4 || (args.size() == 5 && args[4] == "--number"))) {
        bool stored = false;
        if (args.size() == 5) {
            bool ok = false;
            // With --number, VALUE must parse as a 32-bit integer after trimming: " 42 " is stored
            // as 42, while "4.2" or "99999999999" is refused with exit 1.
            const qint32 n = args[3].trimmed().toInt(&ok);
            if (!ok) {
                err << "Not a 32-bit number: " << args[3] << "\n";
                return 1;
            }
            stored = store.write(args[1], args[2], n, SettingsStore::Number);
        } else {
            stored = store.write(args[1], args[2], args[3], SettingsStore::String);
        }
        if (stored) return 0;
        err << "The value could not be stored: " << store.lastError() << "\n";
        return 1;
    }
    // With no KEYPATH, args.value(1) is empty and the listing starts from the whole store. Each
    // line holds key path, name, type and value, and any value not held as an int is shown as a
    // string.
    if (verb == "list" && args.size() <= 2) {
        for (const auto& e : store.list(args.value(1)))
            out << e.keyPath << "\t" << e.name << "\t"
                << (e.value.typeId() == QMetaType::Int ? "number" : "string") << "\t"
                << e.value.toString() << "\n";
        return 0;
    }
    return usage(err);
}

int urlCommand(QStringList args, QTextStream& out, QTextStream& err) {
    const QString verb = args.value(0);
    if (verb == "clean") {
        int mode = 0;
        // Dropping "clean" leaves either ADDRESS or "--mode N ADDRESS".
        args.removeFirst();
        // --mode must come first. "ADDRESS --mode 1" also has three words, but args[0] is not
        // --mode, so it fails the size check below and gets the usage text.
        if (args.size() == 3 && args[0] == "--mode") {
            bool ok = false;
            mode = args[1].toInt(&ok);
            if (!ok || mode < 0 || mode > 2) return usage(err);
            args = args.mid(2);
        }
        if (args.size() != 1) return usage(err);
        QString address = args[0];
        // CleanPageUrl cleans the address in place and returns whether it is a real page. Both
        // results are printed, and the exit status is 0 either way.
        const bool real = CleanPageUrl(address, mode);
        out << boolText(real) << "\t" << address << "\n";
        return 0;
    }
    if (verb == "canonical" && args.size() == 2) {
        const QString result = CanonicalizeUrl(args[1]);
        out << result << "\n";
        // An empty result means the address has no canonical form, and that gives exit 1.
        return result.isEmpty() ? 1 : 0;
    }
    if (verb == "nic" && args.size() == 2) {
        int kind = 0;
        const bool nic = IsNicUrl(args[1], kind);
        // Part 1 is parsed unguarded. Only part 2 sits in the try, and a KvError from it marks the
        // command as malformed.
        const QString command = ParseNicCommand(args[1], 1);
        QString argument;
        bool malformed = false;
        try {
            argument = ParseNicCommand(args[1], 2);
        } catch (const KvError&) {
            malformed = true;
        }
        // The line is printed even for a malformed command, with an empty argument column, before
        // the error text and exit 1.
        out << boolText(nic) << "\t" << kind << "\t" << command << "\t" << argument << "\n";
        if (!malformed) return 0;
        err << "An error occurred while processing the\nKelvane Internal Commands. They will\n"
               "not be processed.\n";
        return 1;
    }
    return usage(err);
}
} // namespace

int RunKelvaneTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const QString command = arguments.value(0);
    // Only the first word is examined, so anything after --version or --help is ignored.
    if (command == "--version") {
        out << ProgramVersionText() << "\n";
        return 0;
    }
    if (command == "--help" || command == "-h") {
        out << kUsage;
        return 0;
    }
    // Each handler gets the words after the command word, so "settings get K N" reaches
    // settingsCommand as get, K, N.
    if (command == "settings") return settingsCommand(arguments.mid(1), out, err);
    if (command == "url") return urlCommand(arguments.mid(1), out, err);
    if (command == "links") return RunLinksCommand(arguments.mid(1), out, err);
    if (command == "permissions") return RunPermissionCommand(arguments.mid(1), out, err);
    if (command == "bookmarks") return RunBookmarkCommand(arguments.mid(1), out, err);
    if (command == "toolbar-state") return RunToolbarStateCommand(arguments.mid(1), out, err);
    if (command == "history") return RunHistoryCommand(arguments.mid(1), out, err);
    if (command == "import") return RunImportCommand(arguments.mid(1), out, err);
    return usage(err);
}
