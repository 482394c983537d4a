/*
 * Walks the XDG application folders for desktop entries, turns each file into a program record or
 * rejects it, and sorts what is left. The walk settles an entry's id and which of several files
 * with one id counts; the parser sees only the text and id it is given. The default handler comes
 * from an external process, so a call can block for about four seconds when that tool hangs.
 */
#include "ui/InstalledMailPrograms.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The desktop's field codes (%u, %F ...) stand for what a launcher passes;
// the program is started without them. "%%" is a percent sign.
QString withoutFieldCodes(const QString& exec) {
    QString out;
    // A code is dropped together with its percent sign, and a lone "%" at the very end is kept.
    // "mailer %u 50%%" first becomes "mailer  50%", and simplified() then closes the gap to
    // "mailer 50%".
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] != QLatin1Char('%') || i + 1 >= exec.size()) {
            out += exec[i];
            continue;
        }
        ++i;
        if (exec[i] == QLatin1Char('%'))
            out += QLatin1Char('%');
    }
    return out.simplified();
}

QString defaultMailHandler() {
    QProcess xdgMime;
    xdgMime.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                               QStringLiteral("x-scheme-handler/mailto")});
    // A desktop without the tool, or one that hangs, only loses the ordering.
    if (!xdgMime.waitForFinished(3000)) {
        // The second wait lets the killed process end before the QProcess goes out of scope.
        xdgMime.kill();
        xdgMime.waitForFinished(1000);
        return {};
    }
    // The tool ends its answer with a newline; untrimmed, it would equal no desktopId.
    return QString::fromUtf8(xdgMime.readAllStandardOutput().left(1024)).trimmed();
}

} // namespace

std::optional<InstalledMailProgram> parseMailDesktopEntry(const QByteArray& text,
                                                          const QString& desktopId) {
    InstalledMailProgram program;
    program.desktopId = desktopId;
    bool inEntry = false;
    bool application = false;
    bool mail = false;
    bool hidden = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            // Other groups, such as desktop actions, have a Name and Exec of their own that would
            // overwrite the program's.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inEntry || line.startsWith('#') || eq < 0)
            continue;
        // Only the first "=" splits, so a value may contain more of them. A translated key such as
        // "Name[de]" equals none of the keys below and is passed over.
        const QByteArray key = line.left(eq).trimmed();
        const QString value = QString::fromUtf8(line.mid(eq + 1).trimmed());
        if (key == "Type")
            application = value == QLatin1String("Application");
        else if (key == "Name")
            program.name = value;
        else if (key == "Exec")
            program.command = withoutFieldCodes(value);
        else if (key == "Categories")
            mail = value.split(QLatin1Char(';')).contains(QLatin1String("Email"));
        else if (key == "NoDisplay" || key == "Hidden")
            hidden = hidden || value == QLatin1String("true");
    }
    // Once set, hidden stays set: NoDisplay=true followed by Hidden=false still rejects the entry.
    if (!application || !mail || hidden || program.name.isEmpty() || program.command.isEmpty())
        return std::nullopt;
    return program;
}

QList<InstalledMailProgram> installedMailPrograms() {
    QList<InstalledMailProgram> found;
    QStringList seen;
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Entries in sub-folders have ids with "-" for "/".
            QString id = path.mid(dir.size() + 1);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // The id is noted before the file is opened or judged, so a hidden entry in an earlier
            // folder also masks a visible one with the same id in a later folder.
            seen << id;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            if (auto program = parseMailDesktopEntry(file.read(64 * 1024), id))
                found << *program;
        }
    }
    // With nothing to sort, the external process is not started.
    const QString preferred = found.isEmpty() ? QString() : defaultMailHandler();
    std::stable_sort(found.begin(), found.end(),
                     [&](const InstalledMailProgram& a, const InstalledMailProgram& b) {
                         const bool aFirst = a.desktopId == preferred;
                         const bool bFirst = b.desktopId == preferred;
                         if (aFirst != bFirst)
                             return aFirst;
                         return a.name.localeAwareCompare(b.name) < 0;
                     });
    return found;
}
