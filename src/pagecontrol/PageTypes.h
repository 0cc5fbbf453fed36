#pragma once

#include <QFlags>
#include <QString>

// The values the page control speaks in: where a navigation goes, how a page reloads, the
// connection states it reports, the commands it runs, and the operations whose failure it
// reports. The numbers are the control's own (the menus and stored settings use them).

// Where Navigate shows the page.
enum class NavigateTarget : int { ThisWindow = 0, NewWindow = 1 };

// How Refresh2 reloads: from the cache where it may, or completely from the server. Other
// numbers (a page may ask for any) reload as Normal.
enum class RefreshLevel : int { Normal = 0, IfExpired = 1, Completely = 3 };

// What the connection of the page is doing (ConnectionState); the status bar names each.
enum class PageConnection : int {
    None = 0,
    ResolvingHost = 1,
    HostResolved = 2,
    TargetFound = 3,
    Downloading = 4,
    Requesting = 5,
    RequestSent = 6,
    ReceivingResponse = 7,
    ResponseReceived = 8,
    Disconnecting = 9,
    Disconnected = 10,
    Error = 11,
};

// Commands of the page control's command target (ExecWB).
enum class PageCommand : int { Print = 6, Properties = 10, Zoom = 19 };

// Commands on the document (ExecCommand, QueryCommand).
enum class DocumentCommand : int {
    Copy = 15,
    Cut = 16,
    Delete = 17,
    Paste = 26,
    Print = 27,
    SelectAll = 31,
    Save = 70,
    SaveAs = 71,
    PrintPreview = 2003,
    PageSetup = 2004,
};

// Whether a command asks the user first (a print or save dialog).
enum class CommandPrompt : int { Default = 0, PromptUser = 1, DontPromptUser = 2 };

// QueryCommand's answer: the control knows the command, and it can run now.
enum class CommandState : int { Supported = 1, Enabled = 2 };
Q_DECLARE_FLAGS(CommandStates, CommandState)
Q_DECLARE_OPERATORS_FOR_FLAGS(CommandStates)

// The operation whose failure ControlError reports.
enum class PageOperation : int { Navigate, GoBack, GoForward, ExecWB };
// The control's name of the operation ("Navigate", "ExecWB"...), for logs.
QString PageOperationName(PageOperation operation);

// Why it failed (the control's error numbers).
enum class PageError : int {
    NotSupported = static_cast<int>(0x80040100u),
    Disabled = static_cast<int>(0x80040101u),
    InvalidArgument = static_cast<int>(0x80070057u),
    Failed = static_cast<int>(0x80004005u),
};

// What a page asked of its window (WindowFeatureChange): the value is 1 on, 0 off.
enum class WindowFeature : int {
    FullScreen = 0,
    MenuBar = 1,
    StatusBar = 2,
    TheaterMode = 3,
    ToolBar = 4,
    Resizable = 5,
};
