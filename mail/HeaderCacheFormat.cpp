/*
 * Turns cached mail headers into the bytes of an append-only log and replays such a log into a
 * list of entries. Writing and reading share the checksum helpers: a record's sum is taken over
 * the line written so far, then the id and the text, and decoding recomputes it over the same
 * ranges. A change to the layout or to the sums must therefore be made on both sides, and files
 * already written then no longer pass. Decoding checks the head first, then applies the records in
 * file order, so the latest one for an id wins.
 */
#include "mail/HeaderCacheFormat.h"

#include <charconv>
#include <cstring>
#include <unordered_map>

namespace {

const char magic[] = "VELMORA HEADER CACHE 2\n";

// Catches a file damaged inside a text, where the framing alone cannot tell.
// Eight bytes a step: it runs over every cached header.
std::uint64_t checksum(std::uint64_t h, const char* data, std::size_t size) {
    // Odd, so multiplying by it modulo 2^64 loses nothing: two different values of h stay
    // different through each step.
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w = 0;
        // Copied because data need not be aligned for a 64-bit read. The word has the machine's
        // byte order, so the sums depend on it.
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * k;
        h ^= h >> 29;
    }
    for (; i < size; ++i) {
        h = (h ^ static_cast<unsigned char>(data[i])) * k;
        h ^= h >> 29;
    }
    // Mixing in the size also marks where a piece ends when sums are chained: id "ab" with text
    // "c" is summed differently from "a" with "bc".
    return (h ^ size) * k;
}

std::uint64_t checksum(const char* data, std::size_t size) {
    return checksum(1469598103934665603ull, data, size);
}

void putNumber(std::string& out, std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so the conversion always fits and its error code
    // needs no check.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// A cursor over bytes it does not own: the string must outlive the reader and the views it hands
// out. A read that fails leaves the position where it was, so another form can be tried there.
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
    bool unsignedNumber(std::uint64_t& value) {
        const char* first = bytes.data() + pos;
        const auto [end, error] = std::from_chars(first, bytes.data() + bytes.size(), value);
        if (error != std::errc() || end == first || (*first == '0' && end - first > 1))
            return false;
        pos += std::size_t(end - first);
        return true;
    }
    bool view(std::size_t length, std::string_view& out) {
        // Compared by subtraction, as pos + length could wrap around for a huge length; pos never
        // passes the size here.
        if (length > bytes.size() - pos)
            return false;
        out = std::string_view(bytes.data() + pos, length);
        pos += length;
        return true;
    }
    bool atEnd() const { return pos == bytes.size(); }
    std::size_t position() const { return pos; }
    void seek(std::size_t to) { pos = to; }
    const char* at(std::size_t offset) const { return bytes.data() + offset; }

private:
    const std::string& bytes;
    std::size_t pos = 0;
};

std::nullopt_t fail(std::string* why, const char* text) {
    if (why)
        *why = text;
    return std::nullopt;
}

// The sum of a record covers its line up to the sum, its id and its text.
std::uint64_t recordSum(const char* line, std::size_t lineSize, std::string_view uid,
                        std::string_view top) {
    // Each sum seeds the next, so the three pieces are covered in order without being joined in a
    // buffer.
    return checksum(checksum(checksum(line, lineSize), uid.data(), uid.size()), top.data(),
                    top.size());
}

} // namespace

std::string encodeHeaderCacheHead(const std::string& identity, int previewLines) {
    std::string out = magic;
    out += "I ";
    putNumber(out, identity.size());
    out += '\n';
    out += identity;
    out += "\nL ";
    putNumber(out, std::uint64_t(previewLines < 0 ? 0 : previewLines));
    out += "\nH ";
    // The sum is computed before its digits are appended, so it covers everything up to and
    // including "H ".
    putNumber(out, checksum(out.data(), out.size()));
    out += '\n';
    return out;
}

// Id "a1", size 500 and a 3-byte text give "E 2 500 3 sum", a line feed, the id, the text and a
// line feed. The lengths come first, so both may hold any bytes. The id must have 1 to 70 bytes,
// or decoding ends the log at this record. Neither view may point into out, which can move as it
// grows.
void appendHeaderCacheEntry(std::string& out, std::string_view uid, std::int64_t size,
                            std::string_view top) {
    const std::size_t start = out.size();
    out += "E ";
    putNumber(out, uid.size());
    out += ' ';
    putNumber(out, std::uint64_t(size < 0 ? 0 : size));
    out += ' ';
    putNumber(out, top.size());
    out += ' ';
    const std::uint64_t sum = recordSum(out.data() + start, out.size() - start, uid, top);
    putNumber(out, sum);
    out += '\n';
    out.append(uid);
    out.append(top);
    out += '\n';
}

