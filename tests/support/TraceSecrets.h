#pragma once
// Whether a trace gives a secret away: every line, and every base64 word in it decoded, is
// checked for the secrets and for a SCRAM client proof (",p=").
#include <QByteArray>
#include <QString>
#include <QStringList>

// The first line that holds one; empty when none does.
inline QString secretIn(const QStringList& trace, const QStringList& secrets) {
    for (const QString& line : trace) {
        QStringList views{line};
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const auto decoded = QByteArray::fromBase64Encoding(
                word.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                views << QString::fromLatin1(*decoded);
        }
        for (const QString& view : views) {
            if (view.contains(",p="))
                return line;
            for (const QString& s : secrets)
                if (!s.isEmpty() && view.contains(s))
                    return line;
        }
    }
    return {};
}
