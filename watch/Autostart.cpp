/*
 * Switches the start at log-in on and off by writing or deleting one desktop entry. The file's
 * presence is the whole state: autostartEnabled checks that it exists and does not read it.
 * setAutostart gets the text from autostartEntry, which passes the program and the extra arguments
 * through execArgument before joining them with spaces.
 */
#include "watch/Autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// An argument of Exec: quoted when it holds a reserved character, with ", `, $ and the
// backslash escaped inside the quotes; then the value's own escape doubles each backslash.
QString execArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs the quotes too, or it would vanish between the spaces.
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString out = argument;
    if (quote) {
        out.clear();
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out = QLatin1Char('"') + out + QLatin1Char('"');
    }
    // A field code's percent sign is written twice.
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Runs after the quoting, so the backslashes added there are doubled as well: a$b becomes
    // "a\$b" and then "a\\$b" in the file.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return out;
}

} // namespace

QString autostartFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/velmora.desktop");
}

bool autostartEnabled() {
    return QFile::exists(autostartFilePath());
}

QString autostartEntry(const QString& program, const QStringList& extraArguments) {
    QStringList exec{execArgument(program), QStringLiteral("--background")};
    for (const QString& argument : extraArguments)
        exec << execArgument(argument);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Velmora\n"
                          "Comment=Checks your mailboxes in the background\n"
                          "Exec=%1\n"
                          "Icon=velmora\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(exec.join(QLatin1Char(' ')));
}

bool setAutostart(bool on, const QString& program, const QStringList& extraArguments,
                  QString* error) {
    const QString path = autostartFilePath();
    if (!on) {
        // An entry that is already gone counts as success.
        if (!QFile::exists(path) || QFile::remove(path))
            return true;
        if (error != nullptr)
            *error = QCoreApplication::translate("Autostart", "Cannot remove %1.").arg(path);
        return false;
    }
    // The autostart folder may not exist yet; if it cannot be made, open() below fails and the
    // error is reported there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Writes to a temporary file that commit() renames over the entry, so a failed write leaves an
    // earlier entry as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(autostartEntry(program, extraArguments).toUtf8()) >= 0 && file.commit())
        return true;
    if (error != nullptr)
        *error = QCoreApplication::translate("Autostart", "Cannot write %1: %2")
                     .arg(path, file.errorString());
    return false;
}
