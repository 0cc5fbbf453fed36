#pragma once

#include <QString>

class KVLibrary;
struct StartupState;

// What a closing main window leaves behind for the next start.
struct ExitSnapshot {
    QString locationUrl; // the page the window shows
    bool otherWindowsInProcess = false;
    bool anotherCopyRunning = false;
    bool saveDespiteError = false;
    bool webInfoVisible = false;
    int webInfoWidth = -1; // twips; below 0: not saved
};

// Saves the per-user state of a closing window: the last page, the side panel's width and
// visibility and the connection-check prompt state, then deletes the temporary pages.
// Skipped while other windows of this process stay open and another copy runs, unless the
// user asked to save after an error. True when saved.
bool SaveStateOnExit(KVLibrary& library, const StartupState& state, const ExitSnapshot& snapshot,
                     bool saveRequested);

// Deletes every "kvt_*.*" file of the folder; returns how many went.
int DeleteTempPages(const QString& folder);
