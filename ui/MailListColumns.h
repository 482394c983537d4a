#pragma once

#include "mail/Mail.h"

#include <QString>

#include <vector>

// One column of the mail list, described once: the header, the cell, the sort
// and the stored layout all read it from here. A new column is an entry in
// standardMailListColumns() (and, for a sign, its picture in the delegate).
struct MailListColumn {
    enum class Sign {
        none,       // the cell shows text
        urgent,     // the urgent picture when the mail is urgent
        attachment, // the paper clip when it has an attachment
        tick,       // the mark as a check box
    };
    // The caption as the program has always named the column; sign columns do
    // not show it.
    const char* caption;
    // What a screen reader and the sort menu call the column (translated).
    const char* spokenName;
    // Its values in the stored layout are this stem plus "Width" or "Position".
    const char* layoutKey;
    int width; // the first width in pixels
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Sign sign = Sign::none;
    // The layouts of the first version hold its width: reading stops when it
    // is missing. Columns added later take their first width.
    bool inFirstLayout = false;
    // What the cell shows (plain, defused); empty for nothing.
    QString (*text)(const TMail&) = nullptr;
    // The sort key when it is a number; without one the column sorts on its
    // text, case-insensitively in the user's language.
    double (*number)(const TMail&) = nullptr;
    // For a sign column: whether the sign applies (the tick: ignored, the mark).
    bool (*applies)(const TMail&) = nullptr;
};

using MailListColumns = std::vector<MailListColumn>;

// The columns by index: the first seven are the ones the stored layouts have
// numbered since their first versions; the tick column came last.
const MailListColumns& standardMailListColumns();

// A sort key that puts the most urgent mails first in ascending order: 1 to 5
// as X-Priority numbers them, a mail without one (0) as normal (3).
double urgencyKey(const TMail& mail);
