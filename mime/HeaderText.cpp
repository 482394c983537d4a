#include "mime/HeaderText.h"

#include <cstring>

#include "mail/EmailId.h"
#include "mime/Charset.h"

#include <cstdint>

// Encoded words are read here rather than by GMime's header decoder: that
// one opens an iconv converter for every text, which makes decoding a large
// mailbox's senders and subjects (and sorting on them) several times slower.
// Bodies and attachment names are GMime's.

namespace {

char upperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperChar(a[i]) != upperChar(b[i]))
            return false;
    return true;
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

struct Word {
    std::string_view charset; // without an RFC 2231 language
    char encoding = 0;        // 'Q' or 'B'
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
    word.charset = word.charset.substr(0, word.charset.find('*'));
    if (word.charset.empty())
        return false;
    ++i;
    if (i + 1 >= n || text[i + 1] != '?')
        return false;
    word.encoding = upperChar(text[i]);
    if (word.encoding != 'Q' && word.encoding != 'B')
        return false;
    i += 2;
    const std::size_t payloadStart = i;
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

// Both decoders write through a pointer into room made beforehand: the
// buffer is the thread's, and a call per byte would ask for it each time.
bool decodeQ(std::string_view payload, std::string& bytes) {
    bytes.resize(payload.size());
    char* out = bytes.data();
    for (std::size_t i = 0; i < payload.size(); ++i) {
        const char c = payload[i];
        if (c == '_') {
            *out++ = ' ';
        } else if (c == '=') {
            if (i + 2 >= payload.size())
                return false;
            const int high = hexValue(payload[i + 1]);
            const int low = hexValue(payload[i + 2]);
            if (high < 0 || low < 0)
                return false;
            *out++ = static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            *out++ = c;
        }
    }
    bytes.resize(std::size_t(out - bytes.data()));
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

// Padding may be left out (senders do); when present it must complete the
// last quantum.
bool decodeB(std::string_view payload, std::string& bytes) {
    std::size_t length = payload.size();
    std::size_t padding = 0;
    while (length > 0 && payload[length - 1] == '=' && padding < 2) {
        --length;
        ++padding;
    }
    if (length % 4 == 1 || (padding > 0 && (length + padding) % 4 != 0))
        return false;
    bytes.resize(length * 3 / 4 + 1);
    char* out = bytes.data();
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int value = base64Value(payload[i]);
        if (value < 0)
            return false;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            *out++ = static_cast<char>((bits >> bitCount) & 0xff);
        }
    }
    bytes.resize(std::size_t(out - bytes.data()));
    return true;
}

bool isPlainAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0')
            return false;
    return true;
}

// Buffers a decoding thread keeps from one text to the next.
struct DecodeBuffers {
    std::string bytes;
    std::string pendingBytes;
    std::string converted;
};

class Decoder {
public:
    Decoder(std::string_view text, std::string& out, DecodeBuffers& buffers)
        : text_(text), out_(out), bytes_(buffers.bytes), pendingBytes_(buffers.pendingBytes),
          converted_(buffers.converted) {
        out_.clear();
        out_.reserve(text.size() + text.size() / 4);
        pendingBytes_.clear();
    }

    void run() {
        std::size_t copied = 0;
        for (std::size_t at = text_.find("=?"); at != std::string_view::npos;) {
            Word word;
            if (!scanWord(text_, at, word)) {
                at = text_.find("=?", at + 1);
                continue;
            }
            bytes_.clear();
            // A word of a charset nobody knows stays as sent, like a broken one.
            const bool decoded = (word.encoding == 'Q' ? decodeQ(word.payload, bytes_)
                                                       : decodeB(word.payload, bytes_)) &&
                                 isKnownCharset(word.charset);
            if (!decoded) {
                at = text_.find("=?", at + 1);
                continue;
            }
            // Only white space between two decoded words is dropped; words of
            // one charset are converted together, so a character split
            // across two of them survives.
            const std::string_view between = text_.substr(copied, at - copied);
            bool onlyWhite = !pendingCharset_.empty() || decodedAny_;
            for (std::size_t i = 0; onlyWhite && i < between.size(); ++i)
                onlyWhite = isWhite(between[i]);
            if (!onlyWhite) {
                flush();
                appendRaw(between);
            }
            if (!pendingCharset_.empty() && !equalsIgnoringCase(pendingCharset_, word.charset))
                flush();
            pendingCharset_ = word.charset;
            pendingBytes_ += bytes_;
            copied = word.end;
            at = text_.find("=?", word.end);
        }
        flush();
        appendRaw(text_.substr(copied));
    }

private:
    void flush() {
        if (pendingCharset_.empty())
            return;
        charsetToUtf8(pendingBytes_, pendingCharset_, converted_);
        out_ += converted_;
        decodedAny_ = true;
        pendingCharset_ = {};
        pendingBytes_.clear();
    }

