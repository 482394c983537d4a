/*
 * Turns the bytes of an IMAP connection into parsed responses. ImapReader::feed collects data and
 * next cuts it into parts, lines and literals by turns, within the set limits; once a response is
 * complete, parseImapResponse walks its parts with a Cursor and fills an ImapResponse. readFetch
 * then reads the values of a FETCH into an ImapFetch. An error in the reader is final: next keeps
 * returning failed. The functions at the end write numbers, quoted strings and UID sets for
 * commands or read them back.
 */
#include "net/ImapReply.h"

#include "net/NetText.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t npos = std::string::npos;

std::string tooLargeText(std::size_t bound) {
    return fillText(
        NetText::tr("The server's response is larger than %1 bytes; the rest was not read."),
        {std::to_string(bound)});
}

std::string lineTooLongText(std::size_t bound) {
    return fillText(NetText::tr("The server's response line is longer than %1 bytes."),
                    {std::to_string(bound)});
}

std::string upper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Compares whole strings without regard to case. The last test refuses a longer a: "NILS" matches
// "NIL" for three characters, but i is 3 and the size 4.
bool sameText(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; b[i] != '\0'; ++i)
        if (i >= a.size() || std::toupper(static_cast<unsigned char>(a[i])) !=
                                 std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size();
}

bool isControl(int c) {
    return c < 0x20 || c == 0x7f;
}

// A line that ends in "{n}" announces a literal of n bytes (RFC 9051 4.3);
// "~{n}" announces literal8 (RFC 3516), which this client never asks for.
enum class Marker { none, literal, literal8, tooLong };
// size is written only for a literal or literal8. Braces around anything but digits, such as
// "{12+}", are ordinary text and not an error.
Marker literalMarker(const std::string& line, std::uint64_t& size) {
    if (line.empty() || line.back() != '}')
        return Marker::none;
    // At least one digit must stand between the braces: "{5}" passes, "{}" is plain text.
    const std::size_t open = line.rfind('{');
    if (open == npos || open + 2 > line.size() - 1)
        return Marker::none;
    std::uint64_t n = 0;
    for (std::size_t i = open + 1; i + 1 < line.size(); ++i) {
        const char c = line[i];
        if (c < '0' || c > '9')
            return Marker::none;
        // Leaves room for one more digit, so n * 10 + 9 cannot overflow.
        if (n > (UINT64_MAX - 9) / 10)
            return Marker::tooLong;
        n = n * 10 + std::uint64_t(c - '0');
    }
    size = n;
    return open > 0 && line[open - 1] == '~' ? Marker::literal8 : Marker::literal;
}

// A position in the parts of one response.
struct Cursor {
    const std::vector<ImapPart>& parts;
    // Index of the part being read, with pos as the byte offset within it; reading a literal moves
    // si by two.
    std::size_t si = 0;
    std::size_t pos = 0;
    int maxDepth = 32;
    std::string error;

    const std::string& line() const { return parts[si].bytes; }
    bool atLineEnd() const { return pos >= line().size(); }
    // An int, so that the end (-1) differs from a byte 0xff.
    int peek() const { return atLineEnd() ? -1 : static_cast<unsigned char>(line()[pos]); }
    // Keeps the first message, the one nearest the cause, and returns false so that callers can
    // return it directly.
    bool fail(const std::string& text) {
        if (error.empty())
            error = text;
        return false;
    }
    void skipSpaces() {
        while (peek() == ' ')
            ++pos;
    }
    // Up to the next blank (or the line's end).
    std::string word() {
        const std::size_t start = pos;
        while (!atLineEnd() && line()[pos] != ' ')
            ++pos;
        return line().substr(start, pos - start);
    }
    // Everything left, literals joined in as they are.
    std::string rest() {
        std::string text = line().substr(std::min(pos, line().size()));
        for (std::size_t i = si + 1; i < parts.size(); ++i)
            text += parts[i].bytes;
        si = parts.size() - 1;
        pos = line().size();
        return text;
    }
    bool atom(ImapValue& value, bool inCode);
    bool quoted(ImapValue& value);
    bool literal(ImapValue& value);
    bool value(ImapValue& value, bool inCode, int depth);
    bool values(std::vector<ImapValue>& out, bool inCode, int depth);
};

