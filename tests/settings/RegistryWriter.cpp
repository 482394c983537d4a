// Writes <count> integers named <prefix>0.. into key "\Software\T", one commit each.
// A commit refused because another writer held the lock too long is tried again, as
// the user is told to: the test is about lost values, not about the lock's patience.
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "settings/Registry.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const std::string prefix = argv[2];
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        for (int attempt = 1;; ++attempt) {
            try {
                Registry reg(file);
                reg.openKey("\\Software\\T", true);
                reg.writeInteger(prefix + std::to_string(i), i);
                reg.closeKey();
                break;
            } catch (const Exception& e) {
                const bool busy =
                    std::string(e.what()).find("another running copy") != std::string::npos;
                if (!busy || attempt == 20) {
                    std::fprintf(stderr, "%s\n", e.what());
                    return 1;
                }
            }
        }
    }
    return 0;
}
