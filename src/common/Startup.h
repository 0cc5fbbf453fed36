#pragma once

#include "common/StartupState.h"

class KVLibrary;
class MessageBox;

inline const QString kUserAgentDefault =
    QStringLiteral("Mozilla/4.0 (compatible; KelvaneIII; Win32; KVBR 3.0)");

// Everything the first window's settings load needs from outside.
struct StartupEnvironment {
    QString exeFolder;      // the executable's folder (or $KELVANE_HOME), with a trailing "/"
    QString exeName;        // without extension
    QString controlVersion; // the page control's version text (the first window fills it)
    QString timerVersion;   // the timer component's version text
};

// The folder the program runs from: $KELVANE_HOME when set, else the executable's folder;
// always with a trailing "/".
QString ExecutableFolder();

// The first window's settings load. False when the program is not installed: the message has
// been shown and the splash unloaded, and the program must end.
bool LoadStartupSettings(StartupState& state, KVLibrary& library, MessageBox& messages,
                         const StartupEnvironment& env);

QString UserKeyFor(const QString& currentUser);
QString ResolveStartPage(KVLibrary& library, const StartupState& state);
void LoadSiteAddresses(StartupState& state, KVLibrary& library);
QString GetUserAgent(KVLibrary& library, const QString& userKey);
// Text size 0..4 from "FontSize"; anything else gives 2.
int StoredFontSize(KVLibrary& library, const QString& userKey);
