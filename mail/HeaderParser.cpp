#include "mail/HeaderParser.h"

#include <algorithm>

#include "mail/AsciiCase.h"
#include "mail/ConvertError.h"
#include "mail/DateParser.h"
#include "mail/EmailId.h"
#include "mail/GroupedNumber.h"
#include "mail/IntegerText.h"
#include "mail/TokenScanner.h"

namespace {

constexpr std::string_view crlf = "\r\n";
constexpr std::string_view emptyLine = "\r\n\r\n";

// upper is already upper case.
bool equalsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (upperChar(text[i]) != upper[i])
            return false;
    return true;
}

void splitMailView(std::string_view text, std::string_view& header, std::string_view& body,
                   bool cutShort = false) {
    if (!text.empty() && text[0] == '+') {
        // A status line that slipped through: drop it.
        const std::size_t end = text.find(crlf);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    }
    const std::size_t end = text.find(emptyLine);
    if (end == std::string_view::npos && cutShort) {
        // Cut at the size limit before its empty line: what was kept is the
        // start of the header, and its first fields are what the list shows.
        header = text;
        body = std::string_view();
        return;
    }
    if (end == std::string_view::npos) {
        // No empty line: header and body cannot be told apart, so the whole
        // text is shown as the body rather than lost.
        header = std::string_view();
        body = text;
        return;
    }
    header = text.substr(0, end);
    body = text.substr(end + emptyLine.size());
}

// Splits at the first colon, so later ones stay in the value, as in a time of day. Without a colon
// the whole line is passed as the value with an empty name.
template <typename Field> void callField(std::string_view line, Field& field) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        field(std::string_view(), line, false);
    else
        field(line.substr(0, colon), line.substr(colon + 1), true);
}

// Calls field(name, rawValue, hasColon) for each non-empty line of unfolded
// text, for the first limit of them; returns the number of lines after those.
template <typename Field>
std::size_t forEachField(std::string_view unfolded, std::size_t limit, Field field) {
    std::size_t pos = 0;
    std::size_t read = 0;
    std::size_t skipped = 0;
    while (pos < unfolded.size()) {
        std::size_t end = unfolded.find(crlf, pos);
        if (end == std::string_view::npos)
            end = unfolded.size();
        const std::string_view line = unfolded.substr(pos, end - pos);
        // May lie past the end after the last line; the loop condition then stops before it is
        // used.
        pos = end + crlf.size();
        if (line.empty())
            continue;
        // Lines beyond the limit are still walked, because the caller reports their number.
        if (read == limit) {
            ++skipped;
            continue;
        }
        ++read;
        callField(line, field);
    }
    return skipped;
}

// End of the raw header line starting at pos, continuation lines included:
// the first CR LF not followed by a space or a tab, or the end of the header.
std::size_t foldedLineEnd(std::string_view header, std::size_t pos, bool& folded) {
    folded = false;
    while (true) {
        const std::size_t end = header.find(crlf, pos);
        if (end == std::string_view::npos)
            return header.size();
        // A CR LF at the very end has no character after it and counts as the end of the line, not
        // as a fold.
        if (end + 2 >= header.size() || (header[end + 2] != ' ' && header[end + 2] != '\t'))
            return end;
        folded = true;
        pos = end + 2;
    }
}

// As forEachField over unfoldHeader(header), but unfolding one line at a time
// and copying only folded lines, so a huge header costs no copy of itself.
template <typename Field>
std::size_t forEachHeaderField(std::string_view header, std::size_t limit, Field field) {
    // Declared outside the loop because line may view it during the callback. The callback must
    // copy what it wants to keep, as the next folded line overwrites it.
    std::string unfolded;
    std::size_t pos = 0;
    std::size_t read = 0;
    std::size_t skipped = 0;
    while (pos < header.size()) {
        bool folded = false;
        const std::size_t end = foldedLineEnd(header, pos, folded);
        std::string_view line = header.substr(pos, end - pos);
        pos = end + crlf.size();
        if (line.empty())
            continue;
        if (read == limit) {
            ++skipped;
            continue;
        }
        ++read;
        if (folded) {
            unfolded = unfoldHeader(line);
            line = unfolded;
        }
        callField(line, field);
    }
    return skipped;
}

