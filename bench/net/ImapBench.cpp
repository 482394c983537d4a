// Login, SELECT, the one UID FETCH of every mail's size, flags, header and first
// bytes, Logout with TImapSocket (the IMAP scan's path); one line per run:
//   run <wall seconds> <cpu seconds> <mails> <bytes of all headers and texts>
// The password comes from VELMORA_BENCH_PASSWORD so that it is not on the command line.

#include "net/ImapSocket.h"
#include "net/Pop3Auth.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int usage() {
    std::fprintf(stderr, "usage: velmora_imap_bench HOST PORT USER [PREVIEW_BYTES [RUNS]]\n"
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
    const long preview = argc > 4 ? std::atol(argv[4]) : 1024;
    const int runs = argc > 5 ? std::atoi(argv[5]) : 1;

    StartWinSock();
    int status = 0;
    for (int r = 0; r < runs && status == 0; ++r) {
        TImapSocket client;
        client.server = argv[1];
        client.port = argv[2];
        client.account = argv[3];
        client.password = password;
        client.signIn = signInPassword;
        const double wall0 = seconds(CLOCK_MONOTONIC);
        const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
        std::size_t bytes = 0;
        std::size_t mails = 0;
        try {
            client.Login();
            client.Select("INBOX", true);
            client.FetchHeaders(std::size_t(preview), [&](ImapMail mail) {
                bytes += mail.header.size() + mail.text.size();
                ++mails;
            });
            client.Logout();
        } catch (const EWinSockError& e) {
            std::fprintf(stderr, "velmora_imap_bench: %s\n", e.message().c_str());
            status = 1;
            break;
        }
        std::printf("run %.6f %.6f %zu %zu\n", seconds(CLOCK_MONOTONIC) - wall0,
                    seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0, mails, bytes);
        std::fflush(stdout);
    }
    StopWinSock();
    return status;
}
