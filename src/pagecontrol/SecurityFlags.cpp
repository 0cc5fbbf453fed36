#include "pagecontrol/SecurityFlags.h"

#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace SecurityFlags {

EngineSettings ForDownloadCtrl(int downloadCtrl) {
    const int bits = Effective(downloadCtrl);
    EngineSettings s;
    s.autoLoadImages = (bits & DlImages) != 0;
    s.javascriptEnabled = (bits & DlNoScripts) == 0;
    // The engine's one plug-in is its own PDF viewer, which no ActiveX bit is about: PDFs
    // always open in the page, as in every current browser.
    s.pluginsEnabled = true;
    s.playbackRequiresUserGesture = (bits & DlVideos) == 0;
    s.audioMuted = (bits & DlSounds) == 0;
    return s;
}

void Apply(QWebEnginePage& page, int downloadCtrl) {
    const EngineSettings s = ForDownloadCtrl(downloadCtrl);
    QWebEngineSettings* settings = page.settings();
    // Only what changes is set: every change makes the engine send the page new preferences,
    // which ends what the page was doing (a full-screen view among it).
    const auto set = [settings](QWebEngineSettings::WebAttribute attribute, bool on) {
        if (settings->testAttribute(attribute) != on) settings->setAttribute(attribute, on);
    };
    set(QWebEngineSettings::AutoLoadImages, s.autoLoadImages);
    set(QWebEngineSettings::JavascriptEnabled, s.javascriptEnabled);
    set(QWebEngineSettings::PluginsEnabled, s.pluginsEnabled);
    set(QWebEngineSettings::PdfViewerEnabled, s.pluginsEnabled);
    set(QWebEngineSettings::PlaybackRequiresUserGesture, s.playbackRequiresUserGesture);
    if (page.isAudioMuted() != s.audioMuted) page.setAudioMuted(s.audioMuted);
}

} // namespace SecurityFlags
