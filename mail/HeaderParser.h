#pragma once
// Reads the header of one mail as fetched by TOP or RETR (CR LF lines, no
// status line, no terminating "."). Server text is untrusted: nothing here
// fails as a whole, unreadable fields are skipped.
#include "mail/Mail.h"
#include "mail/Tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Header lines read; later ones are counted, not read. Real headers have
// dozens of lines, rarely hundreds.
inline constexpr std::size_t maxHeaderFields = 5000;

// What parseMail left out of a hostile mail, for the trace log.
struct ParseCuts {
    std::size_t headerFields = 0; // header lines after the first maxHeaderFields
    std::size_t emailIds = 0;     // From/To/Cc/Bcc entries beyond maxEmailIds per list
    bool any() const { return headerFields != 0 || emailIds != 0; }
};

// One sentence for the trace naming what was cut; empty when nothing was.
std::string parseCutsText(const ParseCuts& cuts);

// Fills the header fields, source and body of mail from text. Leaves
// msgNumber, size and markedForDeletion alone. Returns what was not kept.
// `cutShort`: the text is the start of a longer reply, cut at a size limit; if
// it holds no empty line, all of it is header (and the body is empty).
ParseCuts parseMail(const std::string& text, TMail& mail, bool cutShort = false);
// The same, the text moved into the record's source (kept once).
ParseCuts parseMail(std::string&& text, TMail& mail, bool cutShort = false);

// The last Content-Type (upper-cased) and Return-Path of the mail's header as
// parseMail read it, blanks collapsed; empty when there is none. Read from the
// kept text when asked: the list of 20,000 mails keeps no copy of them.
std::string mailContentType(const TMail& mail);
std::string mailReturnPath(const TMail& mail);

// Two named pieces, "$header" and "$body". A text without an empty line has
// an empty header, and its body is the whole text (less a leading "+" line).
TTokens splitMail(std::string_view text);

// Joins continuation lines: drops each CR LF followed by a space or a tab.
std::string unfoldHeader(std::string_view header);

// One piece per non-empty line: name as written before the first colon and
// the normalized value, or "$unknown" with the whole line. At most
// maxHeaderFields pieces; the number of lines left out is added to *dropped.
TTokens splitHeaderFields(std::string_view unfolded, std::size_t* dropped = nullptr);

// Collapses runs of spaces and tabs outside double quotes into one space.
std::string normalizeFieldValue(std::string_view value);

// The number at the start of an X-Priority value.
// Throws EConvertError("Invalid priority format").
std::int32_t parsePriority(std::string_view value);