void appendHeaderCacheDrop(std::string& out, std::string_view uid) {
    const std::size_t start = out.size();
    out += "D ";
    putNumber(out, uid.size());
    out += ' ';
    putNumber(out, recordSum(out.data() + start, out.size() - start, uid, {}));
    out += '\n';
    out.append(uid);
    out += '\n';
}

std::string encodeHeaderCache(const HeaderCacheContent& content) {
    std::string out = encodeHeaderCacheHead(content.identity, content.previewLines);
    std::size_t total = out.size();
    for (const HeaderCacheEntry& e : content.entries)
        total += e.uid.size() + e.top.size() + 64;
    out.reserve(total);
    for (const HeaderCacheEntry& e : content.entries)
        appendHeaderCacheEntry(out, e.uid, e.size, e.top);
    return out;
}

std::optional<HeaderCacheContent> decodeHeaderCache(const std::string& bytes, std::string* why) {
    Reader r(bytes);
    HeaderCacheContent content;
    std::int64_t length = 0;
    std::int64_t lines = 0;
    std::string_view identity;
    if (!r.literal(magic))
        return fail(why, "not a header cache of this version");
    if (!r.literal("I ") || !r.number(length, 4096) || !r.literal("\n") ||
        !r.view(std::size_t(length), identity) || !r.literal("\nL ") || !r.number(lines, 1 << 30) ||
        !r.literal("\nH "))
        return fail(why, "damaged file head");
    // The reader stands just behind "H ", where the encoder took its sum.
    const std::uint64_t headSum = checksum(bytes.data(), r.position());
    std::uint64_t sum = 0;
    if (!r.unsignedNumber(sum) || !r.literal("\n") || sum != headSum)
        return fail(why, "damaged file head");
    content.identity = std::string(identity);
    content.previewLines = int(lines);
    // Where each live id stands in content.entries.
    std::unordered_map<std::string_view, std::size_t> at;
    // Both run parallel to content.entries: one element is added to each per entry record, and
    // none is removed before the final packing.
    std::vector<bool> live;
    std::vector<std::size_t> recordBytes;
    const std::size_t limit = bytes.size();
    content.usableBytes = r.position();
    while (!r.atEnd()) {
        const std::size_t start = r.position();
        std::int64_t uidLength = 0;
        std::int64_t size = 0;
        std::int64_t topLength = 0;
        std::string_view uid;
        std::string_view top;
        bool entry = false;
        bool good = false;
        if (r.literal("E ")) {
            entry = true;
            good = r.number(uidLength, 70) && uidLength > 0 && r.literal(" ") &&
                   r.number(size, std::int64_t(1) << 40) && r.literal(" ") &&
                   r.number(topLength, std::int64_t(limit)) && r.literal(" ");
        } else if (r.literal("D ")) {
            good = r.number(uidLength, 70) && uidLength > 0 && r.literal(" ");
        }
        // Just behind the space before the sum, the end of the range the encoder summed.
        const std::size_t sumAt = r.position();
        good = good && r.unsignedNumber(sum) && r.literal("\n") &&
               r.view(std::size_t(uidLength), uid) &&
               (!entry || r.view(std::size_t(topLength), top)) && r.literal("\n");
        if (good) {
            good = recordSum(r.at(start), sumAt - start, uid, top) == sum;
        }
        if (!good) {
            content.complete = false;
            if (why)
                *why = "the end of the file is damaged or cut short; what comes before is used";
            break;
        }
        const std::size_t bytesOfRecord = r.position() - start;
        // Moved only after a record has passed its sum, so it always falls on a record boundary.
        content.usableBytes = r.position();
        const auto found = at.find(uid);
        if (found != at.end()) {
            // Replaced or dropped: its record is dead weight until the next compaction.
            content.deadBytes += recordBytes[found->second];
            live[found->second] = false;
            // Must go before the emplace below, which would leave an existing key pointing at the
            // dead entry.
            at.erase(found);
        }
        if (entry) {
            // The key views the file's bytes, not the entry's own string, which may move when the
            // vector grows.
            at.emplace(uid, content.entries.size());
            content.entries.push_back({std::string(uid), size, std::string(top)});
            live.push_back(true);
            recordBytes.push_back(bytesOfRecord);
        } else {
            // A drop is dead weight itself, even when its id was not in the log.
            content.deadBytes += bytesOfRecord;
        }
    }
    // Packs the live entries to the front in order. Records for a, b and a again leave b, then the
    // newer a.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < content.entries.size(); ++i)
        if (live[i]) {
            if (kept != i)
                content.entries[kept] = std::move(content.entries[i]);
            ++kept;
        }
    content.entries.resize(kept);
    return content;
}
