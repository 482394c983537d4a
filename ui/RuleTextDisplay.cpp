/*
 * Turns a RuleText tree into one translated line: the parts are rendered first, by recursion, and
 * then put into the translated pattern, while bytes and numbers are the leaves. shownReason()
 * reads a stored reason back into such a tree to take the same path.
 */
#include "ui/RuleTextDisplay.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include "ui/MailTexts.h"

QString shownRuleText(const RuleText& text) {
    switch (text.kind) {
    case RuleText::Kind::bytes:
        return plainDisplayLine(text.bytes);
    case RuleText::Kind::number:
        return QLocale().toString(qlonglong(text.number));
    case RuleText::Kind::text:
        break;
    }
    QStringList parts;
    for (const RuleText& part : text.parts)
        parts << shownRuleText(part);
    const QString pattern =
        QCoreApplication::translate("RuleTexts", text.pattern ? text.pattern : "");
    // One pass, so that a "%1" in an address or a pattern stays as it is.
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // "%1" gives index 0 and "%2" gives 1; a "%" at the end gives -1 and is copied as it is.
        const qsizetype n = i + 1 < pattern.size() ? pattern[i + 1].unicode() - '1' : -1;
        if (pattern[i] == QLatin1Char('%') && n >= 0 && n < parts.size()) {
            out += parts[n];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

QString shownReason(const std::string& stored) {
    const std::optional<RuleText> reason = reasons::read(stored);
    return reason ? shownRuleText(*reason) : plainDisplayLine(stored);
}
