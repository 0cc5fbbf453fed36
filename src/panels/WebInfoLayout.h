#pragma once

#include <QString>
#include <QVariant>

// Sizes and pages of the side panel ("WebInfo"), in twips.
namespace WebInfoLayout {

// The panel width for a size word: "normal" 4425, "big" and "help" 7600, "half" half the
// window, "small" a third of it; any other word keeps the current width.
int WidthForSize(const QString& size, int currentWidth, int windowWidth);

// The narrowest side panel that stays readable, and the least the page keeps beside it (pixels).
constexpr int MinimumPanelPixels = 220;
constexpr int MinimumPagePixels = 200;
// The panel's width in pixels for a width in twips in a window `windowPixels` wide: never below
// MinimumPanelPixels, and never so wide that the page gets less than MinimumPagePixels (unless
// the window is too narrow for both).
int PanelPixels(int twips, int twipsPerPixel, int windowPixels);

// The width at start-up: the stored "WebInfo Last Width" when numeric (at least 1000),
// otherwise a third of the window plus 1000.
int StartupWidth(const QVariant& storedWidth, int windowWidth);

// The address the panel loads: rejected addresses become the start page, and the start page
// becomes the online start page while connected.
QString PanelAddress(const QString& address, const QString& startPage,
                     const QString& onlineStartPage, bool connected);

// The history page is being shown (the history file, or a page built from it).
bool IsHistoryAddress(const QString& address);

} // namespace WebInfoLayout
