#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

// Spins the event loop until `done` holds or the time runs out; returns `done()`. (QTRY_*
// report to QTest, not to GoogleTest: a wait that runs out there passes silently.)
inline bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
