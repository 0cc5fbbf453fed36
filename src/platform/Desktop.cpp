/*
 * Runs the xdg-settings program found on the search path and reads its trimmed output to answer
 * and change the default-browser question. Making the browser default is a set followed by a fresh
 * check, so success means the desktop now reports it. Finding and starting programs go straight to
 * Qt.
 */
#include "platform/Desktop.h"

#include <QProcess>
#include <QStandardPaths>

std::optional<QString> XdgDesktop::xdgSettings(const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-settings"));
    if (program.isEmpty()) return std::nullopt;
    QProcess run;
    run.start(program, arguments);
    // At most ten seconds. A time-out, a crash or a non-zero exit all give no output at all, never
    // a partial one.
    if (!run.waitForFinished(10000) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed();
}

bool XdgDesktop::IsDefaultBrowser() {
    const auto answer =
        xdgSettings({QStringLiteral("check"), QStringLiteral("default-web-browser"), DesktopEntry});
    return answer && *answer == QStringLiteral("yes");
}

bool XdgDesktop::MakeDefaultBrowser() {
    if (!xdgSettings({QStringLiteral("set"), QStringLiteral("default-web-browser"), DesktopEntry}))
        return false;
    return IsDefaultBrowser();
}

QString XdgDesktop::FindProgram(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

bool XdgDesktop::StartProgram(const QString& path, const QStringList& arguments) {
    return QProcess::startDetached(path, arguments);
}
