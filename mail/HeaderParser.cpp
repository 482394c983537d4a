#include "mail/HeaderParser.h"

#include "mail/DateParser.h"
#include "mail/EmailId.h"
#include "mail/Exception.h"
#include "mail/IntegerText.h"
#include "mail/TokenScanner.h"

namespace {

constexpr std::string_view crlf = "\r\n";
constexpr std::string_view emptyLine = "\r\n\r\n";

char upperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = upperChar(c);
    return upper;
}

// upper is already upper case.
bool equalsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (upperChar(text[i]) != upper[i])
            return false;
    return true;
}

void splitMailView(std::string_view text, std::string_view& header, std::string_view& body) {
    if (!text.empty() && text[0] == '+') {
        // A status line that slipped through: drop it.
        const std::size_t end = text.find(crlf);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    }
    const std::size_t end = text.find(emptyLine);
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

// Calls field(name, rawValue) for each line with a colon, in order.
template <typename Field> void forEachField(std::string_view unfolded, Field field) {
    std::size_t pos = 0;
    while (pos < unfolded.size()) {
        std::size_t end = unfolded.find(crlf, pos);
        if (end == std::string_view::npos)
            end = unfolded.size();
        const std::string_view line = unfolded.substr(pos, end - pos);
        pos = end + crlf.size();
        if (line.empty())
            continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            field(std::string_view(), line, false);
        else
            field(line.substr(0, colon), line.substr(colon + 1), true);
    }
}

} // namespace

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

TTokens splitHeaderFields(std::string_view unfolded) {
    TTokens fields;
    forEachField(unfolded, [&](std::string_view name, std::string_view value, bool hasColon) {
        if (hasColon)
            fields.push_back(TToken{std::string(name), normalizeFieldValue(value), tkWord});
        else
            fields.push_back(TToken{"$unknown", std::string(value), tkWord});
    });
    return fields;
}

std::string normalizeFieldValue(std::string_view value) {
    std::string normalized;
    normalized.reserve(value.size());
    bool inQuote = false;
    char prev = ' ';
    for (char c : value) {
        if (c == '"') {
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
    if (!any)
        throw EConvertError("Invalid priority format");
    const std::optional<std::int32_t> number = readInteger(first);
    if (!number)
        throw EConvertError("Invalid priority format");
    return *number;
}

void parseMail(const std::string& text, TMail& mail) {
    std::string_view header;
    std::string_view body;
    splitMailView(text, header, body);
    mail.source = text;
    mail.body = std::string(body);
    const std::string unfolded = unfoldHeader(header);

    mail.from.clear();
    mail.Cc.clear();
    mail.Bcc.clear();
    mail.ToWhom.clear();

    // Only the fields read below are normalized; the rest of the header is skipped.
    forEachField(unfolded, [&](std::string_view name, std::string_view raw, bool hasColon) {
        if (!hasColon)
            return;
        auto addresses = [&](TEmailIDs& ids) {
            try {
                parseEmailIds(normalizeFieldValue(raw), ids);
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
        case 11:
            if (equalsUpper(name, "RETURN-PATH"))
                mail.returnPath = normalizeFieldValue(raw);
            break;
        case 12:
            if (equalsUpper(name, "CONTENT-TYPE")) {
                mail.contentType = upperCase(normalizeFieldValue(raw));
                if (mail.contentType.compare(0, 15, "MULTIPART/MIXED") == 0)
                    mail.hasAttachment = true;
            }
            break;
        default:
            break;
        }
    });
}
