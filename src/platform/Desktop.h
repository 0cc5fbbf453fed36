#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the browser asks of the desktop: whether it is the default web browser (and making it
// so, through xdg-settings and the desktop entry the installer writes), where an installed
// program is, and starting such a program in a window of its own.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual bool IsDefaultBrowser() = 0;
    // True when the desktop now names this browser as its default.
    virtual bool MakeDefaultBrowser() = 0;
    // The full path of the program of that name on the search path, or "".
    virtual QString FindProgram(const QString& name) = 0;
    virtual bool StartProgram(const QString& path, const QStringList& arguments) = 0;
};

// The real desktop: xdg-settings, the search path, detached programs.
class XdgDesktop : public Desktop {
public:
    // The name of the installed desktop entry.
    static inline const QString DesktopEntry = QStringLiteral("kelvane.desktop");

    bool IsDefaultBrowser() override;
    bool MakeDefaultBrowser() override;
    QString FindProgram(const QString& name) override;
    bool StartProgram(const QString& path, const QStringList& arguments) override;

private:
    // Runs xdg-settings with the arguments; its output, or nothing when it failed.
    static std::optional<QString> xdgSettings(const QStringList& arguments);
};
