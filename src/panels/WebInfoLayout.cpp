/*
 * Stateless helpers for the side panel's widths and the address it loads.
 */
#include "panels/WebInfoLayout.h"

#include "common/SettingValues.h"
#include "navigation/UrlUtils.h"

namespace WebInfoLayout {

int WidthForSize(const QString& size, int currentWidth, int windowWidth) {
    const QString s = size.toLower();
    if (s == QLatin1String("normal")) return 4425;
    if (s == QLatin1String("big") || s == QLatin1String("help")) return 7600;
    if (s == QLatin1String("half")) return windowWidth / 2;
    if (s == QLatin1String("small")) return windowWidth / 3;
    return currentWidth;
}

int PanelPixels(int twips, int twipsPerPixel, int windowPixels) {
    // A twipsPerPixel below 1 counts as 1, so nothing divides by zero. Example: 4425 twips at 15
    // per pixel is 295 pixels. In a 400-pixel window the upper bound is max(220, 200) = 220, so
    // the result is 220.
    const int px = twips / qMax(1, twipsPerPixel);
    return qBound(MinimumPanelPixels, px,
                  qMax(MinimumPanelPixels, windowPixels - MinimumPagePixels));
}

int StartupWidth(const QVariant& storedWidth, int windowWidth) {
    const auto stored = SettingValues::Number(storedWidth);
    // A stored 500 becomes 1000. With nothing numeric and a window of 9000, the width is 9000/3 +
    // 1000 = 4000.
    if (stored) return qMax(1000, *stored);
    return windowWidth / 3 + 1000;
}

QString PanelAddress(const QString& address, const QString& startPage,
                     const QString& onlineStartPage, bool connected) {
    QString checked = address;
    // The check runs on a copy, so `address` itself is what comes back when it passes. Even a
    // valid address equal to the start page is swapped for the online one while connected.
    QString result = CleanPageUrl(checked, CleanMode::Check) ? address : startPage;
    if (result == startPage && connected) result = onlineStartPage;
    return result;
}

bool IsHistoryAddress(const QString& address) {
    // The history file itself, or a page built from it.
    return address.contains(QLatin1String("/kvh_")) || address.contains(QLatin1String("\\kvh_")) ||
           address.contains(QLatin1String("/kvt_hst"));
}

} // namespace WebInfoLayout
