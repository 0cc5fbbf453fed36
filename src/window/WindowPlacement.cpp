/*
 * Turns the stored "WindowPos" and "WindowState" pair into where a window opens, and writes the
 * pair back. ParseWindowPos reads the comma list that FormatWindowPos writes, including its
 * trailing comma. Restore clamps the stored values to the screen, centres a maximised window, or
 * steps a normal one diagonally until no open window's top-left corner is close by. Save writes
 * the pair for a normal or maximised window.
 */
#include "window/WindowPlacement.h"

#include "common/SettingValues.h"
#include "platform/KVLibrary.h"
#include "platform/SettingsSchema.h"

#include <QStringList>
#include <cstdlib>

namespace WindowPlacement {

QList<int> ParseWindowPos(const QString& text) {
    QList<int> fields;
    const QStringList parts = text.split(',');
    for (int i = 0; i < parts.size() && i < 4; ++i) {
        // FormatWindowPos ends with a comma, so an empty last part is dropped: "1,2," gives two
        // fields, and "1,2,3,4," stops at four anyway.
        if (i == parts.size() - 1 && parts[i].isEmpty() && i > 0) break; // trailing comma
        // A non-numeric field becomes -1, which Restore's `>= 0` checks reject, so the current
        // value is kept.
        fields << SettingValues::Number(QVariant(parts[i])).value_or(-1);
    }
    return fields;
}

QString FormatWindowPos(const QRect& r) {
    return QStringLiteral("%1,%2,%3,%4,").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

namespace {
bool tooClose(const QPoint& px, const QList<QRect>& windows) {
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        const QRect& w = windows[i];
        // Only top-left corners are compared, and both within 13 pixels counts as too close. Sizes
        // play no part.
        if (std::abs(w.left() - px.x()) < 14 && std::abs(w.top() - px.y()) < 14) return true;
    }
    return false;
}
} // namespace

Decision Restore(const QRect& current, const QVariant& windowPos, const QVariant& windowState,
                 const Screen& screen, const QList<QRect>& openWindowsPx, bool anotherCopyRunning) {
    int left = current.left(), top = current.top();
    int width = current.width(), height = current.height();
    const QList<int> f = ParseWindowPos(windowPos.toString());
    // A stored left is taken only from 0 up to 1000 twips short of the screen width. On a
    // 19200-twip screen, 18500 is rejected and the current left stays.
    if (f.size() > 0 && f[0] >= 0 && f[0] <= screen.widthTwips - 1000) left = f[0];
    if (f.size() > 1 && f[1] >= 0 && f[1] <= screen.heightTwips - 1000) top = f[1];
    // A width under 2000 twips, or wider than the screen, becomes the full screen width. For
    // example, 1500 on a 19200-twip screen gives 19200.
    if (f.size() > 2) width = (f[2] < 2000 || f[2] > screen.widthTwips) ? screen.widthTwips : f[2];
    if (f.size() > 3)
        height = (f[3] < 2000 || f[3] > screen.heightTwips) ? screen.heightTwips : f[3];

    Decision d;
    const auto state = SettingValues::Number(windowState);
    // Any positive state counts as maximised, and the normal rectangle is centred. A width of
    // 12000 on a 19200-twip screen gives left 3600.
    if (state && *state > 0) {
        d.maximised = true;
        left = (screen.widthTwips - width) / 2;
        top = (screen.heightTwips - height) / 2;
    } else {
        // Step away from any window that opened at (almost) the same place. Every position is
        // visited at most once, so a screen crowded with windows cannot keep us here forever.
        const int tppX = qMax(1, screen.twipsPerPixelX), tppY = qMax(1, screen.twipsPerPixelY);
        QList<QRect> open = openWindowsPx;
        // The stored rectangle, in pixels, goes first in the list, so the new window steps away
        // from where the other copy's window stands.
        if (anotherCopyRunning)
            open.prepend(QRect(left / tppX, top / tppY, width / tppX, height / tppY));
        // On a 19200-twip screen with three open windows, the limit is 2 + 91 + 3 = 96 steps.
        const int limit = 2 + qMax(1, screen.widthTwips / 210) + int(open.size());
        for (int moves = 0; moves < limit; ++moves) {
            if (!tooClose(QPoint(left / tppX, top / tppY), open)) break;
            // Each step is 210 twips right and down. At 15 twips per pixel that is 14 pixels,
            // which just clears tooClose's distance.
            left += 210;
            top += 210;
            // Once the window comes within 2000 twips of the right or bottom edge, the cascade
            // starts again at the top-left corner.
            if (left > screen.widthTwips - 2000 || top > screen.heightTwips - 2000) left = top = 0;
        }
    }
    d.rectTwips = QRect(left, top, width, height);
    return d;
}

void Save(KVLibrary& library, const QString& userKey, Shown shown, const QRect& normalTwips) {
    // A minimised window writes nothing, so the last normal or maximised placement stays stored.
    if (shown == Shown::Minimised) return;
    if (shown == Shown::Maximised) {
        // The earlier WindowPos is left as it is, so Restore still finds the normal size under a
        // maximised state.
        Settings::Write(library, Settings::WindowState, userKey, 1);
        return;
    }
    Settings::Write(library, Settings::WindowState, userKey, 0);
    Settings::Write(library, Settings::WindowPos, userKey, FormatWindowPos(normalTwips));
}

} // namespace WindowPlacement