// Reads up to a delimiter, but blanks, parentheses and quotes within brackets belong to the atom,
// so "BODY[HEADER.FIELDS (FROM)]" is one value. With inCode, a "]" that closes no bracket ends the
// response code; elsewhere it is an ordinary character.
bool Cursor::atom(ImapValue& value, bool inCode) {
    const std::string& text = line();
    const std::size_t start = pos;
    int brackets = 0;
    while (pos < text.size()) {
        const int c = static_cast<unsigned char>(text[pos]);
        if (isControl(c))
            return fail(
                NetText::tr("The server's response holds a control character.").toStdString());
        if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            if (brackets == 0) {
                if (inCode)
                    break;
            } else {
                --brackets;
                // A section's partial: BODY[]<0.100> or, in a reply, BODY[]<0>.
                if (brackets == 0 && pos + 1 < text.size() && text[pos + 1] == '<') {
                    const std::size_t close = text.find('>', pos + 2);
                    if (close == npos)
                        return fail(NetText::tr("The server's response holds an unended \"<\".")
                                        .toStdString());
                    // Stops on ">"; the ++pos below steps over it.
                    pos = close;
                }
            }
        } else if (brackets == 0 && (c == ' ' || c == '(' || c == ')' || c == '"')) {
            break;
        }
        ++pos;
    }
    if (brackets != 0)
        return fail(NetText::tr("The server's response holds an unended \"[\".").toStdString());
    // An accepted atom has moved pos forward, on which the loop in values depends.
    if (pos == start)
        return fail(fillText(NetText::tr("The server's response holds an unexpected \"%1\"."),
                             {std::string(1, start < text.size() ? text[start] : ' ')}));
    value.text = text.substr(start, pos - start);
    // Only an unquoted NIL is nil; "NIL" in quotes comes from quoted as a string.
    value.kind = sameText(value.text, "NIL") ? ImapValue::Kind::nil : ImapValue::Kind::atom;
    return true;
}

// Starts with pos on the opening quote and leaves it behind the closing one, which must stand in
// the same part.
bool Cursor::quoted(ImapValue& value) {
    const std::string& text = line();
    ++pos;
    value.kind = ImapValue::Kind::string;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == '"')
            return true;
        // A backslash takes the next character as it is, so an escaped quote does not end the
        // string; a backslash at the very end falls through to the error.
        if (c == '\\') {
            if (pos >= text.size())
                break;
            value.text += text[pos++];
            continue;
        }
        value.text += c;
    }
    return fail(NetText::tr("The server's response holds an unended quoted string.").toStdString());
}

// Part si ends in "{n}", part si + 1 holds the bytes and part si + 2 goes on with the line, so the
// cursor jumps by two and starts at 0. cut tells that the reader kept only the beginning.
bool Cursor::literal(ImapValue& value) {
    const std::string& text = line();
    const std::size_t close = text.find('}', pos);
    // The reader only frames a literal at a line's end.
    if (close == npos || close + 1 != text.size() || si + 1 >= parts.size() ||
        !parts[si + 1].literal)
        return fail(NetText::tr("The server's response holds a \"{\" that begins no literal.")
                        .toStdString());
    value.kind = ImapValue::Kind::string;
    value.text = parts[si + 1].bytes;
    value.cut = parts[si + 1].cut;
    si += 2;
    pos = 0;
    if (si >= parts.size())
        return fail(NetText::tr("The server's response ends inside a literal.").toStdString());
    return true;
}

bool Cursor::value(ImapValue& out, bool inCode, int depth) {
    const int c = peek();
    if (c == '(') {
        // Bounds the recursion between value and values, which the server's nesting drives: with
        // maxDepth 32, lists at depth 0 to 31 are read and one more level fails.
        if (depth >= maxDepth)
            return fail(
                NetText::tr("The server's response nests its lists too deeply.").toStdString());
        ++pos;
        out.kind = ImapValue::Kind::list;
        if (!values(out.items, inCode, depth + 1))
            return false;
        // values also stops at the line's end and, in a code, at "]"; only ")" closes the list.
        if (peek() != ')')
            return fail(NetText::tr("The server's response holds an unended list.").toStdString());
        ++pos;
        return true;
    }
    if (c == '"')
        return quoted(out);
    if (c == '{')
        return literal(out);
    // Caught here, since atom would take "~{n}" as an ordinary name.
    if (c == '~')
        return fail(NetText::tr("The server sent binary data (literal8), which was not asked for.")
                        .toStdString());
    return atom(out, inCode);
}

