/*
 * Keeps a list of mail identities (name, address, comment) in a single heap block and converts
 * header text to such a list and back. The block is a header with the entry count and byte size,
 * followed by the entries, each part preceded by its length. parseEmailIds collects the parts from
 * scanned tokens and appends them with push_back; the iterator decodes them again as views into
 * the block, which emailIdsToText joins for display. Such views last only until the block is
 * replaced or freed. An empty list needs no block.
 */
#include "mail/EmailId.h"

#include "mail/ConvertError.h"
#include "mail/TokenScanner.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

// Lengths as 7 bits a byte, low bits first: most parts take one byte.
std::size_t lengthBytes(std::size_t n) {
    // Must count exactly the bytes writeLength writes, since push_back reserves by it. 0 to 127
    // take one byte, 128 takes two.
    std::size_t bytes = 1;
    while (n >= 0x80) {
        n >>= 7;
        ++bytes;
    }
    return bytes;
}

char* writeLength(char* p, std::size_t n) {
    // The high bit says that another byte follows. 300 is written as 0xAC (its low 7 bits, 44,
    // plus the flag) and then 0x02.
    while (n >= 0x80) {
        *p++ = static_cast<char>((n & 0x7f) | 0x80);
        n >>= 7;
    }
    *p++ = static_cast<char>(n);
    return p;
}

const char* readPart(const char* p, std::string_view& part) {
    std::size_t n = 0;
    int shift = 0;
    unsigned char c = 0;
    // Reverses writeLength: 0xAC gives 44, 0x02 adds 2 << 7 = 256, together 300. Even an empty
    // part has its length byte, so one is read before testing. There is no bounds check; p must
    // stand at a part written by push_back.
    do {
        c = static_cast<unsigned char>(*p++);
        n |= std::size_t(c & 0x7f) << shift;
        shift += 7;
    } while (c & 0x80);
    part = std::string_view(p, n);
    return p + n;
}

} // namespace

const char* TEmailIDs::const_iterator::read(const char* p, TEmailID& entry) {
    // The same order as the loop in push_back; the parts carry no labels.
    p = readPart(p, entry.name);
    p = readPart(p, entry.address);
    return readPart(p, entry.comment);
}

TEmailIDs::TEmailIDs(const TEmailIDs& other) {
    *this = other;
}

TEmailIDs& TEmailIDs::operator=(const TEmailIDs& other) {
    if (this == &other)
        return *this;
    if (!other.block_) {
        block_.reset();
        return *this;
    }
    const std::uint32_t size = other.header().size;
    // Allocates room(size), not size, because push_back derives the capacity from the size alone.
    // The old block is replaced only at the end, so a failed allocation leaves this list as it
    // was.
    std::unique_ptr<char[]> block(new char[sizeof(Header) + room(size)]);
    const Header header{other.header().count, size};
    std::memcpy(block.get(), &header, sizeof header);
    std::memcpy(block.get() + sizeof(Header), other.bytes(), size);
    block_ = std::move(block);
    return *this;
}

TEmailIDs::const_iterator TEmailIDs::begin() const {
    return block_ ? const_iterator(bytes(), bytes() + header().size) : const_iterator();
}

TEmailIDs::const_iterator TEmailIDs::end() const {
    const char* const last = block_ ? bytes() + header().size : nullptr;
    return const_iterator(last, last);
}

// Entries differ in length, so this walks from the start and costs more as i grows. i must be
// below size(); at() checks that.
TEmailID TEmailIDs::operator[](std::size_t i) const {
    const_iterator it = begin();
    while (i-- > 0)
        ++it;
    return *it;
}

TEmailID TEmailIDs::at(std::size_t i) const {
    if (i >= size())
        throw std::out_of_range("TEmailIDs::at");
    return (*this)[i];
}

std::size_t TEmailIDs::room(std::size_t size) {
    // Capacity as a function of the used bytes, so it is stored nowhere. Up to 64 bytes the fit is
    // exact and each append reallocates; above that 100 gives 128, and appends up to 128 stay in
    // place.
    return size <= 64 ? size : std::bit_ceil(size);
}

