#pragma once

#include "platform/KVLibrary.h"
#include "platform/LibraryUi.h"
#include "platform/SettingsStore.h"
#include "support/Sandbox.h"
#include "support/ScriptedMessageBox.h"

#include <memory>

// A sandbox with an open settings store, the support library over it (quiet windows) and a
// scripted message box. `install()` plays the installer.
class LibraryTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        store = std::make_unique<SettingsStore>(settingsPath());
        ASSERT_TRUE(store->open());
        library = std::make_unique<KVLibrary>(*store, ui);
    }
    void install() { set(KVLibrary::MainKey, "App Path", programDir()); }
    void set(const QString& key, const QString& name, const QVariant& v) {
        store->write(key, name, v,
                     v.typeId() == QMetaType::Int ? SettingsStore::Number : SettingsStore::String);
    }
    void setUser(const QString& name, const QVariant& v) {
        set("\\KelvaneBrowser\\Users\\Default", name, v);
    }
    QVariant get(const QString& key, const QString& name) { return store->read(key, name); }

    std::unique_ptr<SettingsStore> store;
    QuietLibraryUi ui;
    std::unique_ptr<KVLibrary> library;
    ScriptedMessageBox messages;
};