// Stops at the line's end, on ")" or, in a code, on "]" without consuming it; the caller must
// check which one it was.
bool Cursor::values(std::vector<ImapValue>& out, bool inCode, int depth) {
    for (;;) {
        skipSpaces();
        const int c = peek();
        if (c == -1 || c == ')' || (inCode && c == ']'))
            return true;
        ImapValue v;
        if (!value(v, inCode, depth))
            return false;
        out.push_back(std::move(v));
    }
}

bool isStatusName(const std::string& name) {
    return name == "OK" || name == "NO" || name == "BAD" || name == "BYE" || name == "PREAUTH";
}

// resp-text: ["[" resp-text-code "]" SP] text
void respText(Cursor& at, ImapResponse& response) {
    if (at.peek() == ' ')
        ++at.pos;
    if (at.peek() == '[') {
        const std::string& text = at.line();
        const std::size_t close = text.find(']', at.pos);
        if (close != npos) {
            const std::size_t start = at.pos + 1;
            response.codeText = text.substr(start, close - start);
            at.pos = start;
            std::string name;
            while (!at.atLineEnd() && at.peek() != ' ' && at.peek() != ']')
                name += char(at.peek()), ++at.pos;
            response.code = upper(name);
            const std::size_t argsAt = at.pos;
            std::vector<ImapValue> args;
            // A separate cursor tries the arguments, so a failure leaves at untouched. They count
            // only if they end exactly at close: "[CAPABILITY IMAP4rev1 IDLE]" gives two atoms.
            Cursor probe{at.parts, at.si, argsAt, at.maxDepth, {}};
            if (probe.values(args, true, 0) && probe.si == at.si && probe.pos == close) {
                response.codeArgs = std::move(args);
            } else if (close > argsAt + 1) {
                // Arguments that do not parse are kept as one raw text; argsAt is on the blank,
                // hence the + 1.
                ImapValue raw;
                raw.text = text.substr(argsAt + 1, close - argsAt - 1);
                response.codeArgs.push_back(std::move(raw));
            }
            at.pos = close + 1;
            if (at.peek() == ' ')
                ++at.pos;
        }
    }
    response.text = at.rest();
}

// Data whose values this client reads: they must parse.
bool strictData(const std::string& name) {
    // A malformed response with one of these names is an error; with another name its text is kept
    // instead, so an unknown extension does not stop the reader.
    static const char* const names[] = {"CAPABILITY", "FLAGS",   "LIST",   "LSUB",
                                        "FETCH",      "SEARCH",  "STATUS", "ENABLED",
                                        "EXISTS",     "EXPUNGE", "RECENT"};
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* n) { return name == n; });
}

} // namespace

// nil is a kind of its own, so isAtom("NIL") is false for it, and a quoted string of the same text
// is no atom either.
bool ImapValue::isAtom(const char* name) const {
    return kind == Kind::atom && sameText(text, name);
}

bool ImapResponse::isStatus() const {
    return kind != Kind::continuation && isStatusName(name);
}

// Puts the code back in front of the text, for example "[ALERT] Closing down", so that ImapAuth
// can explain the code and still show the server's words.
std::string ImapResponse::reason() const {
    if (codeText.empty() && code.empty())
        return text;
    return "[" + codeText + "]" + (text.empty() ? std::string() : " " + text);
}

// taken marks the consumed front of buffer. It is erased only once it makes up half or more, so
// that many small responses do not move the remaining bytes every time.
void ImapReader::feed(const char* data, std::size_t size) {
    if (taken > 0 && taken >= buffer.size() / 2) {
        buffer.erase(0, taken);
        // scanned lags behind taken while a literal is read; min keeps it from wrapping below
        // zero.
        scanned -= std::min(scanned, taken);
        taken = 0;
    }
    buffer.append(data, size);
}

std::size_t ImapReader::buffered() const {
    return buffer.size() - taken;
}

void ImapReader::clear() {
    buffer.clear();
    taken = scanned = 0;
    parts.clear();
    literalLeft = 0;
    inLiteral = false;
    keptTotal = literals = 0;
}

// The place in the stream is lost after an error, so the buffered data is dropped and next returns
// failed from then on.
ImapReader::Result ImapReader::fail(const std::string& text) {
    m_error = text;
    buffer.clear();
    taken = scanned = 0;
    parts.clear();
    return Result::failed;
}

