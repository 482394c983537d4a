// What the wizard adds to a header scan: the same scripted mailbox read by the bare
// client, by the client plus the header parser, and by retrieveHeaders with its
// status window and progress bar (run: bench/app/bench_wizardscan).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "mail/HeaderParser.h"
#include "net/Pop3Socket.h"
#include "settings/ConfigDir.h"
#include "tests/support/FakePop3Server.h"

namespace {

// Used in the scripted TOP commands, the bare client's Top calls and the wizard's options, which
// must agree: with 10, mail 3 is asked for as "TOP 3 10".
const int previewLines = 10;

std::string topReply(int n) {
    std::string text = "+OK\r\nFrom: Sender " + std::to_string(n) +
                       " <s@example.org>\r\nTo: jane@example.net\r\nSubject: Mail number " +
                       std::to_string(n) + "\r\nDate: Mon, 7 Dec 2026 10:00:00 +0000\r\n\r\n";
    for (int i = 0; i < previewLines; ++i)
        text += "A line of the body text of this mail.\r\n";
    // A line holding a single dot ends a multi-line POP3 reply. No line built above starts with a
    // dot, so none needs dot-stuffing.
    return text + ".\r\n";
}

// Lays down one whole session in the order the commands are expected, from USER to QUIT. Client
// and wizard benchmarks share it, so their times compare the same dialogue. The 600 bytes per mail
// are a nominal size, not measured from topReply: 1000 mails give "+OK 1000 600000".
void script(FakePop3Server& server, int count) {
    server.expect("USER jane", "+OK\r\n");
    server.expect("PASS secret", "+OK\r\n");
    server.expect("STAT",
                  "+OK " + std::to_string(count) + " " + std::to_string(count * 600) + "\r\n");
    std::string list = "+OK\r\n";
    for (int i = 1; i <= count; ++i)
        list += std::to_string(i) + " 600\r\n";
    server.expect("LIST", list + ".\r\n");
    for (int i = 1; i <= count; ++i)
        server.expect("TOP " + std::to_string(i) + " " + std::to_string(previewLines), topReply(i));
    server.expect("QUIT", "+OK\r\n");
}

// Registered twice below, without and with parsing; the difference between the two times is what
// parseMail adds to the bare transfer.
void BM_ClientScan(benchmark::State& state, bool parse) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Each pass needs a new server, as the script covers one session ending in QUIT. Building
        // the replies stays outside the timing.
        state.PauseTiming();
        FakePop3Server server;
        script(server, count);
        TPop3Socket pop3;
        pop3.server = server.host();
        pop3.port = server.portText();
        pop3.account = "jane";
        pop3.password = "secret";
        state.ResumeTiming();
        pop3.Login();
        for (int n = 1; n <= pop3.mailCount(); ++n) {
            const std::string text = pop3.Top(n, previewLines);
            if (parse) {
                TMail mail;
                parseMail(text, mail);
                benchmark::DoNotOptimize(mail.subject);
            }
        }
        pop3.Logout();
    }
    // Counts mails as items, so the reported rate is mails per second and can be compared between
    // mailbox sizes.
    state.SetItemsProcessed(state.iterations() * count);
}

// Drives the mainForm that main has created and shown before the benchmarks run, through the same
// edit fields a user fills in.
void BM_WizardScan(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        FakePop3Server server;
        script(server, count);
        mainForm->options.previewLines = previewLines;
        mainForm->popServerEdit->setText(QString::fromStdString(server.host()));
        mainForm->portEdit->setText(QString::fromStdString(server.portText()));
        mainForm->userIDEdit->setText("jane");
        mainForm->passWordEdit->setText("secret");
        state.ResumeTiming();
        if (!mainForm->retrieveHeaders())
            state.SkipWithError("scan failed");
        mainForm->logoutMailbox();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK_CAPTURE(BM_ClientScan, client, false)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClientScan, client_and_parser, true)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WizardScan)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, which picks the platform plugin. A value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared ahead of the windows so that the folder outlives them; it is removed when main
    // returns. Setting it before create() keeps the windows off the user's own settings.
    QTemporaryDir config;
    setConfigDir(config.path());
    ProgramWindows windows;
    windows.create();
    mainForm->show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
