// Costs on the paths that run once per mail or per trace line.
#include "util/CommandLine.h"
#include "util/SystemErrorText.h"

#ifdef VELMORA_BENCH_WINDOWS
#include "app/StatusForm.h"
#include "app/TraceForm.h"
#include <QApplication>
#endif

#include <benchmark/benchmark.h>

static void BM_splitCommandLine(benchmark::State& state) {
    // Mixes a quoted path with blanks, a bare option, a quoted argument with a comma and blank,
    // and a last unquoted word.
    const std::string target = "\"/opt/My Mail/bin/mail client\" -compose \"to=a@b.c, d@e.f\" --x";
    for (auto _ : state) {
        // A new vector for each pass, so the cost of allocating the words is included.
        std::vector<std::string> words;
        splitCommandLine(target, words);
        benchmark::DoNotOptimize(words);
    }
}
BENCHMARK(BM_splitCommandLine);

static void BM_systemErrorText(benchmark::State& state) {
    std::int32_t code = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(systemErrorText(code));
        // 37 and 2500 share no factor, so all codes from 0 to 2499 come up before one repeats (0,
        // 37 ... 2479, 16 ...), and successive calls never ask for the same code.
        code = (code + 37) % 2500;
    }
}
BENCHMARK(BM_systemErrorText);

#ifdef VELMORA_BENCH_WINDOWS
// One call per fetched header; only a few repaint the bar.
static void BM_statusSetProgress(benchmark::State& state) {
    TStatusForm form;
    form.show();
    int i = 0;
    for (auto _ : state) {
        // The position runs from 0 to 99999 and then starts again.
        form.setProgress(i % 100000, 100000);
        ++i;
    }
}
BENCHMARK(BM_statusSetProgress);

static void BM_traceLine(benchmark::State& state) {
    TTraceForm trace;
    trace.setLimitBytes(1024 * 1024);
    const std::string line = "WINSOCK: Received: Subject: a typical header line of a mail";
    for (auto _ : state)
        trace.traceLine(line);
}
BENCHMARK(BM_traceLine);

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, which is when Qt chooses its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
#else
// The benchmarks left in this build use no widgets, so the library's own main will do.
BENCHMARK_MAIN();
#endif
