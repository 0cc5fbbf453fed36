// The command line: as one text, and as program arguments (split at NUL bytes) joined the way
// the browser joins them before reading. The profile switch may name the profile that exists.

#include "FuzzSupport.h"

#include "common/CommandLine.h"
#include "navigation/NicCommands.h"

namespace {

void check(const CommandLineRequest& request) {
    FUZZ_CHECK(request.toolbarState.isEmpty() || request.toolbarState.size() == 24);
    FUZZ_CHECK(!request.quit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fuzz::Library env;
    const QString text = Fuzz::Text(data, size);
    const QString folder = Fuzz::Folder();
    const QString version = QStringLiteral("3.00.0012");

    check(ParseCommandLine(text, env.library, QStringLiteral("kelvane"), folder, version));

    const QStringList arguments = text.split(QChar(0));
    const QString joined = JoinCommandLine(arguments);
    check(ParseCommandLine(joined, env.library, QStringLiteral("kelvane"), folder, version));

    // The shell-like split that "surf.shell" uses.
    SplitCommandLine(text);
    return 0;
}
