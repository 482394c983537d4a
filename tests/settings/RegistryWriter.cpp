// Writes <count> integers named <prefix>0.. into key "\Software\T", one commit each.
#include <QCoreApplication>
#include <cstdio>

#include "settings/Registry.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const std::string prefix = argv[2];
    const int count = std::atoi(argv[3]);
    try {
        for (int i = 0; i < count; ++i) {
            TRegistry reg(file);
            reg.openKey("\\Software\\T", true);
            reg.writeInteger(prefix + std::to_string(i), i);
            reg.closeKey();
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
