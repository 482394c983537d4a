/*
 * Turns string views, tokens, address lists and dates into QByteArray, so that a failing QCOMPARE
 * prints both sides as readable text. The functions are inline because several test programs
 * include them.
 */
#pragma once
// Readable renderings of mail records for table-driven comparisons.
#include "mail/DateTime.h"
#include "mail/EmailId.h"
#include "mail/Tokenizer.h"

#include <QByteArray>
#include <cstdio>
#include <string>
#include <string_view>

// Copies exactly s.size() bytes, so the view needs no terminating NUL and a NUL inside it
// survives.
inline QByteArray q(std::string_view s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

// "W:word S:, C:(comment)" with "|" between tokens.
inline QByteArray tokensText(const TTokens& tokens) {
    std::string out;
    for (const TToken& t : tokens) {
        if (!out.empty())
            out += '|';
        // A kind that is neither special nor word is written as a comment.
        out += t.kind == tkSpecial ? "S:" : t.kind == tkWord ? "W:" : "C:";
        out += t.text;
    }
    return q(out);
}

// "name/address/comment" with ";" between entries.
inline QByteArray idsText(const TEmailIDs& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i)
            out += ';';
        const TEmailID id = ids[i];
        out.append(id.name).append("/").append(id.address).append("/").append(id.comment);
    }
    return q(out);
}

inline QByteArray dateText(double value) {
    const DateTimeParts p = decodeDateTime(value);
    // The fixed format stays far below 64 characters for ordinary dates, and snprintf would cut
    // anything longer.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return QByteArray(buf);
}
