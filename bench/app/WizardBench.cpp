// The real wizard from Next to the list on screen, as a user meets it: a returning
// user's account (first check, no header cache), Next on the welcome page, and the
// clock stops at the first paint of the mail list with its rows. One check per
// process, so that the peak resident memory is this check's. One line:
//   run <wall s> <cpu s> <mails> <peak rss kB> <rss kB> <rss before kB>
// peak and rss are read when the list is painted (an empty mailbox shows no list:
// then when the check has ended); "before" just before Next. Driven by
// bench/app/run_wizard_bench.py; the password comes from VELMORA_BENCH_PASSWORD.
// VELMORA_BENCH_STATE names a folder for what a returning user's last start left
// beside the header cache besides the headers (the server's capabilities): copied
// into the cache folder before Next and back after the check, never the headers.
// With VELMORA_BENCH_EXIT_AT_LIST set the process ends at that paint (times "-").
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "settings/ConfigDir.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "settings/StoredValues.h"
#include "ui/MailListForm.h"
#include "util/Prompter.h"

namespace {

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long statusKb(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, key, n) == 0 && line[n] == ':')
            value = std::atol(line + n + 1);
    std::fclose(f);
    return value;
}

struct Mark {
    double wall = 0;
    double cpu = 0;
    long peak = 0;
    long rss = 0;
    int mails = -1;
};

Mark now() {
    return {seconds(CLOCK_MONOTONIC), seconds(CLOCK_PROCESS_CPUTIME_ID), statusKb("VmHWM"),
            statusKb("VmRSS")};
}

// Stops the clock at the first paint of the list's view once it has rows, and
// closes the list (which logs out).
class ListWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen && watched->parent() != nullptr &&
            watched->parent()->objectName() == QLatin1String("ListBox1")) {
            seen = true;
            at = now();
            at.mails = int(mainForm->mails().size());
            if (exitAtList) {
                // For a heap profiler: its peak is then the one measured here,
                // not the cache's write or the clean-up after the list.
                std::printf("run - - %d %ld %ld -\n", at.mails, at.peak, at.rss);
                // The allocator's view: bytes in use, free but kept, and mapped apart.
                const struct mallinfo2 m = mallinfo2();
                std::printf("malloc in-use %zu free %zu mapped %zu arena %zu\n", m.uordblks,
                            m.fordblks, m.hblkhd, m.arena);
                std::fflush(stdout);
                std::exit(0);
            }
            TmailListForm* list = mainForm->mailListForm;
            QTimer::singleShot(0, list, [list] { list->reject(); });
        }
        return false;
    }
    bool seen = false;
    bool exitAtList = std::getenv("VELMORA_BENCH_EXIT_AT_LIST") != nullptr;
    Mark at;
};

// The capability files of one folder into another (the header cache stays behind).
void copyCapabilities(const QString& from, const QString& to) {
    if (from.isEmpty() || to.isEmpty())
        return;
    QDir().mkpath(to);
    const QStringList names = QDir(from).entryList({QStringLiteral("*.capabilities")}, QDir::Files);
    for (const QString& name : names) {
        QFile::remove(to + QLatin1Char('/') + name);
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* password = std::getenv("VELMORA_BENCH_PASSWORD");
    if (argc < 4 || password == nullptr) {
        std::fprintf(stderr, "usage: velmora_wizard_bench HOST PORT USER [LINES [SECURITY]]\n");
        return 2;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir config;
    setConfigDir(config.path());
    QDir::setCurrent(config.path());
    // Questions are answered yes (plain text on loopback); any other box is a failure.
    bool failed = false;
    setPromptHandler([&failed](const PromptRequest& request) {
        if (request.kind != PromptKind::Confirm) {
            std::fprintf(stderr, "box: %s\n", request.text.c_str());
            failed = true;
        }
        return PromptReply{true, {}};
    });
    TOptions options;
    options.previewLines = argc > 4 ? std::atoi(argv[4]) : 10;
    TAccount account;
    account.name = "Bench";
    account.userId = argv[3];
    account.popServer = argv[1];
    account.port = argv[2];
    account.security = argc > 5 ? std::atoi(argv[5]) : securityNone;
    account.plainTextConsent = true;
    options.accounts.append(account.name, account);
    options.rules = newSettingsRules();
    writeFirstTimeDefaults();
    saveSettings(options, false, false);

    const QString state = qEnvironmentVariable("VELMORA_BENCH_STATE");
    const QString cache = config.path() + QStringLiteral("/cache");
    copyCapabilities(state, cache);

    ProgramWindows windows;
    if (!windows.create())
        return 1;
    TmainForm* form = windows.wizard();
    // Not saved, as a user who does not keep it would type it.
    form->options.accounts[0].password = password;
    form->show();
    ListWatch watch;
    app.installEventFilter(&watch);
    Mark start;
    Mark end;
    QTimer::singleShot(200, form, [&] {
        form->findChild<QRadioButton*>("RetrieveNowRadio")->setChecked(true);
        start = now();
        form->NextButtonClick();
        end = watch.seen ? watch.at : now();
        if (!watch.seen)
            end.mails = int(form->mails().size());
        app.quit();
    });
    app.exec();
    app.removeEventFilter(&watch);
    copyCapabilities(cache, state);
    if (failed)
        return 1;
    std::printf("run %.6f %.6f %d %ld %ld %ld\n", end.wall - start.wall, end.cpu - start.cpu,
                end.mails, end.peak, end.rss, start.rss);
    return 0;
}
