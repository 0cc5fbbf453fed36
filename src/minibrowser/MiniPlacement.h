#pragma once

#include <QRect>

// Where the mini browser goes. Sizes and offsets in twips.
namespace MiniPlacement {

constexpr int Left = 100, TopGap = 100, Width = 5200, Height = 3600;
// How much of the frame stays inside the main window at least: below, its caption (300 twips
// high); to the left, 300 twips of the caption before the "X".
constexpr int EdgeLimit = 300;
// The caption's "X" button: its left in the frame and its width.
constexpr int XLeft = 4820, XWidth = 240;
// To the right the "X" stays inside whole, with this much of the caption after it.
constexpr int XMargin = 120;

// The frame's place in a window whose bars take `rebarHeight` twips.
QRect Initial(int rebarHeight);

struct DragResult {
    int left = 0, top = 0;
    bool limitHit = false; // pulled back: the drag ends with the hint to use "X"
};

// The frame at (left, top) pulled back inside a window of windowWidth x windowHeight, so that
// its caption with the "X" can always be reached and grabbed: the "X" stays inside on the right,
// 300 twips of caption before it on the left, the caption below the top and above the bottom.
// In a window too narrow for both, the "X" wins.
DragResult KeepInside(int left, int top, int windowWidth, int windowHeight);

// The frame at (left, top) moved by (dx, dy) inside such a window.
DragResult Drag(int left, int top, int dx, int dy, int windowWidth, int windowHeight);

} // namespace MiniPlacement
