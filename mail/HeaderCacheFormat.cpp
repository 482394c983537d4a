/*
 * Writes and reads a header cache as one byte string: a magic line, the identity, the preview line
 * count, the entries and a closing checksum. Texts are preceded by their length in bytes, so they
 * may contain line breaks or anything that looks like framing. The decoder walks the same sequence
 * with a Reader and stops at the first mismatch, which makes the order of writes in the encoder
 * and of reads in the decoder one shared contract. A change to either needs the same change in the
 * other.
 */
#include "mail/HeaderCacheFormat.h"

#include <charconv>

namespace {

const char magic[] = "VELMORA HEADER CACHE 1\n";

// Catches a file damaged inside a text, where the framing alone cannot tell.
std::uint64_t checksum(const char* data, std::size_t size) {
    // The multiplication wraps modulo 2 to the 64th, which is well defined for unsigned values.
    // Other constants or another order of the two steps would make existing files fail as damaged.
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

void putNumber(std::string& out, std::int64_t value) {
    out += std::to_string(value);
}

// A cursor over the bytes. Each reading method moves pos only when it succeeds, so pos never
// passes the end. It keeps a reference, so the string must outlive the Reader.
class Reader {
public:
    explicit Reader(const std::string& b) : bytes(b) {}

    bool literal(const char* text) {
        const std::string_view want(text);
        if (bytes.compare(pos, want.size(), want) != 0)
            return false;
        pos += want.size();
        return true;
    }
    // Accepts 0 to max. A number above max is refused, but value has been overwritten by then.
    bool number(std::int64_t& value, std::int64_t max) {
        const char* first = bytes.data() + pos;
        const char* last = bytes.data() + bytes.size();
        const auto [end, error] = std::from_chars(first, last, value);
        // One spelling per number ("007" is not 7), so a file reads back to its own bytes.
        if (error != std::errc() || end == first || value < 0 || value > max ||
            (*first == '0' && end - first > 1))
            return false;
        pos += std::size_t(end - first);
        return true;
    }
    bool take(std::size_t length, std::string& out) {
        // Compared with the remainder rather than as pos + length, which could wrap for a huge
        // length.
        if (length > bytes.size() - pos)
            return false;
        out.assign(bytes, pos, length);
        pos += length;
        return true;
    }
    bool atEnd() const { return pos == bytes.size(); }
    std::size_t position() const { return pos; }
    // The checksum uses all 64 bits and may exceed the signed range of number().
    bool unsignedNumber(std::uint64_t& value) {
        const char* first = bytes.data() + pos;
        const auto [end, error] = std::from_chars(first, bytes.data() + bytes.size(), value);
        if (error != std::errc() || end == first || (*first == '0' && end - first > 1))
            return false;
        pos += std::size_t(end - first);
        return true;
    }

private:
    const std::string& bytes;
    std::size_t pos = 0;
};

std::nullopt_t fail(std::string* why, const char* text) {
    if (why)
        *why = text;
    return std::nullopt;
}

} // namespace

std::string encodeHeaderCache(const HeaderCacheContent& content) {
    std::string out = magic;
    out += "I ";
    putNumber(out, std::int64_t(content.identity.size()));
    out += '\n';
    out += content.identity;
    out += "\nL ";
    putNumber(out, content.previewLines);
    out += "\nN ";
    putNumber(out, std::int64_t(content.entries.size()));
    out += '\n';
    for (const HeaderCacheEntry& e : content.entries) {
        out += "E ";
        putNumber(out, std::int64_t(e.uid.size()));
        out += ' ';
        putNumber(out, e.size);
        out += ' ';
        putNumber(out, std::int64_t(e.top.size()));
        out += '\n';
        out += e.uid;
        out += e.top;
        out += '\n';
    }
    out += "END ";
    // The 4 leaves out the "END " just appended, so the sum covers the bytes before it, as in the
    // decoder.
    out += std::to_string(checksum(out.data(), out.size() - 4));
    out += '\n';
    return out;
}

std::optional<HeaderCacheContent> decodeHeaderCache(const std::string& bytes, std::string* why) {
    Reader r(bytes);
    HeaderCacheContent content;
    std::int64_t length = 0;
    std::int64_t lines = 0;
    std::int64_t count = 0;
    if (!r.literal(magic))
        return fail(why, "not a header cache of this version");
    // Evaluation runs left to right and stops at the first failure, so length is checked before
    // take uses it. The encoder does not apply these limits: an identity above 4096 bytes is
    // written but refused here.
    if (!r.literal("I ") || !r.number(length, 4096) || !r.literal("\n") ||
        !r.take(std::size_t(length), content.identity) || !r.literal("\nL ") ||
        !r.number(lines, 1 << 30) || !r.literal("\nN ") ||
        !r.number(count, std::int64_t(bytes.size())) || !r.literal("\n"))
        return fail(why, "damaged file head");
    content.previewLines = int(lines);
    // Each entry takes more than ten bytes, so the count cannot ask for more
    // memory than the file's own size.
    content.entries.reserve(std::size_t(count / 16));
    for (std::int64_t i = 0; i < count; ++i) {
        HeaderCacheEntry e;
        std::int64_t uidLength = 0;
        std::int64_t topLength = 0;
        // A uid must have 1 to 70 bytes. The uid and the top text follow each other without a
        // separator; only their lengths tell them apart.
        if (!r.literal("E ") || !r.number(uidLength, 70) || uidLength == 0 || !r.literal(" ") ||
            !r.number(e.size, std::int64_t(1) << 40) || !r.literal(" ") ||
            !r.number(topLength, std::int64_t(bytes.size())) || !r.literal("\n") ||
            !r.take(std::size_t(uidLength), e.uid) || !r.take(std::size_t(topLength), e.top) ||
            !r.literal("\n"))
            return fail(why, "damaged entry");
        content.entries.push_back(std::move(e));
    }
    // Taken before "END " is read, where the summed bytes stop.
    const std::size_t summed = r.position();
    std::uint64_t sum = 0;
    if (!r.literal("END ") || !r.unsignedNumber(sum) || !r.literal("\n") || !r.atEnd())
        return fail(why, "file cut short or with trailing bytes");
    if (sum != checksum(bytes.data(), summed))
        return fail(why, "damaged contents");
    return content;
}
