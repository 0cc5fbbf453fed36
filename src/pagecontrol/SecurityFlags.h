#pragma once

class QWebEnginePage;

// The page controls' security flags: "Download Ctrl" (what a page may fetch and run) and
// "Host Info" (how the control shows itself), with their classic bit values. The stored
// default -1 stands for "the engine's defaults", not for "every bit set".
namespace SecurityFlags {
// "Download Ctrl" bits.
constexpr int DlImages = 0x10;             // show pictures
constexpr int DlVideos = 0x20;             // play videos (here: start them without a click)
constexpr int DlSounds = 0x40;             // play sounds (clear: the page is muted)
constexpr int DlNoScripts = 0x80;          // run no scripts
constexpr int DlNoJava = 0x100;            // no Java (the engine has none)
constexpr int DlNoRunActiveX = 0x200;      // run no controls of others (stored only)
constexpr int DlNoDownloadActiveX = 0x400; // fetch no controls of others (stored only)
constexpr int DlNoFrames = 0x1000;         // stored only
constexpr int DlNoClientPull = 0x20000000; // pages do not send themselves on (WebBrowser)
// "Host Info" bits; none has a counterpart in the engine, they are stored only.
constexpr int HiNoScriptWhileLoading = 0x10;
constexpr int HiFlatScrollBars = 0x80;
constexpr int HiFormsAutoComplete = 0x4000;

// What the engine does out of the box, said in "Download Ctrl" bits: pictures, sounds, videos
// and scripts, no plug-ins of others, no Java.
constexpr int EngineDefaultDownloadCtrl =
    DlImages | DlVideos | DlSounds | DlNoJava | DlNoRunActiveX | DlNoDownloadActiveX;

// The bits a stored value stands for: -1 reads as the engine's defaults.
constexpr int Effective(int downloadCtrl) {
    return downloadCtrl == -1 ? EngineDefaultDownloadCtrl : downloadCtrl;
}

// What the engine is told for a "Download Ctrl" value.
struct EngineSettings {
    bool autoLoadImages = true;
    bool javascriptEnabled = true;
    bool pluginsEnabled = true; // the engine's own PDF viewer, always on
    bool playbackRequiresUserGesture = false;
    bool audioMuted = false;
    bool operator==(const EngineSettings&) const = default;
};
EngineSettings ForDownloadCtrl(int downloadCtrl);

// Sets the page's engine settings for a "Download Ctrl" value; they hold from its next load.
void Apply(QWebEnginePage& page, int downloadCtrl);
} // namespace SecurityFlags
