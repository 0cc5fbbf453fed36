/*
 * Answers the switches that need no window: TakeStartOptions removes --help, -h, --version and
 * --verbose from argv in place, keeping every other argument in its order, and the two text
 * builders give what --help and --version print.
 */
#include "app/StartOptions.h"

#include "common/StartupState.h"

#include <cstring>

StartOptions TakeStartOptions(int& argc, char** argv) {
    StartOptions options;
    // argv[0], the program path, is always kept; with argc 0 nothing is kept. Example: [kelvane,
    // --verbose, --screenshot, --help, x] leaves [kelvane, --screenshot, --help, x], so argc
    // becomes 4 and help stays false.
    int kept = argc > 0 ? 1 : 0;
    for (int i = kept; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            options.version = true;
        } else if (std::strcmp(arg, "--verbose") == 0) {
            options.verbose = true;
        } else {
            argv[kept++] = argv[i];
            // The argument after --screenshot is copied without being tested, so a file named like
            // a switch is not taken as one.
            if (std::strcmp(arg, "--screenshot") == 0 && i + 1 < argc) argv[kept++] = argv[++i];
        }
    }
    // The shortened list ends with a null pointer, like argv does; this is written only when some
    // switch was removed.
    if (kept < argc) argv[kept] = nullptr;
    argc = kept;
    return options;
}

QString BrowserUsage(const QString& logPath) {
    return QStringLiteral(
               "Usage: kelvane [OPTIONS] [ADDRESS]\n"
               "\n"
               "  ADDRESS                      open this address (else the start page)\n"
               "  -p \"PROFILE\" -u \"ADDRESS\"    start with a profile and an address\n"
               "  -KelvaneProfiles             choose a profile first\n"
               "  -t STATE                     start with this toolbar state (24 characters)\n"
               "  --screenshot FILE [ADDRESS]  load the page, save the window as PNG, exit\n"
               "  --verbose                    keep the engine's messages on the terminal\n"
               "  -h, --help                   show this help and exit\n"
               "  --version                    show the version and exit\n"
               "\n"
               "The engine's own messages go to ") +
           logPath + QStringLiteral(" unless --verbose is given.\n");
}

QString BrowserVersion() {
    return QStringLiteral("Kelvane Browser ") + ProgramVersionText() + QStringLiteral("\n");
}