    // Text outside the words: valid UTF-8 as it is, else Windows-1252.
    void appendRaw(std::string_view raw) {
        if (raw.empty())
            return;
        if (isPlainAscii(raw) || rawIsUtf8())
            out_.append(raw);
        else
            out_ += utf8OrWindows1252(raw);
    }

    // Whether the whole text is valid UTF-8, found out once and only when a
    // part outside the words has 8-bit bytes (most texts have none).
    bool rawIsUtf8() {
        if (rawIsUtf8_ < 0)
            rawIsUtf8_ = isValidUtf8(text_) ? 1 : 0;
        return rawIsUtf8_ == 1;
    }

    std::string_view text_;
    int rawIsUtf8_ = -1;
    std::string& out_;
    std::string& bytes_;
    std::string& pendingBytes_;
    std::string& converted_;
    std::string_view pendingCharset_;
    bool decodedAny_ = false;
};

} // namespace

void decodeHeaderText(std::string_view raw, std::string& out) {
    if (raw.find("=?") == std::string_view::npos) {
        if (isPlainAscii(raw) || isValidUtf8(raw))
            out.assign(raw);
        else
            out = utf8OrWindows1252(raw);
        return;
    }
    thread_local DecodeBuffers buffers;
    Decoder(raw, out, buffers).run();
}

std::string decodeHeaderText(std::string_view raw) {
    std::string out;
    decodeHeaderText(raw, out);
    return out;
}

MailDisplayTexts mailDisplayTexts(const TMail& mail) {
    TMail::DecodedTexts& d = mail.decoded;
    if (mail.headerStamp == 0 || d.stamp != mail.headerStamp ||
        d.rawSubject != mail.subject.data() || d.rawSubjectSize != mail.subject.size() ||
        d.rawFrom != mail.from.data() || d.rawFromCount != mail.from.size()) {
        thread_local std::string from;
        thread_local std::string subject;
        const std::string raw = emailIdsToText(mail.from);
        decodeHeaderText(raw, from);
        decodeHeaderText(mail.subject, subject);
        // A text that stays as it is is read where it lies.
        d.fromIsRaw = mail.from.size() <= 1 && from == raw;
        d.subjectIsRaw = subject == mail.subject;
        d.texts.reset();
        if (!d.fromIsRaw || !d.subjectIsRaw) {
            const std::uint32_t sizes[2] = {d.fromIsRaw ? 0u : std::uint32_t(from.size()),
                                            d.subjectIsRaw ? 0u : std::uint32_t(subject.size())};
            d.texts.reset(new char[sizeof sizes + sizes[0] + sizes[1]]);
            std::memcpy(d.texts.get(), sizes, sizeof sizes);
            std::memcpy(d.texts.get() + sizeof sizes, from.data(), sizes[0]);
            std::memcpy(d.texts.get() + sizeof sizes + sizes[0], subject.data(), sizes[1]);
        }
        for (std::string* text : {&from, &subject})
            if (text->capacity() > 4096)
                std::string().swap(*text);
        d.stamp = mail.headerStamp;
        d.rawSubject = mail.subject.data();
        d.rawSubjectSize = std::uint32_t(mail.subject.size());
        d.rawFrom = mail.from.data();
        d.rawFromCount = std::uint32_t(mail.from.size());
    }
    MailDisplayTexts texts;
    std::uint32_t sizes[2] = {0, 0};
    if (d.texts)
        std::memcpy(sizes, d.texts.get(), sizeof sizes);
    const char* const decoded = d.texts ? d.texts.get() + sizeof sizes : nullptr;
    if (!d.fromIsRaw) {
        texts.from = std::string_view(decoded, sizes[0]);
    } else if (!mail.from.empty()) {
        // The list's text of its one entry (emailIdsToText).
        const TEmailID id = mail.from.front();
        texts.from = !id.name.empty() ? id.name : !id.address.empty() ? id.address : id.comment;
    }
    texts.subject = d.subjectIsRaw ? std::string_view(mail.subject)
                                   : std::string_view(decoded + sizes[0], sizes[1]);
    return texts;
}

std::string mailFromDisplayText(const TMail& mail) {
    return std::string(mailDisplayTexts(mail).from);
}

std::string mailSubjectDisplayText(const TMail& mail) {
    return std::string(mailDisplayTexts(mail).subject);
}

std::string addressListDisplayText(const TEmailIDs& ids) {
    return decodeHeaderText(emailIdsToText(ids));
}
