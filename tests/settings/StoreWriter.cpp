// A copy of the program's settings store in a process of its own, for the tests of
// saves that run at once or are killed.
//   store_writer <dir> change <account> <userId> <barrier file>
//     loads, waits until the barrier file exists, sets that account's user id, saves.
//   store_writer <dir> loop
//     loads, then saves changed settings again and again until killed.
//   store_writer <dir> turn <position> <name>
//     starts as the program does, waits (at most 30 s) until the file holds <position>
//     accounts, loads, adds its own account <name> after them and saves; fails when a
//     load calls the file damaged.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cstdio>

#include "settings/ConfigDir.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"

namespace {

// The stored number of accounts, read without the load's repair of a damaged file.
int storedAccounts() {
    Registry reg;
    if (!reg.openKey(settingsKeyPath, false))
        return -1;
    return reg.readInteger("accountCount", -1);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    setConfigDir(QString::fromLocal8Bit(argv[1]));
    const std::string mode = argv[2];
    try {
        TOptions options;
        bool firstTime = true, sizeOnly = false;
        const auto shown = loadSettingsAtStartup(options, firstTime, sizeOnly);
        for (const std::string& p : shown)
            std::fprintf(stderr, "%s\n", p.c_str());
        if (mode == "change" && argc == 6) {
            const int account = std::atoi(argv[3]);
            while (!QFile::exists(QString::fromLocal8Bit(argv[5])))
                QThread::usleep(200);
            options.accounts.entry(account).userId = argv[4];
            saveSettings(options, firstTime, sizeOnly);
            return 0;
        }
        if (mode == "turn" && argc == 5) {
            const int position = std::atoi(argv[3]);
            const QDeadlineTimer deadline(30000);
            while (storedAccounts() != position) {
                if (deadline.hasExpired()) {
                    std::fprintf(stderr, "account %d: the file never held %d accounts (%d)\n",
                                 position, position, storedAccounts());
                    return 1;
                }
                QThread::msleep(5);
            }
            loadSettings(options, firstTime, sizeOnly);
            // A file called damaged on the way is a fault even when the load repaired it.
            const auto problems = takeSettingsProblems();
            for (const std::string& p : problems)
                std::fprintf(stderr, "account %d: %s\n", position, p.c_str());
            if (!shown.empty() || !problems.empty())
                return 1;
            TAccount a;
            a.name = argv[4];
            a.userId = a.name + "-user";
            a.popServer = "pop.example";
            options.accounts.append(a);
            saveSettings(options, false, sizeOnly);
            return 0;
        }
        if (mode == "loop") {
            for (int n = 0;; ++n) {
                options.previewLines = n % 1000;
                TAccount& a = options.accounts.entry(n % options.accounts.count());
                a.password = "pass-" + std::to_string(n);
                a.name = "account " + std::to_string(n);
                options.accounts.setDisplayString(n % options.accounts.count(), a.name);
                saveSettings(options, false, sizeOnly);
                std::fprintf(stdout, "%d\n", n);
                std::fflush(stdout);
            }
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
