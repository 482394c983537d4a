#pragma once
// IMAP response reading (RFC 9051, RFC 3501) as plain functions over bytes: a
// reader that cuts the server's stream into whole responses, literals included,
// within fixed bounds, and the parts of one response (tag, status, response
// code, data values, FETCH items). Everything here is untrusted server text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One value of a response: an atom (also a number, a flag, or a FETCH item
// name with its "[section]<origin>"), a string (quoted or literal), NIL, or a
// parenthesised list.
struct ImapValue {
    enum class Kind { atom, string, nil, list };
    Kind kind = Kind::atom;
    // The atom's or string's bytes (escapes of a quoted string resolved).
    std::string text;
    std::vector<ImapValue> items;
    // A literal longer than the reader keeps: `text` is its start only.
    bool cut = false;

    // An atom equal to `name` without regard to case.
    bool isAtom(const char* name) const;
};

struct ImapResponse {
    enum class Kind { tagged, untagged, continuation };
    Kind kind = Kind::untagged;
    std::string tag;
    // Upper case: OK, NO, BAD, BYE, PREAUTH, or the data's name (CAPABILITY,
    // FLAGS, LIST, EXISTS, EXPUNGE, FETCH, SEARCH ...).
    std::string name;
    // The number before EXISTS, RECENT, EXPUNGE and FETCH; -1 without one.
    std::int64_t number = -1;
    // The response code's name, upper case ("UIDVALIDITY"); empty without one.
    std::string code;
    // The code's arguments; for a code they do not parse as values, one atom
    // holding the raw text up to "]". codeText: all between the brackets, as sent.
    std::vector<ImapValue> codeArgs;
    std::string codeText;
    // The human-readable text after the status (and code); for a continuation
    // what follows "+ " (a base64 challenge in a SASL exchange).
    std::string text;
    // The values after the name of a data response.
    std::vector<ImapValue> data;

    bool isStatus() const;
    // The text as the program reports it: "[CODE args] text".
    std::string reason() const;
};

// One line (line end removed; a line before a literal ends with its "{n}") or
// one literal of a framed response.
struct ImapPart {
    std::string bytes;
    bool literal = false;
    bool cut = false;
};

struct ImapLimits {
    // A line between literals; an endless line fails here.
    std::size_t maxLine = 256 * 1024;
    // A literal announced larger than this fails before a byte of it is read.
    std::uint64_t maxLiteral = 64 * 1024 * 1024;
    // Bytes kept of one literal; the rest is read and dropped (the value is cut).
    std::size_t keepLiteral = 64 * 1024 * 1024;
    // Literals in one response, and bytes kept of all of them together.
    std::size_t maxLiterals = 256;
    std::size_t maxResponse = 128 * 1024 * 1024;
    // Nesting of parenthesised lists.
    int maxDepth = 32;
};

// Cuts a stream into responses. Bytes are fed as they arrive; next() takes what
// it can, so a literal beyond keepLiteral is dropped as it comes and memory
// stays bounded by the limits plus one fed piece.
class ImapReader {
public:
    enum class Result { needMore, response, failed };

    explicit ImapReader(ImapLimits bounds = {}) : limits(bounds) {}

    void feed(const char* data, std::size_t size);
    void feed(const std::string& bytes) { feed(bytes.data(), bytes.size()); }
    // The next whole response, or needMore, or failed with error() set. After a
    // failure the stream is out of step: every later call fails too.
    Result next(ImapResponse& response);
    const std::string& error() const { return m_error; }
    // Bytes fed and not yet part of a response returned.
    std::size_t buffered() const;
    // Drops everything fed and any response begun (a new connection, or TLS).
    void clear();

    // May be changed between responses, e.g. for the fetch of a whole mail.
    ImapLimits limits;

private:
    Result fail(const std::string& text);

    std::string buffer;
    // Bytes of `buffer` already taken, and how far the search for a line end got.
    std::size_t taken = 0;
    std::size_t scanned = 0;
    std::vector<ImapPart> parts;
    // Bytes of the literal still to come, and how many of them are kept.
    std::uint64_t literalLeft = 0;
    bool inLiteral = false;
    std::size_t keptTotal = 0;
    std::size_t literals = 0;
    std::string m_error;
};

// Parses one framed response (its lines and literals in order). False with
// `error` set when it does not follow the grammar.
bool parseImapResponse(const std::vector<ImapPart>& parts, ImapResponse& response,
                       std::string& error, int maxDepth = 32);

// The items of a FETCH response that this program asks for.
struct ImapFetch {
    std::int64_t sequence = -1;
    std::uint32_t uid = 0; // 0: none given
    std::int64_t size = -1;
    bool hasFlags = false;
    std::vector<std::string> flags;
    std::string internalDate;
    struct Body {
        // Upper case, between the brackets: "", "HEADER", "TEXT", "1.MIME" ...
        std::string section;
        std::int64_t origin = -1;
        bool nil = false;
        bool cut = false;
        std::string bytes;
    };
    std::vector<Body> bodies;

    // The body item of this section (any origin), or nullptr.
    const Body* body(const std::string& section) const;
    bool hasFlag(const char* flag) const;
};
// False with `error` set when the items are not a list of names and values.
bool readFetch(const ImapResponse& response, ImapFetch& fetch, std::string& error);

// A number (digits only, at most 2^63 - 1); false for anything else.
bool imapNumber(const ImapValue& value, std::uint64_t& number);
bool imapNumber(const std::string& text, std::uint64_t& number);
// A string to send as a quoted string, escapes added; false when it cannot be
// one (CR, LF, NUL or 8-bit bytes: it must go as a literal).
bool imapQuoted(const std::string& text, std::string& quoted);
// A set of UIDs in the fewest ranges ("1:3,7,9:10"), in ascending order, each
// UID once; 0 is skipped. Sets of at most `maxRanges` ranges each.
std::vector<std::string> imapUidSets(std::vector<std::uint32_t> uids, std::size_t maxRanges = 500);

// A range of UIDs of a server's set, first <= last.
struct ImapUidRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool contains(std::uint32_t uid) const { return uid >= first && uid <= last; }
};
// The ranges of a sequence set as a server sends it ("3:1,7"; "*" is not a UID
// it may send). False for anything else or beyond maxRanges: the ranges stay
// ranges, so "1:4294967295" costs nothing.
bool imapParseUidSet(const std::string& text, std::vector<ImapUidRange>& ranges,
                     std::size_t maxRanges = 100000);
// Ranges sorted by their start, for imapInRanges: a lookup costs log(ranges).
void imapSortRanges(std::vector<ImapUidRange>& ranges);
bool imapInRanges(const std::vector<ImapUidRange>& sorted, std::uint32_t uid);
