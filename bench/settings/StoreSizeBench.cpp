// Loading and saving a settings file with many accounts (1,000 / 8,000 / 100,000).
// The file is written as text in the stored format, so the same file can be given to
// older builds of the store side by side.
//   build-rel/bench/settings/bench_settings_size --benchmark_repetitions=3
//       --benchmark_report_aggregates_only=true   (see README.md)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

#include "settings/ConfigDir.h"
#include "settings/SettingsStore.h"

namespace {

// Points at the QTemporaryDir on main's stack, so it is null until main sets it and configFor must
// not be called before that.
QTemporaryDir* dir = nullptr;

// One directory per account count, such as "8000" under the temporary directory. writeFile and the
// benchmarks find the same file only because both go through this name.
QString configFor(int accounts) {
    return dir->filePath(QString::number(accounts));
}

std::string dword(int v) {
    char text[16];
    // "dword:" and eight hex digits make 14 characters, 15 with the terminator, so 16 bytes are
    // enough. 10 becomes "dword:0000000a".
    std::snprintf(text, sizeof text, "dword:%08x", static_cast<unsigned>(v));
    return text;
}

// A settings file with this many accounts, as the store writes it.
void writeFile(int accounts) {
    std::string ini = "[Quorvane]\n";
    // Each doubled backslash is a single one in the file: account 5 gets the key
    // Velmora\2.0\Accounts\name5.
    const std::string a = "Velmora\\2.0\\Accounts\\";
    ini += a + "count=" + dword(accounts) + "\n";
    for (int i = 0; i < accounts; ++i) {
        const std::string n = std::to_string(i);
        ini += a + "eClientIndex" + n + "=" + dword(0) + "\n";
        ini += a + "launchEClient" + n + "=" + dword(0) + "\n";
        ini += a + "name" + n + "=account " + n + "\n";
        ini += a + "password" + n + "=\n";
        ini += a + "plainTextConsent" + n + "=" + dword(0) + "\n";
        ini += a + "popServer" + n + "=pop" + n + ".example\n";
        ini += a + "port" + n + "=110\n";
        ini += a + "savePassword" + n + "=" + dword(0) + "\n";
        ini += a + "security" + n + "=" + dword(0) + "\n";
        ini += a + "signIn" + n + "=" + dword(0) + "\n";
        ini += a + "tokenCommand" + n + "=\n";
        ini += a + "trustedCertificate" + n + "=\n";
        ini += a + "userId" + n + "=user" + n + "\n";
    }
    const std::string m = "Velmora\\2.0\\";
    ini += m + "Programs\\count=" + dword(0) + "\n";
    // The number of accounts stands twice in the file, here and in Accounts\count, and both come
    // from the same argument as the loop above.
    ini += m + "accountCount=" + dword(accounts) + "\n";
    ini += m + "defaultAccount=" + dword(0) + "\n";
    ini += m + "enableAutoLogin=" + dword(0) + "\n";
    ini += m + "enableTrace=" + dword(0) + "\n";
    ini += m + "firstTime=" + dword(0) + "\n";
    ini += m + "previewLines=" + dword(10) + "\n";
    ini += m + "programCount=" + dword(0) + "\n";
    ini += m + "serverTimeout=" + dword(60) + "\n";
    ini += m + "sizeOnly=" + dword(0) + "\n";
    ini += m + "version=2.4\n";
    QFile f(configFor(accounts) + "/velmora.ini");
    f.open(QIODevice::WriteOnly);
    // The text goes out in one write, and f closes at the end of the scope, so the file is
    // complete before a benchmark opens it.
    f.write(ini.data(), static_cast<qint64>(ini.size()));
}

void BM_load(benchmark::State& state) {
    const int accounts = static_cast<int>(state.range(0));
    setConfigDir(configFor(accounts));
    for (auto _ : state) {
        // Fresh options for each pass, so no load finds accounts from the one before. Building and
        // destroying them is part of the measured time.
        TOptions o;
        bool firstTime = true, sizeOnly = false;
        loadSettings(o, firstTime, sizeOnly);
        // A load that lost accounts would look fast, so it is reported as an error instead of a
        // time.
        if (o.accounts.count() != accounts)
            state.SkipWithError("not every account was loaded");
        benchmark::DoNotOptimize(o);
    }
}

// A save after a load with one account renamed: the whole file is re-read and written.
void BM_saveOneChange(benchmark::State& state) {
    const int accounts = static_cast<int>(state.range(0));
    setConfigDir(configFor(accounts));
    TOptions o;
    bool firstTime = true, sizeOnly = false;
    // Loaded before the loop, so the time covers the rename and the save but not this load.
    loadSettings(o, firstTime, sizeOnly);
    int n = 0;
    for (auto _ : state) {
        // Renames the middle account, entry 500 of 1,000. The growing number gives every pass a
        // new name; a fixed one would leave nothing changed from the second pass on.
        o.accounts.entry(accounts / 2).name = "renamed " + std::to_string(++n);
        saveSettings(o, firstTime, sizeOnly);
    }
}

// A save in which every account changed.
void BM_saveEverything(benchmark::State& state) {
    const int accounts = static_cast<int>(state.range(0));
    setConfigDir(configFor(accounts));
    TOptions o;
    bool firstTime = true, sizeOnly = false;
    loadSettings(o, firstTime, sizeOnly);
    int n = 0;
    for (auto _ : state) {
        ++n;
        // The n of this pass ends every userId, as in "user0-1" and then "user0-2", so no account
        // keeps its old value. This loop is timed together with the save.
        for (int i = 0; i < accounts; ++i)
            o.accounts.entry(i).userId = "user" + std::to_string(i) + "-" + std::to_string(n);
        saveSettings(o, firstTime, sizeOnly);
    }
}

// One iteration per run, as a pass over 100,000 accounts is long; more samples come from the
// repetitions flag. Every size here needs its file from the list in main.
void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(8000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
}

} // namespace

// Registered first, so by default it reads the files before the save benchmarks rewrite them.
BENCHMARK(BM_load)->Apply(sizes);
BENCHMARK(BM_saveOneChange)->Apply(sizes);
BENCHMARK(BM_saveEverything)->Apply(sizes);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("VELMORA_KEY_BACKEND", "file");
    QTemporaryDir d;
    dir = &d;
    for (int accounts : {1000, 8000, 100000}) {
        // QFile creates no directories, so this has to come before writeFile.
        QDir().mkpath(configFor(accounts));
        writeFile(accounts);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
