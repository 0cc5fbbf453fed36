/*
 * Turns a stored download-control flag word into web engine settings. ForDownloadCtrl maps the
 * bits that Effective returns to five switches, and Apply sets them on a page's settings and on
 * its mute state.
 */
#include "platform/SecurityFlags.h"

#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace SecurityFlags {

EngineSettings ForDownloadCtrl(int downloadCtrl) {
    const int bits = Effective(downloadCtrl);
    EngineSettings s;
    s.autoLoadImages = (bits & DlImages) != 0;
    // Some bits switch a feature off when set (scripts, plugins) and others switch it on (images,
    // videos, sounds); either ActiveX bit turns plugins off.
    s.javascriptEnabled = (bits & DlNoScripts) == 0;
    s.pluginsEnabled = (bits & (DlNoRunActiveX | DlNoDownloadActiveX)) == 0;
    s.playbackRequiresUserGesture = (bits & DlVideos) == 0;
    s.audioMuted = (bits & DlSounds) == 0;
    return s;
}

void Apply(QWebEnginePage& page, int downloadCtrl) {
    const EngineSettings s = ForDownloadCtrl(downloadCtrl);
    QWebEngineSettings* settings = page.settings();
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, s.autoLoadImages);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, s.javascriptEnabled);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, s.pluginsEnabled);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture,
                           s.playbackRequiresUserGesture);
    page.setAudioMuted(s.audioMuted);
}

} // namespace SecurityFlags
