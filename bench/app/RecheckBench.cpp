// A re-check through the mailbox session with its header cache, as the wizard runs
// it: the cache is filled by a first check, then its newest entries are taken out so
// that a re-check has that many new mails to fetch. MODE "held": the same session
// checks again and holds the parsed records of the older mails; "fresh": a new
// session (a new program run) reads them from the cache file. The cache is
// written outside the timing, as it is after the list is up. One line per run:
//   run <wall seconds> <cpu seconds> <mails> <headers fetched>
// Driven by bench/net/run_bench.py; the password comes from VELMORA_BENCH_PASSWORD.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "net/Pop3Socket.h"
#include "session/HeaderCache.h"
#include "session/MailboxSession.h"

namespace {

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Nobody to ask and nothing to show: the password comes from the environment.
class QuietUser : public MailboxUser {
public:
    void showStatus(Step, const std::string&, const std::string&) override {}
    void showProgress(int, int) override {}
    void hideStatus() override {}
    std::optional<std::string> askPassword(const MailboxAccount&) override { return {}; }
    bool allowPlainText(const std::string&) override { return true; }
    bool trustCertificate(const std::string&, const CertificateProblem&) override { return false; }
    void trace(const std::string& line) override {
        if (line.rfind("POP3: TOP ", 0) == 0)
            ++fetched;
    }
    int fetched = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* password = std::getenv("VELMORA_BENCH_PASSWORD");
    if (argc < 4 || password == nullptr) {
        std::fprintf(stderr,
                     "usage: velmora_recheck_bench HOST PORT USER [NEW [RUNS [held|fresh]]]\n");
        return 2;
    }
    const int fresh = argc > 4 ? std::atoi(argv[4]) : 10;
    const int runs = argc > 5 ? std::atoi(argv[5]) : 1;
    const bool held = argc <= 6 || std::string(argv[6]) != "fresh";
    QTemporaryDir dir;
    StartWinSock();
    QuietUser user;
    MailboxSession session(user);
    SessionSettings settings;
    settings.account.server = argv[1];
    settings.account.port = argv[2];
    settings.account.user = argv[3];
    settings.account.password = password;
    settings.cacheDir = dir.path();
    const std::string identity = HeaderCache::identityOf(
        settings.account.user, settings.account.server, settings.account.port);
    if (!session.retrieveHeaders(settings).ok)
        return 1;
    session.logoutMailbox();
    session.writeCache();
    for (int r = 0; r < runs; ++r) {
        // The newest mails are "new": out of the cache.
        std::vector<HeaderCacheEntry> entries;
        for (const auto& mail : session.mails())
            entries.push_back({std::string(session.scanIds()[std::size_t(mail->msgNumber - 1)]),
                               mail->size, mail->source});
        entries.resize(entries.size() > std::size_t(fresh) ? entries.size() - std::size_t(fresh)
                                                           : 0);
        HeaderCache(dir.path(), identity, settings.previewLines).save(entries);
        // Nor are their records held: they are new to this session too.
        std::sort(session.mails().begin(), session.mails().end(),
                  [](const auto& a, const auto& b) { return a->msgNumber < b->msgNumber; });
        session.mails().resize(entries.size());
        std::unique_ptr<MailboxSession> newRun;
        if (!held)
            newRun = std::make_unique<MailboxSession>(user);
        MailboxSession& checking = held ? session : *newRun;
        user.fetched = 0;
        const double wall0 = seconds(CLOCK_MONOTONIC);
        const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
        if (!checking.retrieveHeaders(settings).ok)
            return 1;
        checking.logoutMailbox();
        const double wall = seconds(CLOCK_MONOTONIC) - wall0;
        const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        checking.writeCache();
        std::printf("run %.6f %.6f %d %d\n", wall, cpu, int(checking.mails().size()), user.fetched);
        if (!held) {
            // The next run trims the held session's list as before.
            if (!session.retrieveHeaders(settings).ok)
                return 1;
            session.logoutMailbox();
            session.writeCache();
        }
        std::fflush(stdout);
    }
    StopWinSock();
    return 0;
}
