#pragma once

#include <QList>
#include <QRect>
#include <QVariant>

class KVLibrary;

// Where a main window opens and how its size and position are kept ("WindowState",
// "WindowPos", in twips).
namespace WindowPlacement {

struct Screen {
    int widthTwips = 0;
    int heightTwips = 0;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
};

struct Decision {
    QRect rectTwips;
    bool maximised = false;
};

// The four numbers of "WindowPos" (left, top, width, height); a field that is not numeric
// counts as -1, missing fields are absent.
QList<int> ParseWindowPos(const QString& text);
QString FormatWindowPos(const QRect& rectTwips);

// The restore rules: stored values checked against the screen, a maximised window centred,
// otherwise cascaded away from the windows already open (their rectangles in pixels, in
// window-table order). While another copy runs, its window stands where the stored placement
// (or the default one) puts a window, so the new one cascades away from that place too, as a
// second window of one copy does.
Decision Restore(const QRect& currentTwips, const QVariant& windowPos, const QVariant& windowState,
                 const Screen& screen, const QList<QRect>& openWindowsPx,
                 bool anotherCopyRunning = false);

enum class Shown { Normal, Maximised, Minimised };
// Saves the placement of a window: nothing when minimised, "WindowState" = 1 when maximised,
// "WindowState" = 0 and "WindowPos" when normal.
void Save(KVLibrary& library, const QString& userKey, Shown shown, const QRect& normalTwips);

} // namespace WindowPlacement
