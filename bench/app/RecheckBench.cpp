// A re-check through the mailbox session with its header cache, as the wizard runs
// it: the cache is filled by a first check, then its newest entries are taken out so
// that a re-check has that many new mails to fetch. One line per timed re-check:
//   run <wall seconds> <cpu seconds> <mails> <headers fetched>
// Driven by bench/net/run_bench.py; the password comes from VELMORA_BENCH_PASSWORD.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>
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
        std::fprintf(stderr, "usage: velmora_recheck_bench HOST PORT USER [NEW [RUNS]]\n");
        return 2;
    }
    const int fresh = argc > 4 ? std::atoi(argv[4]) : 10;
    const int runs = argc > 5 ? std::atoi(argv[5]) : 1;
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
    for (int r = 0; r < runs; ++r) {
        // The newest mails are "new": out of the cache.
        std::vector<HeaderCacheEntry> entries;
        for (const auto& mail : session.mails())
            entries.push_back(
                {session.connection().uniqueId(mail->msgNumber), mail->size, mail->source});
        entries.resize(entries.size() > std::size_t(fresh) ? entries.size() - std::size_t(fresh)
                                                           : 0);
        HeaderCache(dir.path(), identity, settings.previewLines).save(entries);
        user.fetched = 0;
        const double wall0 = seconds(CLOCK_MONOTONIC);
        const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
        if (!session.retrieveHeaders(settings).ok)
            return 1;
        session.logoutMailbox();
        std::printf("run %.6f %.6f %d %d\n", seconds(CLOCK_MONOTONIC) - wall0,
                    seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0, int(session.mails().size()),
                    user.fetched);
        std::fflush(stdout);
    }
    StopWinSock();
    return 0;
}
