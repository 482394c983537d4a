/*
 * Finds the encoded words in a header text, decodes each to bytes, converts those to UTF-8 and
 * copies the text around them. A word passes through four steps: syntax scan, charset lookup, Q or
 * Base64 decoding, and conversion with a validity check. A failure at one of them leaves the word
 * in the text as written, and the search goes on one character later. The results of a word are
 * collected in scratch strings first, so a half-decoded word does not reach the output.
 */
#include "mail/EncodedWords.h"

#include <cstddef>
#include <cstdint>

namespace {

enum class Charset { unknown, utf8, usAscii, latin1, latin9, windows1252 };

// Changes ASCII letters only and does not depend on the locale.
char upperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// upper must already be in upper case, since only text is converted.
bool equalsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (upperChar(text[i]) != upper[i])
            return false;
    return true;
}

Charset charsetOf(std::string_view name) {
    // RFC 2231 adds the language after a "*".
    const std::size_t star = name.find('*');
    // "utf-8*en" is cut to "utf-8", which then matches without regard to case.
    if (star != std::string_view::npos)
        name = name.substr(0, star);
    if (equalsUpper(name, "UTF-8"))
        return Charset::utf8;
    if (equalsUpper(name, "US-ASCII"))
        return Charset::usAscii;
    if (equalsUpper(name, "ISO-8859-1"))
        return Charset::latin1;
    if (equalsUpper(name, "ISO-8859-15"))
        return Charset::latin9;
    if (equalsUpper(name, "WINDOWS-1252"))
        return Charset::windows1252;
    return Charset::unknown;
}

// RFC 2047 token characters: printable ASCII without blank and especials.
bool isTokenChar(unsigned char c) {
    if (c <= 0x20 || c >= 0x7f)
        return false;
    switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '@':
    case ',':
    case ';':
    case ':':
    case '"':
    case '/':
    case '[':
    case ']':
    case '?':
    case '.':
    case '=':
        return false;
    default:
        return true;
    }
}

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The views point into the scanned text, so a Word is usable only as long as that text lives. Its
// fields count only after scanWord has returned true, because a failed scan may have set some of
// them.
struct Word {
    std::string_view charset;
    char encoding = 0; // 'Q' or 'B'
    std::string_view payload;
    std::size_t end = 0; // just past "?="
};

