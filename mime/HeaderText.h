#pragma once
// Header texts as the windows show them (and as rules match them): the bytes
// the server sent, decoded for display. The mail record keeps the bytes.
#include "mail/Mail.h"

#include <string>
#include <string_view>

// RFC 2047 encoded words in any charset iconv knows decoded, words of one
// charset joined before converting (a character split across two words
// survives); unencoded 8-bit text read as UTF-8 when valid, else as
// Windows-1252. Always UTF-8. An unknown charset or a broken word gives
// replacement characters or the raw text, never an empty result for a
// non-empty text.
std::string decodeHeaderText(std::string_view raw);
// The same into out, whose room is kept: many texts decoded one after the
// other cost few allocations. raw must not lie in out.
void decodeHeaderText(std::string_view raw, std::string& out);

// The From and Subject texts of the mail list, decoded: what is shown, and so
// what is sorted and matched on. Decoded once per parse of the record
// (TMail::headerStamp) and kept with it; a record never parsed (stamp 0) is
// decoded on every call. Valid until the next call for that record, or until
// its subject or sender changes.
struct MailDisplayTexts {
    std::string_view from;
    std::string_view subject;
};
MailDisplayTexts mailDisplayTexts(const TMail& mail);
std::string mailFromDisplayText(const TMail& mail);
std::string mailSubjectDisplayText(const TMail& mail);

// An address list (To, Cc, Bcc, From) as one decoded line.
std::string addressListDisplayText(const TEmailIDs& ids);
