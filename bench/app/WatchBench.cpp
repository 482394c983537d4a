// Memory of the background over a day of checks: 1,440 checks of one account (one a
// minute for 24 hours) through the background watch against the private dovecot, a new
// mail every 60 checks, the clock moved by the benchmark. Prints the resident set after
// the first check and every 144th:
//   check <n> rss_kib <resident KiB> notified <new-mail checks>
// Run: tests/fixtures/dovecot.sh start DIR, then VELMORA_DOVECOT_DIR=DIR
//   tests/watch/with-private-bus.sh build-rel/bench/app/velmora_watch_bench [CHECKS]
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "settings/ConfigDir.h"
#include "settings/SettingsStore.h"
#include "tests/support/Dovecot.h"
#include "watch/BackgroundWatch.h"

namespace {

long residentKib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

class BenchClock : public WatchClock {
public:
    std::int64_t nowMs() const override { return now; }
    void wakeAt(std::int64_t atMs) override { wanted = atMs; }
    std::int64_t now = 0;
    std::int64_t wanted = -1;
};

std::string mail(int n) {
    return "From: Sender " + std::to_string(n) + " <s" + std::to_string(n) +
           "@example.org>\r\nSubject: Mail number " + std::to_string(n) + "\r\nMessage-ID: <b" +
           std::to_string(n) + "@example.org>\r\n\r\n" + std::string(2000, 'x') + "\r\n";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int checks = argc > 1 ? std::atoi(argv[1]) : 1440;
    QTemporaryDir dir;
    setConfigDir(dir.path() + "/config");
    const DovecotServer dovecot = DovecotServer::fromEnvironment();
    std::vector<std::string> mails;
    for (int i = 1; i <= 50; ++i)
        mails.push_back(mail(i));
    DovecotMailbox box = dovecot.createMailbox(mails);

    TOptions options;
    TAccount account;
    account.name = "Bench";
    account.userId = box.user;
    account.password = box.password;
    account.savePassword = true;
    account.popServer = dovecot.host();
    account.port = std::to_string(dovecot.port());
    account.security = 0;
    account.backgroundCheck = true;
    account.checkInterval = 1;
    options.accounts.append(account.name, account);
    options.rules.blocked = {"*@example.org"};
    writeFirstTimeDefaults();
    saveSettings(options, false, false);

    BenchClock clock;
    BackgroundWatch watch(dir.path() + "/cache", nullptr, &clock);
    int notified = 0;
    int seen = 0;
    QObject::connect(&watch, &BackgroundWatch::stateChanged, [&] {
        const int waiting = watch.accounts().value("Bench").waiting;
        if (waiting != seen)
            ++notified;
        seen = waiting;
    });
    watch.reloadSettings();
    for (int n = 1; n <= checks; ++n) {
        if (n % 60 == 0)
            dovecot.addMail(box, mail(50 + n / 60));
        clock.now = std::max(clock.now, clock.wanted);
        watch.scheduler().wake();
        // Let the notification calls and their answers go their way.
        QCoreApplication::processEvents();
        if (watch.checks() != n) {
            std::fprintf(stderr, "check %d did not run\n", n);
            return 1;
        }
        if (n == 1 || n % 144 == 0)
            std::printf("check %d rss_kib %ld notified %d\n", n, residentKib(), notified);
        std::fflush(stdout);
    }
    return 0;
}
