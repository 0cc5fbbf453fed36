#pragma once

#include <QRect>
#include <Qt>

class QScreen;
class QWidget;

// Twips, the unit of stored sizes and positions and of text widths in menus: 1440 to the inch,
// so one pixel is 1440 / logical DPI twips (15 at 96 DPI). A missing screen, or one without a
// usable DPI, counts as 96 DPI.
namespace Twips {
constexpr int PerInch = 1440;
// The resolution that counts when there is none, and at which a pixel is 15 twips.
constexpr int StandardDpi = 96;

// The screen's logical DPI in one direction.
double Dpi(const QScreen* screen, Qt::Orientation direction = Qt::Horizontal);
// Whole twips to a pixel, at least 1.
int PerPixel(const QScreen* screen, Qt::Orientation direction = Qt::Horizontal);
// A length in twips as pixels, rounded.
int ToPixels(int twips, const QScreen* screen, Qt::Orientation direction);
// A length in twips as whole pixels at a whole-number DPI (a widget's logicalDpiY()), cut
// rather than rounded: 1000 twips are 66 pixels at 96 DPI where ToPixels gives 67.
int ToPixelsCut(int twips, int dpi);
// A length in pixels (a text's width) as whole twips, cut.
int FromPixels(int pixels, double dpi);
} // namespace Twips

// The widget's screen, else the primary screen; null when there is none.
const QScreen* ScreenOf(const QWidget* widget);

// The part of the screen windows may take; 1280 x 800 at the origin without a screen.
QRect AvailableScreenArea(const QScreen* screen);