// Whether a Content-Type value, as normalizeFieldValue gives it (leading
// blanks dropped), begins with "multipart/mixed" in any case.
bool isMixed(std::string_view raw) {
    std::size_t i = 0;
    while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
        ++i;
    constexpr std::string_view mixed = "MULTIPART/MIXED";
    return raw.size() - i >= mixed.size() && equalsUpper(raw.substr(i, mixed.size()), mixed);
}

// The header as parseSource read it: the text before the body, less a status line.
std::string_view keptHeader(const TMail& mail) {
    std::string_view text = mail.source;
    text = text.substr(0, std::min<std::size_t>(mail.bodyStart, text.size()));
    if (!text.empty() && text[0] == '+') {
        const std::size_t end = text.find(crlf);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    }
    return text;
}

// The last value of the named field (upper case), normalized.
std::string lastField(const TMail& mail, std::string_view upperName) {
    std::string value;
    forEachHeaderField(keptHeader(mail), maxHeaderFields,
                       [&](std::string_view name, std::string_view raw, bool hasColon) {
                           if (hasColon && equalsUpper(name, upperName))
                               value = normalizeFieldValue(raw);
                       });
    return value;
}

} // namespace

std::string mailContentType(const TMail& mail) {
    return upperCase(lastField(mail, "CONTENT-TYPE"));
}

std::string mailReturnPath(const TMail& mail) {
    return lastField(mail, "RETURN-PATH");
}

TTokens splitMail(std::string_view text) {
    std::string_view header;
    std::string_view body;
    splitMailView(text, header, body);
    TTokens pieces;
    pieces.push_back(TToken{"$header", std::string(header), tkWord});
    pieces.push_back(TToken{"$body", std::string(body), tkWord});
    return pieces;
}

std::string unfoldHeader(std::string_view header) {
    std::string unfolded;
    unfolded.reserve(header.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = header.find(crlf, pos);
        // Only the CR LF of a fold is removed and the blank or tab after it stays: "A: b", CR LF,
        // " c" becomes "A: b c". Other line ends are kept, since splitHeaderFields needs them to
        // find the lines.
        if (end == std::string_view::npos) {
            unfolded.append(header.substr(pos));
            return unfolded;
        }
        unfolded.append(header.substr(pos, end - pos));
        const bool folded =
            end + 2 < header.size() && (header[end + 2] == ' ' || header[end + 2] == '\t');
        if (!folded)
            unfolded.append(crlf);
        pos = end + 2;
    }
}

// Expects text from unfoldHeader; a continuation line still folded would be taken as a field of
// its own.
TTokens splitHeaderFields(std::string_view unfolded, std::size_t* dropped) {
    TTokens fields;
    const std::size_t skipped = forEachField(
        unfolded, maxHeaderFields,
        [&](std::string_view name, std::string_view value, bool hasColon) {
            if (hasColon)
                fields.push_back(TToken{std::string(name), normalizeFieldValue(value), tkWord});
            else
                fields.push_back(TToken{"$unknown", std::string(value), tkWord});
        });
    if (dropped != nullptr)
        *dropped += skipped;
    return fields;
}

std::string normalizeFieldValue(std::string_view value) {
    std::string normalized;
    normalized.reserve(value.size());
    bool inQuote = false;
    // Starting with a blank makes the first test drop leading blanks.
    char prev = ' ';
    for (char c : value) {
        if (c == '"') {
            // The quotes themselves are removed, but blanks and tabs between them are kept as they
            // are. With two blanks inside the quotes and three after them, "a  b"   c becomes a  b
            // c. A run of blanks at the end shrinks to one and is not removed.
            inQuote = !inQuote;
        } else if (!inQuote) {
            if (c == '\t')
                c = ' ';
            if (c == ' ' && prev == ' ')
                continue;
        }
        normalized.push_back(c);
        prev = c;
    }
    return normalized;
}

std::int32_t parsePriority(std::string_view value) {
    // Only the first token is read, so the rest is not kept.
    bool any = false;
    std::string first;
    scanTokens(value, [&](std::string_view token, TTokenKind) {
        if (!any)
            first.assign(token);
        any = true;
    });
    // An empty value is told apart by the flag, not by an empty first token.
    if (!any)
        throw EConvertError("Invalid priority format");
    const std::optional<std::int32_t> number = readInteger(first);
    if (!number)
        throw EConvertError("Invalid priority format");
    return *number;
}