// Works in two modes: taking literalLeft bytes, or looking for a line's end. The state is in
// members, so needMore may come at any byte and the next call goes on there after feed.
ImapReader::Result ImapReader::next(ImapResponse& response) {
    if (!m_error.empty())
        return Result::failed;
    for (;;) {
        if (inLiteral) {
            const std::size_t available = buffer.size() - taken;
            // "{0}" needs no bytes, so it must not wait for data.
            if (literalLeft > 0 && available == 0)
                return Result::needMore;
            const std::size_t take = std::size_t(std::min<std::uint64_t>(literalLeft, available));
            ImapPart& part = parts.back();
            // Only the first keepLiteral bytes are stored; the others are counted off to stay in
            // step. With keepLiteral 100, a literal of 250 bytes keeps 100, skips 150 and is
            // marked cut.
            const std::size_t room =
                limits.keepLiteral > part.bytes.size() ? limits.keepLiteral - part.bytes.size() : 0;
            const std::size_t keep = std::min(take, room);
            if (keptTotal + keep > limits.maxResponse)
                return fail(tooLargeText(limits.maxResponse));
            part.bytes.append(buffer, taken, keep);
            keptTotal += keep;
            if (keep < take)
                part.cut = true;
            taken += take;
            literalLeft -= take;
            if (literalLeft > 0)
                return Result::needMore;
            inLiteral = false;
            scanned = taken;
            continue;
        }
        // Starts where the last search ended, so a line that arrives in pieces is not searched
        // again from its beginning.
        const std::size_t lf = buffer.find('\n', std::max(scanned, taken));
        if (lf == npos) {
            // An unfinished line is measured too, or a server that sends no LF would make the
            // buffer grow without end.
            if (buffer.size() - taken > limits.maxLine)
                return fail(lineTooLongText(limits.maxLine));
            scanned = buffer.size();
            return Result::needMore;
        }
        if (lf - taken > limits.maxLine)
            return fail(lineTooLongText(limits.maxLine));
        std::size_t end = lf;
        // A lone LF is accepted as a line's end.
        if (end > taken && buffer[end - 1] == '\r')
            --end;
        ImapPart line;
        line.bytes = buffer.substr(taken, end - taken);
        taken = lf + 1;
        scanned = taken;
        keptTotal += line.bytes.size();
        if (keptTotal > limits.maxResponse)
            return fail(tooLargeText(limits.maxResponse));
        std::uint64_t size = 0;
        const Marker marker = literalMarker(line.bytes, size);
        if (marker == Marker::literal8)
            return fail(
                NetText::tr("The server sent binary data (literal8), which was not asked for.")
                    .toStdString());
        // Refused on the announcement, before the literal's bytes are taken.
        if (marker == Marker::tooLong || (marker == Marker::literal && size > limits.maxLiteral))
            return fail(
                marker == Marker::tooLong
                    ? fillText(NetText::tr("The server announced a literal of too many bytes, "
                                           "more than the %1 this client takes."),
                               {std::to_string(limits.maxLiteral)})
                    : fillText(NetText::tr("The server announced a literal of %1 bytes, more than "
                                           "the %2 this client takes."),
                               {std::to_string(size), std::to_string(limits.maxLiteral)}));
        parts.push_back(std::move(line));
        if (marker == Marker::literal) {
            if (++literals > limits.maxLiterals)
                return fail(
                    fillText(NetText::tr("The server's response holds more than %1 literals."),
                             {std::to_string(limits.maxLiterals)}));
            // The empty part is filled at the top of the loop. The line after the literal then
            // becomes a part of its own, even if empty, so a literal is never the last part of a
            // finished response.
            parts.push_back(ImapPart{{}, true, false});
            inLiteral = true;
            literalLeft = size;
            continue;
        }
        std::vector<ImapPart> done;
        // Parts and counters are reset before the parse, so the next response starts from nothing.
        done.swap(parts);
        keptTotal = 0;
        literals = 0;
        std::string error;
        response = ImapResponse();
        if (!parseImapResponse(done, response, error, limits.maxDepth))
            return fail(error);
        return Result::response;
    }
}

