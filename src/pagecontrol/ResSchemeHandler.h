#pragma once

#include <QWebEngineUrlSchemeHandler>

// Serves "res://kv30plus.dll/..." addresses from the built-in page table (BuiltinPages).
class ResSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};
