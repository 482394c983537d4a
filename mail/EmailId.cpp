/*
 * Builds lists of name, address and comment entries from an address field's text and joins such a
 * list into one display line. The scanner's callback fills a single entry token by token; a comma
 * hands it on and clears it, and the end of the text hands on the last. Entries are appended, so
 * those already in the list stay and count towards the limit.
 */
#include "mail/EmailId.h"

#include "mail/ConvertError.h"
#include "mail/TokenScanner.h"

#include <exception>

TEmailIDs& parseEmailIds(std::string_view text, TEmailIDs& ids, std::size_t* dropped) {
    try {
        std::size_t notKept = 0;
        // Moves the entry out when it is kept; a dropped entry's buffers serve the next.
        auto keep = [&](TEmailID& entry) {
            if (ids.size() < maxEmailIds)
                ids.push_back(std::move(entry));
            else
                ++notKept;
        };
        TEmailID entry;
        bool inAngle = false;
        TTokenKind lastKind = tkWord;
        scanTokens(text, [&](std::string_view token, TTokenKind kind) {
            if (kind == tkSpecial && token == ",") {
                keep(entry);
                // keep may have moved the strings out, which leaves their contents unspecified, so
                // they are cleared in either case.
                entry.name.clear();
                entry.address.clear();
                entry.comment.clear();
            } else if (kind == tkSpecial && token == "<") {
                inAngle = true;
            } else if (kind == tkSpecial && token == ">") {
                inAngle = false;
            } else if (kind == tkComment) {
                entry.comment.assign(token);
            } else if (inAngle) {
                entry.address += token;
            } else {
                // Only two words in a row get a blank; other tokens join the name directly.
                if (!entry.name.empty() && kind == tkWord && lastKind == tkWord)
                    entry.name += ' ';
                entry.name += token;
                lastKind = kind;
            }
        });
        if (!entry.name.empty() || !entry.address.empty())
            keep(entry);
        if (dropped != nullptr)
            *dropped += notKept;
    } catch (const std::exception&) {
        // Entries appended before the failure stay in ids.
        throw EConvertError("Invalid email Id format.");
    }
    return ids;
}

std::string emailIdsToText(const TEmailIDs& ids) {
    std::string text;
    bool first = true;
    for (const TEmailID& id : ids) {
        if (!first)
            text += ", ";
        first = false;
        if (!id.name.empty())
            text += id.name;
        else if (!id.address.empty())
            text += id.address;
        else
            text += id.comment;
    }
    return text;
}
