// A re-check through the mailbox session with its header cache, as the wizard runs
// it: the cache is filled by a first check, then its newest entries are taken out so
// that a re-check has that many new mails to fetch. One line per timed re-check:
//   run <wall seconds> <cpu seconds> <mails> <headers fetched>
// Driven by bench/net/run_bench.py; the password comes from VELMORA_BENCH_PASSWORD.
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/HeaderCache.h"
#include "app/MailboxSession.h"
#include "net/Pop3Socket.h"

namespace {

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* password = std::getenv("VELMORA_BENCH_PASSWORD");
    if (argc < 4 || password == nullptr) {
        std::fprintf(stderr, "usage: velmora_recheck_bench HOST PORT USER [NEW [RUNS]]\n");
        return 2;
    }
    const int fresh = argc > 4 ? std::atoi(argv[4]) : 10;
    const int runs = argc > 5 ? std::atoi(argv[5]) : 1;
    QTemporaryDir dir;
    StartWinSock();
    MailboxSession session(nullptr);
    session.pop3 = std::make_unique<TPop3Socket>();
    session.pop3->password = password;
    session.cacheDir = dir.path();
    int fetched = 0;
    session.pop3->onTrace = [&](const std::string& line) {
        if (line.rfind("POP3: TOP ", 0) == 0)
            ++fetched;
    };
    MailboxAccount account;
    account.server = argv[1];
    account.port = argv[2];
    account.user = argv[3];
    const std::string identity =
        HeaderCache::identityOf(account.user, account.server, account.port);
    if (!session.retrieveHeaders(account, false))
        return 1;
    session.logoutMailbox();
    for (int r = 0; r < runs; ++r) {
        // The newest mails are "new": out of the cache.
        std::vector<HeaderCacheEntry> entries;
        for (const auto& mail : session.mails)
            entries.push_back({session.pop3->uniqueId(mail->msgNumber), mail->size, mail->source});
        entries.resize(entries.size() > std::size_t(fresh) ? entries.size() - std::size_t(fresh)
                                                           : 0);
        HeaderCache(dir.path(), identity, session.previewLines).save(entries);
        fetched = 0;
        const double wall0 = seconds(CLOCK_MONOTONIC);
        const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
        if (!session.retrieveHeaders(account, false))
            return 1;
        session.logoutMailbox();
        std::printf("run %.6f %.6f %d %d\n", seconds(CLOCK_MONOTONIC) - wall0,
                    seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0, int(session.mails.size()), fetched);
        std::fflush(stdout);
    }
    StopWinSock();
    return 0;
}