// Decides by how the first line starts: "+" is a continuation, "*" is untagged and another word is
// taken as a tag. On false, error holds the reason.
bool parseImapResponse(const std::vector<ImapPart>& parts, ImapResponse& response,
                       std::string& error, int maxDepth) {
    if (parts.empty() || parts.back().literal) {
        error = NetText::tr("The server's response is incomplete.").toStdString();
        return false;
    }
    Cursor at{parts, 0, 0, maxDepth, {}};
    const std::string& first = parts[0].bytes;
    if (!first.empty() && first[0] == '+') {
        response.kind = ImapResponse::Kind::continuation;
        // "+ abc" and "+abc" both give "abc"; a lone "+" gives an empty text.
        at.pos = first.size() > 1 && first[1] == ' ' ? 2 : 1;
        response.text = at.rest();
        return true;
    }
    const std::string tag = at.word();
    if (tag.empty() || at.peek() != ' ') {
        error = NetText::tr("The server sent a line that is no IMAP response.").toStdString();
        return false;
    }
    ++at.pos;
    if (tag == "*") {
        response.kind = ImapResponse::Kind::untagged;
    } else {
        for (const char c : tag)
            if (isControl(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == '{' ||
                c == '"' || c == '%' || c == '*' || c == '\\' || c == '+') {
                error =
                    NetText::tr("The server sent a line that is no IMAP response.").toStdString();
                return false;
            }
        response.kind = ImapResponse::Kind::tagged;
        response.tag = tag;
    }
    std::string name;
    // "[" ends the name as well, so a code that follows without a blank is still read.
    while (!at.atLineEnd() && at.peek() != ' ' && at.peek() != '[')
        name += char(at.peek()), ++at.pos;
    std::uint64_t number = 0;
    // "* 12 FETCH (...)" puts 12 in number and reads FETCH as the name.
    if (response.kind == ImapResponse::Kind::untagged && imapNumber(name, number)) {
        response.number = std::int64_t(number);
        if (at.peek() != ' ') {
            error =
                NetText::tr("The server sent a number without the data it counts.").toStdString();
            return false;
        }
        ++at.pos;
        name.clear();
        while (!at.atLineEnd() && at.peek() != ' ')
            name += char(at.peek()), ++at.pos;
    }
    response.name = upper(name);
    if (response.name.empty()) {
        error = NetText::tr("The server sent a response without a name.").toStdString();
        return false;
    }
    // With a number in front, OK and the like are not taken as a status.
    if (isStatusName(response.name) && response.number < 0) {
        if (response.kind == ImapResponse::Kind::tagged &&
            (response.name == "BYE" || response.name == "PREAUTH")) {
            error =
                fillText(NetText::tr("The server answered a command with %1."), {response.name});
            return false;
        }
        respText(at, response);
        return true;
    }
    if (response.kind == ImapResponse::Kind::tagged) {
        error = fillText(NetText::tr("The server answered a command with \"%1\" instead of OK, NO "
                                     "or BAD."),
                         {name.substr(0, 40)});
        return false;
    }
    const std::size_t si = at.si;
    const std::size_t pos = at.pos;
    // values returns true on a stray ")" too, so the cursor must also be at the end of the last
    // part.
    if (at.values(response.data, false, 0) && at.si + 1 == parts.size() && at.atLineEnd())
        return true;
    if (strictData(response.name)) {
        error = at.error.empty() ? fillText(NetText::tr("The server's %1 response is malformed."),
                                            {response.name})
                                 : at.error;
        return false;
    }
    // An extension this client does not read: kept as text, the stream is in step.
    response.data.clear();
    at.si = si;
    at.pos = pos;
    at.skipSpaces();
    response.text = at.rest();
    return true;
}

// Sections are compared exactly, and readFetch stores them in upper case. The pointer is into
// bodies and holds only while that is unchanged; nullptr means that there is no such section.
const ImapFetch::Body* ImapFetch::body(const std::string& section) const {
    for (const Body& b : bodies)
        if (b.section == section)
            return &b;
    return nullptr;
}

bool ImapFetch::hasFlag(const char* flag) const {
    return std::any_of(flags.begin(), flags.end(),
                       [&](const std::string& f) { return sameText(f, flag); });
}

// Reads the list as pairs of name and value, hence the even count. On false, fetch may hold the
// items read before the bad one.
bool readFetch(const ImapResponse& response, ImapFetch& fetch, std::string& error) {
    fetch = ImapFetch();
    fetch.sequence = response.number;
    if (response.name != "FETCH" || response.number < 1 || response.data.size() != 1 ||
        response.data[0].kind != ImapValue::Kind::list || response.data[0].items.size() % 2 != 0) {
        error = NetText::tr("The server's FETCH response is malformed.").toStdString();
        return false;
    }
    const std::vector<ImapValue>& items = response.data[0].items;
    for (std::size_t i = 0; i < items.size(); i += 2) {
        const ImapValue& name = items[i];
        const ImapValue& value = items[i + 1];
        if (name.kind != ImapValue::Kind::atom) {
            error = NetText::tr("The server's FETCH response names an item with no atom.")
                        .toStdString();
            return false;
        }
        const std::string item = upper(name.text);
        std::uint64_t number = 0;
        if (item == "UID") {
            // A UID is a non-zero 32-bit number, so the cast below loses nothing.
            if (!imapNumber(value, number) || number == 0 || number > 0xffffffffu) {
                error =
                    NetText::tr("The server's FETCH response holds an invalid UID.").toStdString();
                return false;
            }
            fetch.uid = std::uint32_t(number);
        } else if (item == "RFC822.SIZE") {
            if (!imapNumber(value, number)) {
                error =
                    NetText::tr("The server's FETCH response holds an invalid size.").toStdString();
                return false;
            }
            fetch.size = std::int64_t(number);
        } else if (item == "FLAGS") {
            if (value.kind != ImapValue::Kind::list) {
                error = NetText::tr("The server's FETCH response holds FLAGS that are no list.")
                            .toStdString();
                return false;
            }
            // Tells an empty FLAGS list from a response without FLAGS.
            fetch.hasFlags = true;
            for (const ImapValue& flag : value.items)
                if (flag.kind == ImapValue::Kind::atom)
                    fetch.flags.push_back(flag.text);
        } else if (item == "INTERNALDATE") {
            if (value.kind == ImapValue::Kind::string)
                fetch.internalDate = value.text;
        } else if (item.rfind("BODY[", 0) == 0 || item.rfind("BINARY[", 0) == 0) {
            // "BODY[HEADER]<0>" gives section "HEADER" and origin 0. item is in upper case, and so
            // is the section.
            const std::size_t open = item.find('[');
            const std::size_t close = item.rfind(']');
            if (close == npos || close < open) {
                error = NetText::tr("The server's FETCH response holds a malformed section.")
                            .toStdString();
                return false;
            }
            ImapFetch::Body body;
            body.section = item.substr(open + 1, close - open - 1);
            // Keeps BINARY[1] apart from BODY[1]: its section is "BINARY 1".
            if (item.rfind("BINARY[", 0) == 0)
                body.section = "BINARY " + body.section;
            if (close + 1 < item.size()) {
                const std::string origin = item.substr(close + 1);
                if (origin.size() < 3 || origin.front() != '<' || origin.back() != '>' ||
                    !imapNumber(origin.substr(1, origin.size() - 2), number)) {
                    error = NetText::tr("The server's FETCH response holds a malformed origin.")
                                .toStdString();
                    return false;
                }
                body.origin = std::int64_t(number);
            }
            // NIL is kept apart from an empty string: nil is set and bytes stays empty.
            if (value.kind == ImapValue::Kind::nil) {
                body.nil = true;
            } else if (value.kind == ImapValue::Kind::string) {
                body.bytes = value.text;
                body.cut = value.cut;
            } else {
                error =
                    NetText::tr("The server's FETCH response holds a section that is no string.")
                        .toStdString();
                return false;
            }
            fetch.bodies.push_back(std::move(body));
        }
        // Other items (MODSEQ, BODYSTRUCTURE, ...) are not asked for and not read.
    }
    return true;
}

// Takes 0 to INT64_MAX and leaves number alone on false. 19 digits fit in 64 unsigned bits, so the
// bound can be tested after the loop: 9223372036854775808 is refused there.
bool imapNumber(const std::string& text, std::uint64_t& number) {
    if (text.empty() || text.size() > 19)
        return false;
    std::uint64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + std::uint64_t(c - '0');
    }
    if (n > std::uint64_t(INT64_MAX))
        return false;
    number = n;
    return true;
}

