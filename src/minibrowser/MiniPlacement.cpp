/*
 * Places the mini browser frame and clamps its position, in twips, so that its caption and "X"
 * stay reachable.
 */
#include "minibrowser/MiniPlacement.h"

#include <algorithm>

namespace MiniPlacement {

QRect Initial(int rebarHeight) {
    return QRect(Left, rebarHeight + TopGap, Width, Height);
}

DragResult KeepInside(int left, int top, int windowWidth, int windowHeight) {
    DragResult r{left, top, false};
    const int minLeft = EdgeLimit - XLeft;
    const int maxLeft = windowWidth - (XLeft + XWidth + XMargin);
    const int minTop = 0, maxTop = windowHeight - EdgeLimit;
    // Here minLeft is -4520 and maxLeft is windowWidth - 5180. In a 4000-twip window maxLeft is
    // -1180, below minLeft, so the min applied last lets the "X" limit win.
    r.left = std::min(std::max(r.left, minLeft), maxLeft);
    r.top = std::max(std::min(r.top, maxTop), minTop);
    r.limitHit = r.left != left || r.top != top;
    return r;
}

DragResult Drag(int left, int top, int dx, int dy, int windowWidth, int windowHeight) {
    return KeepInside(left + dx, top + dy, windowWidth, windowHeight);
}

} // namespace MiniPlacement