static ParseCuts parseSource(TMail& mail, bool cutShort);

// Copied into the room the record's source already has.
ParseCuts parseMail(const std::string& text, TMail& mail, bool cutShort) {
    if (&text != &mail.source)
        mail.source = text;
    return parseSource(mail, cutShort);
}

ParseCuts parseMail(std::string&& text, TMail& mail, bool cutShort) {
    // A record with room enough keeps it; a new one takes the text's own.
    if (mail.source.capacity() >= text.size())
        mail.source.assign(text);
    else
        mail.source = std::move(text);
    return parseSource(mail, cutShort);
}

static ParseCuts parseSource(TMail& mail, bool cutShort) {
    ParseCuts cuts;
    std::string_view header;
    std::string_view body;
    splitMailView(mail.source, header, body, cutShort);
    mail.headerStamp = nextHeaderStamp();
    // The body stays where it lies in the kept text (a text beyond 4 GB, which
    // no server sends as one mail, would read its body from there on).
    const std::size_t bodyStart =
        body.empty() ? mail.source.size() : std::size_t(body.data() - mail.source.data());
    mail.bodyStart = std::uint32_t(std::min<std::size_t>(bodyStart, 0xffffffffu));

    mail.from.clear();
    mail.Cc.clear();
    mail.Bcc.clear();
    mail.ToWhom.clear();

    // Only the fields read below are normalized; the rest of the header is skipped.
    cuts.headerFields = forEachHeaderField(
        header, maxHeaderFields, [&](std::string_view name, std::string_view raw, bool hasColon) {
            if (!hasColon)
                return;
            auto addresses = [&](TEmailIDs& ids) {
                try {
                    parseEmailIds(normalizeFieldValue(raw), ids, &cuts.emailIds);
                } catch (const EConvertError&) {
                }
            };
            switch (name.size()) {
            case 2:
                if (equalsUpper(name, "TO"))
                    addresses(mail.ToWhom);
                else if (equalsUpper(name, "CC"))
                    addresses(mail.Cc);
                break;
            case 3:
                if (equalsUpper(name, "BCC"))
                    addresses(mail.Bcc);
                break;
            case 4:
                if (equalsUpper(name, "DATE")) {
                    try {
                        mail.date = parseDate(normalizeFieldValue(raw), mail.date);
                    } catch (const EConvertError&) {
                    }
                } else if (equalsUpper(name, "FROM")) {
                    addresses(mail.from);
                }
                break;
            case 7:
                if (equalsUpper(name, "SUBJECT"))
                    mail.subject = normalizeFieldValue(raw);
                break;
            case 10:
                if (equalsUpper(name, "X-PRIORITY")) {
                    try {
                        mail.priority = parsePriority(normalizeFieldValue(raw));
                    } catch (const EConvertError&) {
                    }
                }
                break;
            case 12:
                if (equalsUpper(name, "CONTENT-TYPE") && isMixed(raw))
                    mail.hasAttachment = true;
                break;
            default:
                break;
            }
        });
    return cuts;
}

// Joins up to two parts with "; " and ends with a period, or returns an empty text when nothing
// was cut. With only 1200 addresses cut it gives "1,200 addresses beyond 5,000 in one address list
// were not kept."
std::string parseCutsText(const ParseCuts& cuts) {
    std::string text;
    auto count = [](std::size_t n) {
        // intToGroupedStr takes 32 bits, so a larger count is written without commas instead of
        // being truncated.
        return n > 0x7fffffff ? std::to_string(n) : intToGroupedStr(static_cast<std::int32_t>(n));
    };
    if (cuts.headerFields != 0)
        text = count(cuts.headerFields) +
               (cuts.headerFields == 1 ? " header line" : " header lines") + " after the first " +
               count(maxHeaderFields) + (cuts.headerFields == 1 ? " was" : " were") + " not read";
    if (cuts.emailIds != 0) {
        if (!text.empty())
            text += "; ";
        text += count(cuts.emailIds) + (cuts.emailIds == 1 ? " address" : " addresses") +
                " beyond " + count(maxEmailIds) + " in one address list" +
                (cuts.emailIds == 1 ? " was" : " were") + " not kept";
    }
    if (!text.empty())
        text += ".";
    return text;
}
