#pragma once
// The mail programs installed on this computer, as the desktop knows them:
// the applications whose desktop entries list the category Email, in the XDG
// data folders, with the desktop's default mail handler first.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct InstalledMailProgram {
    QString desktopId; // "org.example.Mail.desktop"
    QString name;      // the entry's Name
    QString command;   // its Exec without the desktop's field codes
};

// One desktop entry's text; nothing when it is no visible mail application.
std::optional<InstalledMailProgram> parseMailDesktopEntry(const QByteArray& text,
                                                          const QString& desktopId);

// Every installed one, each id once (the first folder of the XDG order wins),
// the default mail handler (xdg-mime) first, then by name.
QList<InstalledMailProgram> installedMailPrograms();
