#pragma once

#include <QString>
#include <functional>

// The width of a text in twips as the menu would draw it. Without one (kelvane-tool, tests)
// widths are counted in characters, so captions are only cut when they are absurdly long.
using TextMeasure = std::function<int(const QString&)>;

// Menu captions and message paths are cut to 2400 twips.
constexpr int kCaptionTwips = 2400;

QString ShortCaption(const QString& text, const TextMeasure& measure, bool cutInMiddle = false);

// The width in twips of a text in the application's font (15 twips to a pixel), as the window
// measures bookmark captions. One measure keeps its font metrics while the font stays the same.
TextMeasure ApplicationFontMeasure();
