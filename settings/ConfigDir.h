#pragma once
// Where the program keeps its files. By default the settings go to the user's config
// location and the password key file to the user's data location (XDG variables
// honoured); setConfigDir puts every file of the program under one folder instead.
#include <QString>

// An empty dir returns to the default locations.
void setConfigDir(const QString& dir);
// The folder given to setConfigDir, or empty.
QString configDirOverride();

// Folder of the settings file (created on demand by the store, not here).
QString configDir();
// Folder of the key file.
QString dataDir();

QString settingsFilePath();
QString keyFilePath();
