#include "mail/EmailId.h"

#include "mail/Exception.h"
#include "mail/Tokenizer.h"

#include <exception>

TEmailIDs& parseEmailIds(std::string_view text, TEmailIDs& ids) {
    try {
        TTokens tokens;
        tokenize(text, tokens);
        TEmailID entry;
        bool inAngle = false;
        TTokenKind lastKind = tkWord;
        for (TToken& token : tokens) {
            if (token.kind == tkSpecial && token.text == ",") {
                ids.push_back(std::move(entry));
                entry = TEmailID();
            } else if (token.kind == tkSpecial && token.text == "<") {
                inAngle = true;
            } else if (token.kind == tkSpecial && token.text == ">") {
                inAngle = false;
            } else if (token.kind == tkComment) {
                entry.comment = std::move(token.text);
            } else if (inAngle) {
                entry.address += token.text;
            } else {
                if (!entry.name.empty() && token.kind == tkWord && lastKind == tkWord)
                    entry.name += ' ';
                entry.name += token.text;
                lastKind = token.kind;
            }
        }
        if (!entry.name.empty() || !entry.address.empty())
            ids.push_back(std::move(entry));
    } catch (const std::exception&) {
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
