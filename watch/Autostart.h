#pragma once
// The XDG autostart entry that starts the program in the background at log-in:
// $XDG_CONFIG_HOME/autostart/velmora.desktop.
#include <QString>
#include <QStringList>

QString autostartFilePath();
bool autostartEnabled();
// The entry's text: Exec runs this program with --background (and the extra arguments,
// such as a settings folder), quoted as the desktop entry format wants.
QString autostartEntry(const QString& program, const QStringList& extraArguments = {});
// Writes or removes the entry; false with the reason in the program's words.
bool setAutostart(bool on, const QString& program, const QStringList& extraArguments,
                  QString* error);
