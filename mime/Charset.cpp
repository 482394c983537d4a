#include "mime/Charset.h"

#include "mime/GMimeSupport.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>

void appendUtf8CodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

namespace {
// 0x80 to 0x9f; 0xfffd for the five bytes Windows-1252 leaves unassigned.
constexpr char16_t windows1252High[32] = {
    0x20ac, 0xfffd, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xfffd, 0x017d, 0xfffd, 0xfffd, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0xfffd, 0x017e, 0x0178};
} // namespace

char32_t windows1252CodePoint(unsigned char b) {
    return b >= 0x80 && b < 0xa0 ? windows1252High[b - 0x80] : b;
}

namespace {

constexpr char replacement[] = "\xEF\xBF\xBD";

void appendWindows1252(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        appendUtf8CodePoint(out, windows1252CodePoint(b));
    }
}

// Length of the well-formed UTF-8 sequence at text[i], or 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) {
        length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        length = 3;
        if (c == 0xe0)
            low = 0xa0;
        else if (c == 0xed)
            high = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        length = 4;
        if (c == 0xf0)
            low = 0x90;
        else if (c == 0xf4)
            high = 0x8f;
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf)
            return 0;
    return length;
}

void appendUtf8Repaired(std::string& out, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8SequenceLength(bytes, i);
        if (length == 0) {
            out += replacement;
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// What senders mean by the names they write: the supersets that mail
// programs and browsers decode them as.
const char* supersetOf(const std::string& name) {
    struct Alias {
        const char* name;
        const char* superset;
    };
    static constexpr Alias aliases[] = {
        {"gb2312", "GB18030"},
        {"gbk", "GB18030"},
        {"x-gbk", "GB18030"},
        {"euc-cn", "GB18030"},
        {"cp936", "GB18030"},
        {"big5", "BIG5-HKSCS"},
        {"x-x-big5", "BIG5-HKSCS"},
        {"euc-kr", "CP949"},
        {"ks_c_5601-1987", "CP949"},
        {"ks_c_5601", "CP949"},
        {"shift_jis", "CP932"},
        {"shift-jis", "CP932"},
        {"sjis", "CP932"},
        {"x-sjis", "CP932"},
        {"ms_kanji", "CP932"},
        {"windows-31j", "CP932"},
        {"tis-620", "CP874"},
        {"iso-8859-11", "CP874"},
        {"iso-8859-9", "WINDOWS-1254"},
        {"iso-8859-8-i", "ISO-8859-8"},
        {"utf8", "UTF-8"},
    };
    for (const Alias& a : aliases)
        if (name == a.name)
            return a.superset;
    return nullptr;
}

bool isWindows1252Name(const std::string& name) {
    static constexpr const char* names[] = {
        "windows-1252", "cp1252",  "x-cp1252", "iso-8859-1", "iso8859-1", "iso_8859-1",
        "latin1",       "latin-1", "l1",       "iso-ir-100", "cp819",     "iso_8859-1:1987"};
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

// 8-bit text labelled ASCII is a mislabel, mostly of UTF-8 that a program
// sent without looking; what is not UTF-8 is read as Windows-1252.
bool isAsciiName(const std::string& name) {
    static constexpr const char* names[] = {"us-ascii",  "ascii",    "ansi_x3.4-1968", "us",
                                            "iso646-us", "iso-ir-6", "cp367",          "ibm367"};
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

bool isUtf8Name(const std::string& name) {
    return name == "utf-8" || name == "utf8" || name == "unicode-1-1-utf-8";
}

const iconv_t noConverter = reinterpret_cast<iconv_t>(-1);

// glibc loads a charset's conversion module at iconv_open and unloads it at
// the last iconv_close, which costs more than decoding a whole mailbox's
// subjects. The converters are therefore kept, one per charset name, for the
// program's life. Only names iconv knows make a converter, so the kept
// ones are bounded by iconv's list; of the senders' unknown names only the
// first few are remembered.
iconv_t keptConverter(const std::string& key, bool throughGMime, const char* from) {
    // throughGMime: from is a name as mails write it, mapped by GMime.
    struct Kept : std::map<std::string, iconv_t> {
        ~Kept() {
            for (const auto& [name, cd] : *this)
                if (cd != noConverter)
                    iconv_close(cd);
        }
    };
    static Kept kept;
    const auto found = kept.find(key);
    if (found != kept.end()) {
        // Back to the initial shift state before it is used again.
        if (found->second != noConverter)
            iconv(found->second, nullptr, nullptr, nullptr, nullptr);
        return found->second;
    }
    mime_detail::ensureGMime();
    static std::size_t unknownNames = 0;
    // GMime knows the names mails use for iconv's charsets; its own opener
    // would quietly read an unknown one ("x-unknown") as the locale's.
    const iconv_t cd = iconv_open("UTF-8", throughGMime ? g_mime_charset_iconv_name(from) : from);
    if (cd != noConverter || ++unknownNames <= 256)
        kept.emplace(key, cd);
    return cd;
}

bool isPlainName(const std::string& name) {
    bool plain = !name.empty() && name.size() <= 40;
    for (const char c : name)
        plain = plain && c > 0x20 && c < 0x7f && c != '/';
    return plain;
}

// Converts with iconv; bytes it refuses become U+FFFD one by one.
void convertWithIconv(iconv_t cd, std::string_view bytes, std::string& out) {
    std::array<char, 4096> buffer;
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (true) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result =
            iconv(cd, inLeft > 0 ? &in : nullptr, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (result != static_cast<std::size_t>(-1)) {
            if (inLeft == 0) {
                // Flushes a stateful charset's shift back to its initial state.
                outPtr = buffer.data();
                outLeft = buffer.size();
                iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
                out.append(buffer.data(), buffer.size() - outLeft);
                return;
            }
            continue;
        }
        if (errno == E2BIG)
            continue;
        if (errno == EINVAL) {
            // A sequence cut at the end, as in a preview cut mid-part.
            out += replacement;
            return;
        }
        // EILSEQ (or anything else): skip one byte and go on.
        out += replacement;
        if (inLeft == 0)
            return;
        ++in;
        --inLeft;
    }
}

} // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string utf8OrWindows1252(std::string_view bytes) {
    std::string out;
    if (isValidUtf8(bytes)) {
        out.assign(bytes);
        return out;
    }
    out.reserve(bytes.size() + bytes.size() / 2);
    appendWindows1252(out, bytes);
    return out;
}

bool charsetToUtf8(std::string_view bytes, std::string_view charset, std::string& out) {
    out.clear();
    // A language may follow a "*" (RFC 2231).
    charset = charset.substr(0, charset.find('*'));
    const std::string name = lowerAscii(charset);
    if (isUtf8Name(name)) {
        out.reserve(bytes.size());
        appendUtf8Repaired(out, bytes);
        return true;
    }
    if (isWindows1252Name(name)) {
        out.reserve(bytes.size() + bytes.size() / 2);
        appendWindows1252(out, bytes);
        return true;
    }
    if (isAsciiName(name)) {
        out = utf8OrWindows1252(bytes);
        return true;
    }
    // Names are the sender's text: nothing unusual reaches iconv.
    iconv_t cd = noConverter;
    if (isPlainName(name)) {
        const char* superset = supersetOf(name);
        cd = superset ? keptConverter(std::string("own:") + superset, false, superset)
                      : keptConverter("gmime:" + name, true, name.c_str());
    }
    if (cd == noConverter) {
        out = utf8OrWindows1252(bytes);
        return false;
    }
    out.reserve(bytes.size() * 2);
    convertWithIconv(cd, bytes, out);
    // iconv's UTF-8 is not always valid UTF-8: a name GMime maps to UTF-8 passes
    // code points beyond U+10FFFF through as they came.
    if (!isValidUtf8(out)) {
        std::string repaired;
        repaired.reserve(out.size());
        appendUtf8Repaired(repaired, out);
        out.swap(repaired);
    }
    return true;
}

bool isKnownCharset(std::string_view charset) {
    charset = charset.substr(0, charset.find('*'));
    const std::string name = lowerAscii(charset);
    if (isUtf8Name(name) || isWindows1252Name(name) || isAsciiName(name))
        return true;
    if (!isPlainName(name))
        return false;
    const char* superset = supersetOf(name);
    const iconv_t cd = superset ? keptConverter(std::string("own:") + superset, false, superset)
                                : keptConverter("gmime:" + name, true, name.c_str());
    return cd != noConverter;
}
