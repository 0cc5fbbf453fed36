/*
 * Reads the single command-line string in a fixed order. The profile-manager switch ends parsing
 * at once. Otherwise "-p", "-u" and "-t" are each found, acted on and cut out of the line, and
 * whatever text remains becomes the start address when "-u" gave none. JoinCommandLine rebuilds
 * such a line from separate arguments, quoting the values that cutQuotedSwitch reads in quotes.
 */
#include "common/CommandLine.h"

#include "platform/KVLibrary.h"
#include "platform/SettingsSchema.h"

namespace {
// Cuts the switch at `pos` with its quoted value out of `line`. Gives the value through
// `value` (only when the closing quote was found). False when the line has no blank left after
// an unquoted or unclosed value: parsing then stops.
bool cutQuotedSwitch(QString& line, qsizetype pos, QString& value, bool& closed) {
    value.clear();
    closed = false;
    // Skips the two-character switch and its blank, so for "-p " the value starts three characters
    // after pos.
    const qsizetype valueStart = pos + 3;
    if (valueStart < line.size() && line.at(valueStart) == '"') {
        const qsizetype close = line.indexOf('"', valueStart + 1);
        if (close >= 0) {
            value = line.mid(valueStart + 1, close - valueStart - 1);
            closed = true;
            // E.g. `x -p "Work" y` gives the value "Work" and leaves `x y`.
            line = line.left(pos) + line.mid(close + 1).trimmed();
            return true;
        }
    }
    const qsizetype blank = line.indexOf(' ', valueStart);
    if (blank < 0) return false;
    // An unquoted or unclosed value is cut up to the next blank and discarded, e.g. `-u abc def`
    // leaves "def".
    line = line.left(pos) + line.mid(blank).trimmed();
    return true;
}
} // namespace

CommandLineRequest ParseCommandLine(const QString& commandLine, KVLibrary& library,
                                    const QString& exeName, const QString& exeFolder,
                                    const QString& versionText) {
    CommandLineRequest request;
    QString line = commandLine.trimmed();
    if (line.isEmpty()) return request;

    // The check is a case-insensitive prefix, and nothing else on the line is read in this case.
    if (line.toLower().startsWith(QLatin1String("-kelvaneprofiles"))) {
        library.InitLibrary(QStringLiteral("Kelvane Browser"), exeName + ".exe", exeFolder,
                            versionText);
        if (library.ShowProfileManager() == 0) request.quit = true;
        return request;
    }

    QString value;
    bool closed = false;
    // Each switch is a plain substring found anywhere in the line and matched case-sensitively.
    qsizetype pos = line.indexOf(QLatin1String("-p "));
    if (pos >= 0) {
        if (!cutQuotedSwitch(line, pos, value, closed)) return request;
        // The profile is written only when its value was quoted, non-empty and names an existing
        // profile.
        if (closed && !value.isEmpty() && library.ProfileExists(value))
            Settings::Write(library, Settings::CurrentUser, value);
    }

    bool addressGiven = false;
    pos = line.indexOf(QLatin1String("-u "));
    if (pos >= 0) {
        if (!cutQuotedSwitch(line, pos, value, closed)) return request;
        if (closed && !value.isEmpty()) {
            request.address = value;
            addressGiven = true;
        }
    }

    pos = line.indexOf(QLatin1String("-t "));
    if (pos >= 0) {
        const qsizetype blank = line.indexOf(' ', pos + 3);
        const QString state =
            (blank < 0 ? line.mid(pos + 3) : line.mid(pos + 3, blank - pos - 3)).trimmed();
        // A state that is not exactly 24 characters long is ignored but still cut from the line.
        if (state.size() == 24) request.toolbarState = state;
        line = line.left(pos) + (blank < 0 ? QString() : line.mid(blank).trimmed());
    }

    // Leftover text becomes the address only when "-u" did not supply one.
    if (!addressGiven && !line.trimmed().isEmpty()) request.address = line.trimmed();
    return request;
}

QString JoinCommandLine(const QStringList& arguments) {
    QStringList parts;
    bool quoteNext = false;
    for (const QString& arg : arguments) {
        // E.g. {"-p", "Work", "x"} joins to `-p "Work" x`.
        parts << (quoteNext ? '"' + arg + '"' : arg);
        quoteNext = arg == QLatin1String("-p") || arg == QLatin1String("-u");
    }
    return parts.join(' ');
}
