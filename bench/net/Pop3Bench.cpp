// Login, Top of every mail, Logout with TPop3Socket, one command at a time
// ("lockstep") or through TopMany ("pipelined", the scan's own path); one line per run:
//   run <wall seconds> <cpu seconds> <mails> <bytes of all Top texts>
// The password comes from VELMORA_BENCH_PASSWORD so that it is not on the command line.

#include "net/Pop3Socket.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int usage() {
    std::fprintf(stderr,
                 "usage: velmora_pop3_bench HOST PORT USER [LINES [RUNS [lockstep|pipelined "
                 "[WINDOW]]]]\n"
                 "       (password in VELMORA_BENCH_PASSWORD)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return usage();
    const char* password = std::getenv("VELMORA_BENCH_PASSWORD");
    if (!password)
        return usage();
    const int lines = argc > 4 ? std::atoi(argv[4]) : 10;
    const int runs = argc > 5 ? std::atoi(argv[5]) : 1;
    const std::string mode = argc > 6 ? argv[6] : "lockstep";
    // recheck10: what a check with a header cache fetches when 10 mails are new.
    if (mode != "lockstep" && mode != "pipelined" && mode != "recheck10")
        return usage();
    const long window = argc > 7 ? std::atol(argv[7]) : 0;

    StartWinSock();
    int status = 0;
    for (int r = 0; r < runs && status == 0; ++r) {
        TPop3Socket client;
        client.server = argv[1];
        client.port = argv[2];
        client.account = argv[3];
        client.password = password;
        client.lockstepOnly = mode == "lockstep";
        if (window > 0)
            client.topWindow = std::size_t(window);
        const double wall0 = seconds(CLOCK_MONOTONIC);
        const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
        std::size_t bytes = 0;
        try {
            client.Login();
            if (mode == "lockstep") {
                for (int n = 1; n <= client.mailCount(); ++n)
                    bytes += client.Top(n, lines).size();
            } else {
                std::vector<int> numbers;
                for (int n = mode == "recheck10" ? std::max(client.mailCount() - 9, 1) : 1;
                     n <= client.mailCount(); ++n)
                    numbers.push_back(n);
                client.TopMany(numbers, lines,
                               [&](std::size_t, std::string text, bool) { bytes += text.size(); });
            }
            client.Logout();
        } catch (const EWinSockError& e) {
            std::fprintf(stderr, "velmora_pop3_bench: %s\n", e.message().c_str());
            status = 1;
            break;
        }
        std::printf("run %.6f %.6f %d %zu\n", seconds(CLOCK_MONOTONIC) - wall0,
                    seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0, client.mailCount(), bytes);
        std::fflush(stdout);
    }
    StopWinSock();
    return status;
}
