/*
 * Converts between twips and pixels using a screen's logical DPI, and counts a missing screen or a
 * DPI that is not positive as 96. It also finds a widget's screen and that screen's usable area,
 * with fixed fallbacks.
 */
#include "platform/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtMath>

namespace Twips {
double Dpi(const QScreen* screen, Qt::Orientation direction) {
    constexpr double fallback = StandardDpi;
    if (!screen) return fallback;
    const double dpi =
        direction == Qt::Horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? dpi : fallback;
}

int PerPixel(const QScreen* screen, Qt::Orientation direction) {
    // At 96 DPI this is 1440 / 96 = 15; at 192 DPI it is 7.5, which rounds to 8. The floor of 1
    // covers very high DPIs.
    return qMax(1, qRound(PerInch / Dpi(screen, direction)));
}

int ToPixels(int twips, const QScreen* screen, Qt::Orientation direction) {
    return qRound(twips * Dpi(screen, direction) / PerInch);
}

int ToPixelsCut(int twips, int dpi) {
    return twips * (dpi > 0 ? dpi : StandardDpi) / PerInch;
}

int FromPixels(int pixels, double dpi) {
    // At 96 DPI, 100 pixels give 1500 twips; the cast drops any fraction.
    return int(pixels * double(PerInch) / (dpi > 0 ? dpi : StandardDpi));
}
} // namespace Twips

const QScreen* ScreenOf(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

QRect AvailableScreenArea(const QScreen* screen) {
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}
