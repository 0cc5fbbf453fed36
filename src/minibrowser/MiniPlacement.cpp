#include "minibrowser/MiniPlacement.h"

namespace MiniPlacement {

QRect Initial(int rebarHeight) {
    return QRect(Left, rebarHeight + TopGap, Width, Height);
}

DragResult Drag(int left, int top, int dx, int dy, int width, int windowWidth, int windowHeight) {
    DragResult r{left + dx, top + dy, false};
    const int maxLeft = windowWidth - EdgeLimit, maxTop = windowHeight - EdgeLimit;
    const int minLeft = EdgeLimit - width, minTop = 0;
    if (r.left > maxLeft) {
        r.left = maxLeft;
        r.limitHit = true;
    } else if (r.left < minLeft) {
        r.left = minLeft;
        r.limitHit = true;
    }
    if (r.top > maxTop) {
        r.top = maxTop;
        r.limitHit = true;
    } else if (r.top < minTop) {
        r.top = minTop;
        r.limitHit = true;
    }
    return r;
}

} // namespace MiniPlacement
