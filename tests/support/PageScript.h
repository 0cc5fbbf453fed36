#pragma once

#include "support/WaitFor.h"

#include <QVariant>
#include <QWebEnginePage>

// Runs a script in the page and waits for its result.
inline QVariant runScript(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    waitFor([&] { return done; });
    return result;
}
