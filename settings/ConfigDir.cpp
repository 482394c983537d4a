/*
 * Works out the folders and file paths afresh on each call from one shared override, so a path
 * fetched before setConfigDir keeps the earlier location.
 */
#include "settings/ConfigDir.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString& overrideDir() {
    static QString dir;
    return dir;
}
} // namespace

void setConfigDir(const QString& dir) {
    // Made absolute so a later change of working directory cannot move it; empty is kept apart
    // because QDir would take it as the current directory.
    overrideDir() = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString configDirOverride() {
    return overrideDir();
}

QString configDir() {
    if (!overrideDir().isEmpty())
        return overrideDir();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/velmora");
}

QString dataDir() {
    if (!overrideDir().isEmpty())
        return overrideDir();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/velmora");
}

QString settingsFilePath() {
    return configDir() + QStringLiteral("/velmora.ini");
}

QString keyFilePath() {
    return dataDir() + QStringLiteral("/velmora.key");
}
