#pragma once

#include "platform/KVLibrary.h"
#include "platform/LibraryUi.h"
#include "platform/SettingsStore.h"

#include <QTextStream>
#include <memory>

// The settings store and the support library as the tool's commands use them: quiet windows,
// the store the browser uses.
struct ToolSettings {
    SettingsStore store;
    QuietLibraryUi ui;
    KVLibrary library{store, ui};
};

// Opens the settings store; null, after saying why on `err`, when it cannot be opened.
inline std::unique_ptr<ToolSettings> OpenToolSettings(QTextStream& err) {
    auto settings = std::make_unique<ToolSettings>();
    if (!settings->store.open()) {
        err << "The settings store cannot be opened: " << settings->store.lastError() << "\n";
        return nullptr;
    }
    if (!settings->store.lastError().isEmpty()) err << settings->store.lastError() << "\n";
    return settings;
}
