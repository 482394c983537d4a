// A copy of the program's settings store in a process of its own, for the tests of
// saves that run at once or are killed.
//   store_writer <dir> change <account> <userId> <barrier file>
//     loads, waits until the barrier file exists, sets that account's user id, saves.
//   store_writer <dir> loop
//     loads, then saves changed settings again and again until killed.
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

#include "settings/ConfigDir.h"
#include "settings/SettingsStore.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    setConfigDir(QString::fromLocal8Bit(argv[1]));
    const std::string mode = argv[2];
    try {
        TOptions options;
        bool firstTime = true, sizeOnly = false;
        for (const std::string& p : loadSettingsAtStartup(options, firstTime, sizeOnly))
            std::fprintf(stderr, "%s\n", p.c_str());
        if (mode == "change" && argc == 6) {
            const int account = std::atoi(argv[3]);
            while (!QFile::exists(QString::fromLocal8Bit(argv[5])))
                QThread::usleep(200);
            options.accounts.entry(account).userId = argv[4];
            saveSettings(options, firstTime, sizeOnly);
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