void TEmailIDs::push_back(std::string_view name, std::string_view address,
                          std::string_view comment) {
    const std::size_t adds = lengthBytes(name.size()) + name.size() + lengthBytes(address.size()) +
                             address.size() + lengthBytes(comment.size()) + comment.size();
    const std::size_t used = block_ ? header().size : 0;
    // The block stays below 2 GB, so its room (a power of two) fits 32 bits.
    if (adds > 0x7fffffffu - sizeof(Header) - used)
        throw std::length_error("TEmailIDs");
    // With 100 bytes used, 17 more fit into 128, while 30 more make 130 and need a block of 256.
    if (!block_ || used + adds > room(used)) {
        std::unique_ptr<char[]> block(new char[sizeof(Header) + room(used + adds)]);
        Header header{0, 0};
        if (block_) {
            header = this->header();
            std::memcpy(block.get() + sizeof(Header), bytes(), used);
        }
        std::memcpy(block.get(), &header, sizeof header);
        // Frees the old block, ending all iterators and views into it.
        block_ = std::move(block);
    }
    char* p = block_.get() + sizeof(Header) + used;
    for (const std::string_view part : {name, address, comment}) {
        p = writeLength(p, part.size());
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!part.empty())
            std::memcpy(p, part.data(), part.size());
        p += part.size();
    }
    Header h = header();
    h.count += 1;
    h.size = std::uint32_t(used + adds);
    std::memcpy(block_.get(), &h, sizeof h);
}

// Appends to ids without clearing it, so entries already there count towards maxEmailIds. dropped
// may be null; otherwise the surplus is added to it, which lets a caller sum several fields.
TEmailIDs& parseEmailIds(std::string_view text, TEmailIDs& ids, std::size_t* dropped) {
    try {
        std::size_t notKept = 0;
        // The entry is put together here and copied into the list's block;
        // the buffers serve every call.
        struct Parts {
            std::string name, address, comment;
        };
        // Still holds the last entry of the previous call on this thread, hence the clearing.
        thread_local Parts entry;
        entry.name.clear();
        entry.address.clear();
        entry.comment.clear();
        auto keep = [&](const Parts& e) {
            if (ids.size() < maxEmailIds)
                ids.push_back(e.name, e.address, e.comment);
            else
                ++notKept;
        };
        bool inAngle = false;
        TTokenKind lastKind = tkWord;
        scanTokens(text, [&](std::string_view token, TTokenKind kind) {
            // Only a comma of the special kind separates entries. What came before it is kept even
            // when empty, while the last entry needs a name or an address.
            if (kind == tkSpecial && token == ",") {
                keep(entry);
                entry.name.clear();
                entry.address.clear();
                entry.comment.clear();
            } else if (kind == tkSpecial && token == "<") {
                inAngle = true;
            } else if (kind == tkSpecial && token == ">") {
                inAngle = false;
            } else if (kind == tkComment) {
                entry.comment.assign(token);
            } else if (inAngle) {
                entry.address += token;
            } else {
                // A space goes only between two neighbouring words; other tokens join directly.
                // Text outside angle brackets lands here, so an address written without them
                // becomes the name.
                if (!entry.name.empty() && kind == tkWord && lastKind == tkWord)
                    entry.name += ' ';
                entry.name += token;
                lastKind = kind;
            }
        });
        if (!entry.name.empty() || !entry.address.empty())
            keep(entry);
        // A huge hostile field leaves no huge buffers behind.
        for (std::string* part : {&entry.name, &entry.address, &entry.comment})
            if (part->capacity() > 4096)
                std::string().swap(*part);
        if (dropped != nullptr)
            *dropped += notKept;
    } catch (const std::exception&) {
        // Entries appended before the failure stay in ids, and dropped is not updated.
        throw EConvertError("Invalid email Id format.");
    }
    return ids;
}

std::string emailIdsToText(const TEmailIDs& ids) {
    std::string text;
    // A flag rather than text.empty(), since a first entry with three empty parts adds no text but
    // still needs its separator.
    bool first = true;
    for (const TEmailID& id : ids) {
        if (!first)
            text += ", ";
        first = false;
        if (!id.name.empty())
            text += id.name;
        else if (!id.address.empty())
            text += id.address;
        else
            text += id.comment;
    }
    return text;
}
