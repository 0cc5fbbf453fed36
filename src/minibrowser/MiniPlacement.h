#pragma once

#include <QRect>

// Where the mini browser goes. Sizes and offsets in twips.
namespace MiniPlacement {

constexpr int Left = 100, TopGap = 100, Width = 5200, Height = 3600;
// How much of the frame stays inside the main window at least.
constexpr int EdgeLimit = 300;

// The frame's place in a window whose bars take `rebarHeight` twips.
QRect Initial(int rebarHeight);

struct DragResult {
    int left = 0, top = 0;
    bool limitHit = false; // pulled back: the drag ends with the hint to use "X"
};

// The frame at (left, top), `width` wide, moved by (dx, dy) inside a window of
// windowWidth x windowHeight. The right and bottom edges stop it 300 twips inside; so do the
// left edge (300 twips of the frame stay in) and the top (its caption stays reachable).
DragResult Drag(int left, int top, int dx, int dy, int width, int windowWidth, int windowHeight);

} // namespace MiniPlacement