// The word that starts at text[at] ("=?"), if its syntax is sound.
bool scanWord(std::string_view text, std::size_t at, Word& word) {
    std::size_t i = at + 2;
    const std::size_t n = text.size();
    const std::size_t charsetStart = i;
    while (i < n && isTokenChar(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == charsetStart || i >= n || text[i] != '?')
        return false;
    word.charset = text.substr(charsetStart, i - charsetStart);
    ++i;
    // The encoding is one character, so the "?" must come right after it. The bounds test comes
    // first and covers text[i] as well.
    if (i + 1 >= n || text[i + 1] != '?')
        return false;
    word.encoding = upperChar(text[i]);
    if (word.encoding != 'Q' && word.encoding != 'B')
        return false;
    i += 2;
    const std::size_t payloadStart = i;
    // Both limits are needed: where char is signed, bytes from 0x80 up are negative and fail the
    // first comparison, and where it is unsigned they fail the second. A blank also ends the
    // payload, so a word containing one is refused below.
    while (i < n && text[i] != '?' && text[i] > 0x20 && text[i] < 0x7f)
        ++i;
    if (i == payloadStart || i + 1 >= n || text[i] != '?' || text[i + 1] != '=')
        return false;
    word.payload = text.substr(payloadStart, i - payloadStart);
    word.end = i + 2;
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = upperChar(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Each "=" takes two hex digits of either case: "=C3" gives 12 * 16 + 3 = 195, the byte 0xC3. On
// false, bytes may already hold the part before the error, so the caller has to discard it.
bool decodeQ(std::string_view payload, std::string& bytes) {
    for (std::size_t i = 0; i < payload.size(); ++i) {
        const char c = payload[i];
        if (c == '_') {
            bytes.push_back(' ');
        } else if (c == '=') {
            // Both digits must lie inside the payload; "=4" at its end is refused.
            if (i + 2 >= payload.size())
                return false;
            const int high = hexValue(payload[i + 1]);
            const int low = hexValue(payload[i + 2]);
            if (high < 0 || low < 0)
                return false;
            bytes.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            bytes.push_back(c);
        }
    }
    return true;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Padding may be left out; when present it must complete the last quantum.
bool decodeB(std::string_view payload, std::string& bytes) {
    std::size_t length = payload.size();
    std::size_t padding = 0;
    // At most two "=" are stripped; a third stays in the length and fails as a non-alphabet
    // character in the loop.
    while (length > 0 && payload[length - 1] == '=' && padding < 2) {
        --length;
        ++padding;
    }
    // One character left over holds only 6 bits, too few for a byte. "TQ==" passes with length 2
    // and padding 2, "TQ" passes without padding, and "TQ=" fails because 3 is not a multiple of
    // 4.
    if (length % 4 == 1 || (padding > 0 && (length + padding) % 4 != 0))
        return false;
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int value = base64Value(payload[i]);
        if (value < 0)
            return false;
        // For "TQ" the values 19 and 16 make 19 * 64 + 16 = 1232 with 12 bits; shifting out the
        // lower 4 gives 77, "M". The leftover bits are ignored. Old bits that run off the top of
        // the 32 have already been written, since fewer than 8 are pending between rounds.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<char>((bits >> bitCount) & 0xff));
        }
    }
    return true;
}

// Length of the well-formed UTF-8 sequence at text[i], or 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80)
        return 1;
    std::size_t length = 0;
    // The range allowed for the second byte. Some lead bytes narrow it, while the third and fourth
    // bytes have the full range 0x80 to 0xbf.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    // 0xc0 and 0xc1 could only start overlong forms of ASCII, so they fall through to the 0 at the
    // end.
    if (c >= 0xc2 && c <= 0xdf) {
        length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        length = 3;
        if (c == 0xe0)
            low = 0xa0; // overlong
        else if (c == 0xed)
            high = 0x9f; // surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
        length = 4;
        if (c == 0xf0)
            low = 0x90; // overlong
        else if (c == 0xf4)
            high = 0x8f; // beyond U+10FFFF
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise pass the end on a sequence cut
    // short.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf)
            return 0;
    return length;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Writes three bytes at most, so cp must be below 0x10000; the single-byte charsets used here stay
// under that. The euro sign 0x20ac becomes 0xe2 0x82 0xac.
void appendCodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

// 0x80 to 0x9f; the five unassigned bytes keep their C1 code points.
constexpr char16_t windows1252High[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};

// ISO-8859-15 differs from Latin-1 in these eight positions; the other bytes are their own code
// points.
char32_t latin9CodePoint(unsigned char c) {
    switch (c) {
    case 0xa4:
        return 0x20ac;
    case 0xa6:
        return 0x0160;
    case 0xa8:
        return 0x0161;
    case 0xb4:
        return 0x017d;
    case 0xb8:
        return 0x017e;
    case 0xbc:
        return 0x0152;
    case 0xbd:
        return 0x0153;
    case 0xbe:
        return 0x0178;
    default:
        return c;
    }
}

void appendLatin1(std::string& out, std::string_view bytes) {
    for (const char c : bytes)
        appendCodePoint(out, static_cast<unsigned char>(c));
}

// Appends the decoded bytes as UTF-8; false when they are not valid in the charset.
bool appendConverted(std::string& out, std::string_view bytes, Charset charset) {
    // The two charsets that can fail are checked completely before the first append, so out is
    // unchanged when the result is false.
    switch (charset) {
    case Charset::utf8:
        // Each word is checked by itself, so a character split between two words leaves both as
        // written.
        if (!isValidUtf8(bytes))
            return false;
        out.append(bytes);
        return true;
    case Charset::usAscii:
        for (const char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        out.append(bytes);
        return true;
    case Charset::latin1:
        appendLatin1(out, bytes);
        return true;
    case Charset::latin9:
        for (const char c : bytes)
            appendCodePoint(out, latin9CodePoint(static_cast<unsigned char>(c)));
        return true;
    case Charset::windows1252:
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            appendCodePoint(out, b >= 0x80 && b < 0xa0 ? windows1252High[b - 0x80] : b);
        }
        return true;
    case Charset::unknown:
        break;
    }
    return false;
}

} // namespace

std::string decodeEncodedWords(std::string_view text) {
    std::size_t at = text.find("=?");
    if (at == std::string_view::npos)
        return std::string(text);
    // Judged once for the whole text, so that the raw pieces between words are all treated alike.
    const bool rawIsUtf8 = isValidUtf8(text);
    std::string out;
    out.reserve(text.size());
    // Reused for every word.
    std::string bytes;
    std::string converted;
    // Everything before this index is already in out or was dropped as white space between words.
    // It moves only when a word is decoded, so refused words are copied later as raw text.
    std::size_t copied = 0;
    bool decodedAny = false;
    auto appendRaw = [&](std::string_view raw) {
        if (rawIsUtf8)
            out.append(raw);
        else
            appendLatin1(out, raw);
    };
    while (at != std::string_view::npos) {
        Word word;
        // After a refused word the search resumes one character on, because a sound word may begin
        // inside it.
        std::size_t next = at + 1;
        if (scanWord(text, at, word)) {
            const Charset charset = charsetOf(word.charset);
            bytes.clear();
            converted.clear();
            // The order matters: an unknown charset skips the decoding, and the conversion runs
            // only on completely decoded bytes.
            const bool decoded = charset != Charset::unknown &&
                                 (word.encoding == 'Q' ? decodeQ(word.payload, bytes)
                                                       : decodeB(word.payload, bytes)) &&
                                 appendConverted(converted, bytes, charset);
            if (decoded) {
                // Only white space between two decoded words is dropped.
                const std::string_view between = text.substr(copied, at - copied);
                // Starts false for the first word, so white space before it is kept. "a
                // =?UTF-8?Q?b?= =?UTF-8?Q?c?= d" gives "a bc d": the blank after "a" stays, the
                // one between the words goes, and the tail " d" is added after the loop.
                bool onlyWhite = decodedAny;
                for (std::size_t i = 0; onlyWhite && i < between.size(); ++i)
                    onlyWhite = isWhite(between[i]);
                if (!onlyWhite)
                    appendRaw(between);
                out.append(converted);
                decodedAny = true;
                copied = word.end;
                next = word.end;
            }
        }
        at = text.find("=?", next);
    }
    // out is still empty here, and the text is returned byte for byte, even when it is not valid
    // UTF-8.
    if (!decodedAny)
        return std::string(text);
    appendRaw(text.substr(copied));
    return out;
}
