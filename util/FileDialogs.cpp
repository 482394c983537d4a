/*
 * Sends open and save requests through prompt(), so an installed handler can answer them in place
 * of a real dialog, and converts filter strings for the dialog that Qt shows.
 */
#include "util/FileDialogs.h"

#include "util/DisplayText.h"

namespace {

std::string fileDialog(PromptKind kind, const FileDialogOptions& options) {
    PromptRequest r;
    r.kind = kind;
    r.file = options;
    return prompt(r).path;
}

} // namespace

std::string openFileDialog(const FileDialogOptions& options) {
    return fileDialog(PromptKind::OpenFile, options);
}

std::string saveFileDialog(const FileDialogOptions& options) {
    return fileDialog(PromptKind::SaveFile, options);
}

QStringList toQtNameFilters(const std::string& filter) {
    QStringList result;
    const QStringList parts = toDisplay(filter).split(QLatin1Char('|'));
    // Parts are taken in pairs of label and patterns; a last label without patterns is dropped,
    // and an empty filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (!t.isEmpty())
                patterns << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
        }
        if (patterns.isEmpty())
            continue;
        // Qt takes the patterns from the last parentheses of a filter, so the
        // label keeps its own wording and the real patterns follow it.
        const QString joined = patterns.join(QLatin1Char(' '));
        // "Text (*.txt)" with *.txt stays as it is. "All Files (*.*)" with *.* becomes "All Files
        // (*.*) (*)", because its own parentheses do not hold the converted pattern.
        if (!label.endsWith(QLatin1Char(')')) ||
            !label.endsWith(QLatin1Char('(') + joined + QLatin1Char(')')))
            label += QStringLiteral(" (") + joined + QLatin1Char(')');
        result << label.trimmed();
    }
    return result;
}
