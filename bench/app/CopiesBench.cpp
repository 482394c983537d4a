// One deletion through the mailbox session, with or without kept copies: a
// size-only check, every mail marked, deleteSelectedMails, log-out. One line:
//   run <wall seconds of the deletion> <cpu seconds> <mails deleted> <peak RSS KB>
// With "sample" the resident memory is also read every 20 ms during the deletion
// and printed as "rss <min KB> <max KB>". Driven by bench/app/run_copies_bench.py;
// the password comes from VELMORA_BENCH_PASSWORD.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/resource.h>

#include "net/Pop3Socket.h"
#include "session/MailboxSession.h"

namespace {

// Wall and CPU time both come through here; only the difference between two readings of the same
// clock means anything.
double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Reads word by word: the first word of a line is its key, and the number after "VmRSS:" is the
// result. Gives 0 if the file can't be read or has no such key.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        // Drops the rest of the line, so that the next word read is a key again and not a value.
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

// Lets the run go on with nobody present: plain text is allowed, a problem certificate is refused,
// and a request for a password gets none.
class QuietUser : public MailboxUser {
public:
    void showStatus(Step, const std::string&, const std::string&) override {}
    void showProgress(int, int) override {}
    void hideStatus() override {}
    std::optional<std::string> askPassword(const MailboxAccount&) override { return {}; }
    bool allowPlainText(const std::string&) override { return true; }
    bool trustCertificate(const std::string&, const CertificateProblem&) override { return false; }
    void trace(const std::string&) override {}
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* password = std::getenv("VELMORA_BENCH_PASSWORD");
    if (argc < 5 || password == nullptr) {
        std::fprintf(stderr, "usage: velmora_copies_bench HOST PORT USER copies|plain [sample]\n");
        return 2;
    }
    const bool copies = std::string(argv[4]) == "copies";
    const bool sample = argc > 5 && std::string(argv[5]) == "sample";
    QTemporaryDir dir;
    StartWinSock();
    QuietUser user;
    MailboxSession session(user);
    SessionSettings settings;
    settings.account.server = argv[1];
    settings.account.port = argv[2];
    settings.account.user = argv[3];
    settings.account.password = password;
    settings.sizeOnly = true;
    // The cast comes before the shift because 1 << 40 does not fit a 32-bit int.
    settings.removedSizeLimit = std::int64_t(1) << 40;
    if (copies)
        settings.removedDir = dir.path() + QStringLiteral("/removed/bench");
    if (!session.retrieveHeaders(settings).ok) {
        std::fprintf(stderr, "check failed\n");
        return 1;
    }
    for (auto& mail : session.mails())
        mail->markedForDeletion = true;
    // Both bounds start from a real reading, so a deletion that ends before the first tick prints
    // the same figure twice.
    long low = residentKb();
    long high = low;
    QTimer sampler;
    // main never enters app.exec(), so ticks arrive only while the deletion itself processes
    // events.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const long now = residentKb();
        low = std::min(low, now);
        high = std::max(high, now);
    });
    if (sample)
        sampler.start(20);
    const double wall0 = seconds(CLOCK_MONOTONIC);
    const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const DeletionResult result = session.deleteSelectedMails();
    const double wall = seconds(CLOCK_MONOTONIC) - wall0;
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    // Stopped before the log-out so that low and high cover the deletion alone.
    sampler.stop();
    session.logoutMailbox();
    if (!result.ok) {
        for (const auto& n : result.notices)
            std::fprintf(stderr, "%s\n", n.text.c_str());
        return 1;
    }
    rusage usage{};
    // ru_maxrss is the peak since the process started, so the check and the log-out count too,
    // unlike the sampled range.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("run %.6f %.6f %d %ld\n", wall, cpu, result.deleted, usage.ru_maxrss);
    if (sample)
        std::printf("rss %ld %ld\n", low, high);
    return 0;
}
