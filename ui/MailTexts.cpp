#include "ui/MailTexts.h"

#include "mail/DateTime.h"
#include "mail/GroupedNumber.h"
#include "mime/HeaderText.h"
#include "util/DisplayText.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTime>

namespace {

// A mail date is local wall-clock time without a zone, so a zone name in the
// locale's long format would be made up; it is dropped with its separator.
QString timeFormatWithoutZone(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (!result.isEmpty() && result.back().isSpace())
                result.chop(1);
            continue;
        }
        result += c;
    }
    return result.trimmed();
}

// Two-digit years make the zero date (1899) read as 1999, so the year is
// always written in full.
QString shortDateFormatFullYear(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

} // namespace

QString mailDateText(double date) {
    return mailDateText(date, QLocale());
}

QString mailDateText(double date, const QLocale& locale) {
    const DateTimeParts p = decodeDateTime(date);
    const QDate day(p.year, p.month, p.day);
    QString text = locale.toString(day, shortDateFormatFullYear(locale));
    if (p.hour != 0 || p.minute != 0 || p.second != 0)
        text += QLatin1Char(' ') +
                locale.toString(QTime(p.hour, p.minute, p.second), timeFormatWithoutZone(locale));
    return text;
}

QString groupedNumberText(std::int32_t n) {
    const QLocale locale;
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return QString::fromStdString(intToGroupedStr(n));
    return locale.toString(n);
}

QString byteCountText(std::int32_t bytes) {
    return QCoreApplication::translate("MailTexts", "%1 Bytes").arg(groupedNumberText(bytes));
}

QString approximateSizeDisplay(std::size_t bytes) {
    const QLocale locale;
    if (bytes < 1000)
        return QCoreApplication::translate("MailTexts", "%1 bytes").arg(qulonglong(bytes));
    if (bytes < 1000 * 1000)
        return QCoreApplication::translate("MailTexts", "%1 KB")
            .arg(locale.toString(qulonglong((bytes + 512) / 1024)));
    return QCoreApplication::translate("MailTexts", "%1 MB")
        .arg(locale.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1));
}

QString plainToolTip(const QString& text) {
    if (text.isEmpty())
        return {};
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}

namespace {

// Cut before a character's continuation bytes, so a UTF-8 text stays UTF-8.
std::size_t characterCut(std::string_view bytes, std::size_t limit) {
    std::size_t cut = limit;
    while (cut > limit - 3 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

QString plainDisplayLine(const std::string& bytes) {
    constexpr std::size_t maxChars = 2000;
    // Only a bounded prefix is decoded: an oversized header costs no more
    // than a long one, and the prefix is longer than a line of it can show.
    constexpr std::size_t maxRaw = 4 * maxChars;
    std::string_view raw = bytes;
    bool shortened = false;
    if (raw.size() > maxRaw) {
        raw = raw.substr(0, characterCut(raw, maxRaw));
        shortened = true;
    }
    std::string text = decodeHeaderText(raw);
    if (text.size() > maxChars) {
        text.resize(characterCut(text, maxChars));
        shortened = true;
    }
    QString shown = toPlainDisplay(text);
    if (shortened)
        shown += QChar(0x2026);
    return shown;
}
