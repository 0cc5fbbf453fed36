#pragma once

#include "window/WindowPlacement.h"

#include <QObject>
#include <QTimer>
#include <functional>

class KVLibrary;
class QWidget;

// Keeps a main window's placement: puts the window where the stored placement says when it
// opens, and once the user has moved or resized it and the window has settled (no change for
// 400 ms), calls `settled` (which saves it when the window allows). Moves and resizes the
// program makes itself (`place`) call nothing.
//
//   PlacementKeeper keeper(window, [&] { if (canSave) keeper.save(library, key, shown); });
//   const bool maximised = keeper.restore(library, key, otherWindows, anotherCopy);
class PlacementKeeper : public QObject {
public:
    PlacementKeeper(QWidget& window, std::function<void()> settled);

    // The screen the widget is on, in twips.
    static WindowPlacement::Screen screenOf(const QWidget* widget);

    // Moves and resizes the window (pixels) as the program's own change.
    void place(const QPoint& position, const QSize& size);
    // Places the window as stored under `userKey` (see WindowPlacement::Restore); true when it
    // is to be shown maximised.
    bool restore(KVLibrary& library, const QString& userKey, const QList<QRect>& openWindowsPx,
                 bool anotherCopyRunning);
    // The window's size and position in twips (the normal rectangle when maximised).
    QRect normalRectTwips() const;
    void save(KVLibrary& library, const QString& userKey, WindowPlacement::Shown shown) const;

    // While held (the window loading), changes of the window are not the user's.
    void setHeld(bool held) { m_held = held; }
    // Forgets a change still settling (the window closes).
    void stop() { m_settling.stop(); }
    bool settling() const { return m_settling.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    std::function<void()> m_settled;
    QTimer m_settling;
    bool m_placing = false;
    bool m_held = false;
};
