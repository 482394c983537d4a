/*
 * Holds the table that describes the mail list's columns, together with the small functions its
 * entries point to. Callers get one shared table and work through its pointers: text gives a
 * cell's words, number its sort key, and applies whether a sign is drawn. A null pointer is
 * meaningful, so a column without a number sorts on its text. Entries are found by position, which
 * makes their order part of the contract.
 */
#include "ui/MailListColumns.h"

#include "mime/HeaderText.h"
#include "ui/MailListModel.h"
#include "ui/MailTexts.h"
#include "ui/RuleTextDisplay.h"
#include "util/DisplayText.h"

#include <QCoreApplication>

// Values outside 1 to 5 count as normal too, not just 0: priorities 5, 0, 1 and 9 give the keys 5,
// 3, 1 and 3.
double urgencyKey(const TMail& mail) {
    return mail.priority >= 1 && mail.priority <= 5 ? mail.priority : 3;
}

namespace {

QString sizeCell(const TMail& mail) {
    return MailListModel::sizeText(mail.size);
}

// A mail without a readable date (a check of sizes only reads none) shows an
// empty cell rather than the zero point of the date scale.
QString dateCell(const TMail& mail) {
    return mail.date == 0 ? QString() : mailDateText(mail.date);
}

// A decoded text as one plain line of a cell: control and bidirectional
// characters defused, at most maxChars bytes (cut before a character) and an
// ellipsis after a cut.
QString decodedCell(std::string_view text) {
    constexpr std::size_t maxChars = 2000;
    if (text.size() <= maxChars)
        return toPlainDisplay(text);
    std::size_t cut = maxChars;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte character fills bytes
    // 1999 to 2001, byte 2000 is such a one, cut moves to 1999, and the character is left out
    // whole. Three steps back suffice for the longest character, and the bound stops a run of
    // malformed bytes from moving the cut further.
    while (cut > maxChars - 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    // Cutting comes before the conversion, so the work per cell stays bounded however long the
    // text is.
    return toPlainDisplay(text.substr(0, cut)) + QChar(0x2026);
}

// The texts the rules read too, decoded once per parse of the record.
QString fromCell(const TMail& mail) {
    return decodedCell(mailDisplayTexts(mail).from);
}

QString subjectCell(const TMail& mail) {
    return decodedCell(mailDisplayTexts(mail).subject);
}

QString reasonCell(const TMail& mail) {
    return shownReason(mail.ruleReason);
}

} // namespace

const MailListColumns& standardMailListColumns() {
    using Sign = MailListColumn::Sign;
    // The captions are only tagged for translation here and stay plain literals. Sort keys need
    // not match what is shown: a mail without a date has an empty cell but sorts as 0, and in
    // ascending order mails without an attachment (0) come before those with one (1). The tick
    // entry has no applies function, because the delegate asks the model for the mark.
    static const MailListColumns columns = {
        {.caption = QT_TRANSLATE_NOOP("MailListModel", "PRIORITY"),
         .spokenName = QT_TRANSLATE_NOOP("MailListModel", "Urgent"),
         .layoutKey = "Column0",
         .width = 14,
         .sign = Sign::urgent,
         .inFirstLayout = true,
         .number = urgencyKey,
         .applies = [](const TMail& m) { return m.priority == 1; }},
        {.caption = QT_TRANSLATE_NOOP("MailListModel", "ATTACH"),
         .spokenName = QT_TRANSLATE_NOOP("MailListModel", "Attachment"),
         .layoutKey = "Column1",
         .width = 14,
         .sign = Sign::attachment,
         .inFirstLayout = true,
         .number = [](const TMail& m) { return m.hasAttachment ? 1.0 : 0.0; },
         .applies = [](const TMail& m) { return m.hasAttachment; }},
        {.caption = QT_TRANSLATE_NOOP("MailListModel", "Size"),
         .spokenName = QT_TRANSLATE_NOOP("MailListModel", "Size"),
         .layoutKey = "Column2",
         .width = 40,
         .inFirstLayout = true,
         .text = sizeCell,
         .number = [](const TMail& m) { return double(m.size); }},
        {.caption = QT_TRANSLATE_NOOP("MailListModel", "Date"),
         .spokenName = QT_TRANSLATE_NOOP("MailListModel", "Date"),
         .layoutKey = "Column3",
         .width = 120,
         .inFirstLayout = true,
         .text = dateCell,
         .number = [](const TMail& m) { return m.date; }},
        {.caption = QT_TRANSLATE_NOOP("MailListModel", "From"),
         .spokenName = QT_TRANSLATE_NOOP("MailListModel", "From"),
         .layoutKey = "Column4",
         .width = 120,
         .inFirstLayout = true,
         .text = fromCell},
        {.caption = QT_TRANSLATE_NOOP("MailListModel", "Subject"),
         .spokenName = QT_TRANSLATE_NOOP("MailListModel", "Subject"),
         .layoutKey = "Column5",
         .width = 300,
         .inFirstLayout = true,
         .text = subjectCell},
        {.caption = QT_TRANSLATE_NOOP("MailListModel", "Reason"),
         .spokenName = QT_TRANSLATE_NOOP("MailListModel", "Reason"),
         .layoutKey = "Column6",
         .width = 180,
         .text = reasonCell},
        {.caption = QT_TRANSLATE_NOOP("MailListModel", "Marked"),
         .spokenName = QT_TRANSLATE_NOOP("MailListModel", "Marked for deletion"),
         .layoutKey = "Column7",
         .width = 22,
         .alignment = Qt::AlignCenter,
         .sign = Sign::tick,
         // Marked mails first.
         .number = [](const TMail& m) { return m.markedForDeletion ? 0.0 : 1.0; }},
    };
    return columns;
}
