// Settings reads on the start-up path: one open connection, prepared statements reused.
#include "common/Startup.h"
#include "platform/KVLibrary.h"
#include "platform/LibraryUi.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Member order matters: dir, then the store inside it, then ui, then the library over store and
// ui. The constructor opens the store and seeds an App Path under KVLibrary::MainKey, plus 200
// numbers named "Value 0" to "Value 199" under the Default profile key.
struct Fixture {
    QTemporaryDir dir;
    SettingsStore store{dir.path() + "/registry.db"};
    QuietLibraryUi ui;
    KVLibrary library{store, ui};
    Fixture() {
        store.open();
        store.write(KVLibrary::MainKey, "App Path", dir.path() + "/", SettingsStore::String);
        for (int i = 0; i < 200; ++i)
            store.write("\\KelvaneBrowser\\Users\\Default", QString("Value %1").arg(i), i,
                        SettingsStore::Number);
    }
};

class NullMessages : public MessageBox {
public:
    // Answers every message with OK, so no box waits for a user during the loop.
    Answer show(const QString&, Icon, const QString&, Buttons, DefaultButton) override {
        return AnswerOk;
    }
};
} // namespace

static void BM_ReadSetting(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            f.library.ReadSetting("\\KelvaneBrowser\\Users\\Default", "Value 42"));
}
BENCHMARK(BM_ReadSetting);

static void BM_ReadMissingSetting(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.library.ReadSetting("\\KelvaneBrowser\\Users\\Default", "None"));
}
BENCHMARK(BM_ReadMissingSetting);

// The whole first-window settings load, writes included (versions, start time).
static void BM_LoadStartupSettings(benchmark::State& state) {
    Fixture f;
    NullMessages messages;
    const StartupEnvironment env{f.dir.path() + "/", "kelvane", "1.00.0004", "1.00.0002"};
    for (auto _ : state) {
        // A fresh StartupState is made on each pass, so no pass starts from what
        // LoadStartupSettings left in the previous one.
        StartupState s;
        s.versionText = ProgramVersionText();
        benchmark::DoNotOptimize(LoadStartupSettings(s, f.library, messages, env));
    }
}
BENCHMARK(BM_LoadStartupSettings)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
