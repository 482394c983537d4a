// The settings file as the registry reads it: any bytes in the file, then
// every key the text names opened and each of its values read as every type.
// A file that does not parse is kept aside by the registry; that copy and the
// queued problem are cleared after each input.
#include "settings/Registry.h"
#include "settings/SettingsStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// "\Software\..." paths of the sections and of the keys of "name=value" lines.
std::set<std::string> keysNamed(const QByteArray& text) {
    std::set<std::string> keys = {"\\", settingsKeyPath, accountsKeyPath, programsKeyPath};
    QByteArray section;
    for (const QByteArray& raw : text.split('\n')) {
        if (keys.size() >= 16)
            break;
        const QByteArray line = raw.trimmed();
        QByteArray path;
        if (line.startsWith('[') && line.contains(']')) {
            section = line.mid(1, line.indexOf(']') - 1);
            path = section;
        } else if (const qsizetype eq = line.indexOf('='); eq > 0) {
            const QByteArray name = line.left(eq).trimmed().replace('/', '\\');
            const qsizetype last = name.lastIndexOf('\\');
            path = section + (last > 0 ? "\\" + name.left(last) : QByteArray());
        }
        if (!path.isEmpty())
            keys.insert("\\Software\\" + path.replace('/', '\\').toStdString());
    }
    return keys;
}

void readAll(Registry& reg) {
    for (const std::string& name : reg.valueNames()) {
        (void)reg.valueExists(name);
        (void)reg.getDataType(name);
        (void)reg.getDataSize(name);
        (void)reg.readInteger(name, -1);
        (void)reg.readBool(name, false);
        try {
            (void)reg.readString(name);
        } catch (const ERegistryException&) {
        }
        try {
            (void)reg.readBinary(name);
        } catch (const ERegistryException&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Removed with what the registry left in it when the fuzzer exits.
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/velmora-fuzz-XXXXXX"));
    static const QString file = dir.filePath(QStringLiteral("settings.ini"));
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size())
            std::abort();
    }
    {
        Registry reg(file);
        for (const std::string& key : keysNamed(text)) {
            (void)reg.keyExists(key);
            if (reg.openKey(key, false))
                readAll(reg);
        }
    }
    if (!Registry::lastKeptAside().isEmpty())
        QFile::remove(Registry::lastKeptAside());
    (void)takeSettingsProblems();
    return 0;
}