bool imapNumber(const ImapValue& value, std::uint64_t& number) {
    return value.kind == ImapValue::Kind::atom && imapNumber(value.text, number);
}

// Escapes quotes and backslashes: a"b becomes "a\"b". Returns false for zero bytes, CR, LF and
// bytes from 0x80 up; quoted is then unchanged and the caller needs another form.
bool imapQuoted(const std::string& text, std::string& quoted) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0 || u == '\r' || u == '\n' || u >= 0x80)
            return false;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    quoted = out + "\"";
    return true;
}

// Writes sorted sets with runs joined: 5, 3, 4, 9, 9, 0 gives "3:5,9", and with maxRanges 1 the
// two sets "3:5" and "9". Duplicates and 0, which is no valid UID, are dropped.
std::vector<std::string> imapUidSets(std::vector<std::uint32_t> uids, std::size_t maxRanges) {
    std::sort(uids.begin(), uids.end());
    uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
    uids.erase(std::remove(uids.begin(), uids.end(), 0u), uids.end());
    std::vector<std::string> sets;
    std::string set;
    std::size_t ranges = 0;
    for (std::size_t i = 0; i < uids.size();) {
        std::size_t j = i;
        // The + 1 cannot wrap: after sorting and removing duplicates nothing follows 0xffffffff.
        while (j + 1 < uids.size() && uids[j + 1] == uids[j] + 1)
            ++j;
        // A maxRanges of 0 counts as 1, so that a set holds at least one range.
        if (ranges == std::max<std::size_t>(maxRanges, 1)) {
            sets.push_back(set);
            set.clear();
            ranges = 0;
        }
        if (!set.empty())
            set += ',';
        set += std::to_string(uids[i]);
        if (j > i)
            set += ":" + std::to_string(uids[j]);
        ++ranges;
        i = j + 1;
    }
    if (!set.empty())
        sets.push_back(set);
    return sets;
}

