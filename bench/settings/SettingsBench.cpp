// Start-up cost of the settings with a desktop bus that accepts and never answers,
// next to the same load with the key file only. Loading never waits for the keyring;
// the first saved password that is needed pays the one bus check.
//   build/bench/settings/bench_settings
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "settings/ConfigDir.h"
#include "settings/KeyStore.h"
#include "settings/SettingsStore.h"

namespace {

QTemporaryDir* dir = nullptr;
QLocalServer* silentBus = nullptr;

void prepare() {
    TOptions o;
    for (int i = 0; i < 3; ++i) {
        TAccount a;
        a.name = "account " + std::to_string(i);
        a.userId = "user" + std::to_string(i);
        a.popServer = "pop.example";
        a.password = "secret" + std::to_string(i);
        a.savePassword = true;
        o.accounts.append(a);
    }
    qputenv("VELMORA_KEY_BACKEND", "file");
    setConfigDir(dir->path());
    saveSettings(o, false, false);
}

void loadWith(benchmark::State& state, const char* backend, bool openPassword) {
    qputenv("VELMORA_KEY_BACKEND", backend);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir->filePath("bus")));
    for (auto _ : state) {
        KeyStore::reset();
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        benchmark::DoNotOptimize(loadSettingsAtStartup(o, firstTime, sizeOnly));
        if (openPassword)
            benchmark::DoNotOptimize(openSavedPassword(o));
    }
}

void BM_loadSettings_keyFileOnly(benchmark::State& state) {
    loadWith(state, "file", false);
}
void BM_loadSettings_silentBus(benchmark::State& state) {
    loadWith(state, "", false);
}
void BM_loadAndFirstPassword_silentBus(benchmark::State& state) {
    loadWith(state, "", true);
}

} // namespace

BENCHMARK(BM_loadSettings_keyFileOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loadSettings_silentBus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loadAndFirstPassword_silentBus)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir d;
    dir = &d;
    // Accepts every connection and never says a word.
    QLocalServer bus;
    bus.listen(d.filePath("bus"));
    silentBus = &bus;
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
