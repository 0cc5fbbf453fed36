#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <functional>

// Runs the event loop until `done` holds or the time runs out; returns `done()`. Between checks
// it sleeps until an event comes (10 ms at most), so that waiting takes no processor from the
// programs under test. (QTRY_* report to QTest, not to GoogleTest: a wait that runs out there
// passes silently.)
inline bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QEventLoop pause;
        QTimer::singleShot(10, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return true;
}

// Handles every event posted so far, and what those post in turn, deletions (deleteLater)
// included: what the program queued in answer to an event has been done when this returns.
inline void handlePostedEvents() {
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