// Accepts "7:3,9" as 3 to 7 and 9; "*", 0, blanks, an empty text and a trailing comma fail. Ranges
// are gathered in out, so on false the caller's ranges are unchanged.
bool imapParseUidSet(const std::string& text, std::vector<ImapUidRange>& ranges,
                     std::size_t maxRanges) {
    std::size_t pos = 0;
    const auto number = [&](std::uint32_t& out) {
        const std::size_t start = pos;
        std::uint64_t n = 0;
        // Stops after 11 digits, which cannot overflow n; a value beyond 32 bits then fails the
        // test below.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 11)
            n = n * 10 + std::uint64_t(text[pos++] - '0');
        if (pos == start || n == 0 || n > 0xffffffffu)
            return false;
        out = std::uint32_t(n);
        return true;
    };
    std::vector<ImapUidRange> out;
    for (;;) {
        ImapUidRange range;
        if (!number(range.first))
            return false;
        range.last = range.first;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!number(range.last))
                return false;
            if (range.last < range.first)
                std::swap(range.first, range.last);
        }
        if (out.size() == maxRanges)
            return false;
        out.push_back(range);
        if (pos == text.size())
            break;
        if (text[pos++] != ',')
            return false;
    }
    ranges.insert(ranges.end(), out.begin(), out.end());
    return true;
}

void imapSortRanges(std::vector<ImapUidRange>& ranges) {
    std::sort(ranges.begin(), ranges.end(),
              [](const ImapUidRange& a, const ImapUidRange& b) { return a.first < b.first; });
    // Overlaps merged, so the range before a UID is the only one that may hold it.
    std::vector<ImapUidRange> merged;
    for (const ImapUidRange& r : ranges) {
        // 1 to 5 and 3 to 8 become 1 to 8; a neighbour that only touches, such as 9 to 9, stays
        // separate. This needs the order by first made above.
        if (!merged.empty() && r.first <= merged.back().last)
            merged.back().last = std::max(merged.back().last, r.last);
        else
            merged.push_back(r);
    }
    ranges = std::move(merged);
}

// sorted must be as imapSortRanges leaves it. upper_bound finds the first range that starts after
// uid, so the one before it is the candidate: with 1 to 8 and 12 to 15, 9 is tested against 1 to 8
// and is not in.
bool imapInRanges(const std::vector<ImapUidRange>& sorted, std::uint32_t uid) {
    auto it = std::upper_bound(sorted.begin(), sorted.end(), uid,
                               [](std::uint32_t u, const ImapUidRange& r) { return u < r.first; });
    return it != sorted.begin() && std::prev(it)->contains(uid);
}
