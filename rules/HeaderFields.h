#pragma once
// A lean walk over the header of a fetched mail (TOP or RETR text, as kept in
// TMail::source), for the fields the rules ask about. Server text: nothing
// here fails, and the walk is linear in the header's length.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace headerwalk {

inline bool endsHeader(const char* data, std::size_t size, std::size_t pos) {
    return data[pos] == '\n' || (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n');
}

} // namespace headerwalk

// Calls field(name, value) for each field of the header of a fetched text, in
// order, up to the header's empty line (CR LF or bare LF line ends; a status
// line that slipped through is skipped); value is the raw text after the colon,
// continuation lines included; field returns false to stop the walk. With
// firstChars, fields whose name starts with a byte not set there are skipped
// unread. One pass over the header, nothing copied.
template <typename Field>
void forEachHeaderField(std::string_view text, const std::array<bool, 256>* firstChars,
                        Field&& field) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0;
    if (size > 0 && data[0] == '+') {
        start = text.find('\n');
        start = start == std::string_view::npos ? size : start + 1;
    }
    if (start >= size || headerwalk::endsHeader(data, size, start))
        return;
    // The field from start to the line break at end; false to stop.
    auto handle = [&](std::size_t from, std::size_t end) -> bool {
        std::string_view line(data + from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Names are short: a plain loop beats a library call here.
        std::size_t colon = 0;
        while (colon < line.size() && line[colon] != ':')
            ++colon;
        if (colon == line.size() || colon == 0)
            return true;
        std::string_view name = line.substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        return field(name, line.substr(colon + 1));
    };
    // A line break at p that ends the current field; false to stop the walk.
    auto fieldEnds = [&](std::size_t p) -> bool {
        const std::size_t from = start;
        start = p + 1;
        // Most fields are not asked for: their first byte says so, without a call.
        if ((!firstChars || (*firstChars)[static_cast<unsigned char>(data[from])]) &&
            !handle(from, p))
            return false;
        return start < size && !headerwalk::endsHeader(data, size, start);
    };
    std::size_t p = start;
    for (; p < size; ++p)
        if (data[p] == '\n' && !(p + 1 < size && (data[p + 1] == ' ' || data[p + 1] == '\t')) &&
            !fieldEnds(p))
            return;
    if (start < size && (!firstChars || (*firstChars)[static_cast<unsigned char>(data[start])]))
        handle(start, size);
}
template <typename Field> void forEachHeaderField(std::string_view text, Field&& field) {
    forEachHeaderField(text, nullptr, std::forward<Field>(field));
}

// The text without the blanks and tabs at both ends.
inline std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The value as one line: continuation line breaks removed, runs of blanks
// outside quotes collapsed, blanks at both ends dropped. The result is a part
// of raw when that needs no change, else it lies in storage.
std::string_view unfoldedValue(std::string_view raw, std::string& storage);

namespace asciicase {

// The eight bytes with A-Z made lower case, all at once (bytes from 0x80 stay).
inline std::uint64_t lowerWord(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const std::uint64_t low7 = word & ~highs;
    const std::uint64_t fromA = low7 + ones * (0x80 - 'A'); // high bit: >= 'A'
    const std::uint64_t pastZ = low7 + ones * (0x7f - 'Z'); // high bit: > 'Z'
    const std::uint64_t upper = (fromA ^ pastZ) & ~word & highs;
    return word | (upper >> 2);
}

inline std::uint64_t loadWord(const char* data, std::size_t size) {
    std::uint64_t word = 0;
    std::memcpy(&word, data, size < 8 ? size : 8);
    return word;
}

} // namespace asciicase

// Hash and equality that ignore ASCII case, eight bytes a step: addresses are
// looked up as they are written, without a lower-case copy.
struct AsciiCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const {
        std::uint64_t h = s.size() * 0x9e3779b97f4a7c15ull;
        for (std::size_t i = 0; i < s.size(); i += 8) {
            h = (h ^ asciicase::lowerWord(asciicase::loadWord(s.data() + i, s.size() - i))) *
                0xff51afd7ed558ccdull;
            h ^= h >> 29;
        }
        return std::size_t(h);
    }
};
struct AsciiCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); i += 8)
            if (asciicase::lowerWord(asciicase::loadWord(a.data() + i, a.size() - i)) !=
                asciicase::lowerWord(asciicase::loadWord(b.data() + i, b.size() - i)))
                return false;
        return true;
    }
};

// ASCII case-insensitive comparison with a lower-case text.
inline bool equalsLower(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); i += 8)
        if (asciicase::lowerWord(asciicase::loadWord(text.data() + i, text.size() - i)) !=
            asciicase::loadWord(lower.data() + i, lower.size() - i))
            return false;
    return true;
}
std::string lowerAscii(std::string_view text);
