#pragma once
// A lean walk over the header of a fetched mail (TOP or RETR text, as kept in
// TMail::source), for the fields the rules ask about. Server text: nothing
// here fails, and the walk is linear in the header's length.
#include <array>
#include <string>
#include <string_view>
#include <utility>

// Calls field(name, value) for each field of the header of a fetched text, in
// order, up to the header's empty line (CR LF or bare LF line ends; a status
// line that slipped through is skipped); value is the raw text after the colon,
// continuation lines included; field returns false to stop the walk. With
// firstChars, fields whose name starts with a byte not set there are skipped
// unread. One pass over the header, nothing copied.
template <typename Field>
void forEachHeaderField(std::string_view text, const std::array<bool, 256>* firstChars,
                        Field&& field) {
    std::size_t pos = 0;
    if (!text.empty() && text.front() == '+') {
        pos = text.find('\n');
        pos = pos == std::string_view::npos ? text.size() : pos + 1;
    }
    while (pos < text.size()) {
        const char first = text[pos];
        if (first == '\n' || (first == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n'))
            return; // the empty line that ends the header
        // A field runs until a line break that is not followed by a blank or tab.
        std::size_t end = pos;
        while (true) {
            end = text.find('\n', end);
            if (end == std::string_view::npos) {
                end = text.size();
                break;
            }
            if (end + 1 < text.size() && (text[end + 1] == ' ' || text[end + 1] == '\t')) {
                ++end;
                continue;
            }
            break;
        }
        const std::size_t start = pos;
        pos = end + 1;
        if (firstChars && !(*firstChars)[static_cast<unsigned char>(first)])
            continue;
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            continue;
        std::string_view name = line.substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        if (!field(name, line.substr(colon + 1)))
            return;
    }
}
template <typename Field> void forEachHeaderField(std::string_view text, Field&& field) {
    forEachHeaderField(text, nullptr, std::forward<Field>(field));
}

// The value as one line: continuation line breaks removed, runs of blanks
// outside quotes collapsed, blanks at both ends dropped. The result is a part
// of raw when that needs no change, else it lies in storage.
std::string_view unfoldedValue(std::string_view raw, std::string& storage);

// ASCII case-insensitive comparison with a lower-case text.
bool equalsLower(std::string_view text, std::string_view lower);
std::string lowerAscii(std::string_view text);
