#pragma once
// A lean walk over the header of a fetched mail (TOP or RETR text, as kept in
// TMail::source), for the fields the rules ask about. Server text: nothing
// here fails, and the walk is linear in the header's length.
#include <string>
#include <string_view>

// The header block: the text up to its first empty line (CR LF or bare LF line
// ends), without a status line that slipped through. A text without an empty
// line has no header, as the header parser sees it.
std::string_view headerBlock(std::string_view source);

// Calls field(name, value) for each field of the header in order; value is the
// raw text after the colon, continuation lines included.
template <typename Field> void forEachHeaderField(std::string_view header, Field&& field) {
    std::size_t pos = 0;
    while (pos < header.size()) {
        // A field runs until a line break that is not followed by a blank or tab.
        std::size_t end = pos;
        while (true) {
            end = header.find('\n', end);
            if (end == std::string_view::npos) {
                end = header.size();
                break;
            }
            if (end + 1 < header.size() && (header[end + 1] == ' ' || header[end + 1] == '\t')) {
                ++end;
                continue;
            }
            break;
        }
        const std::string_view line = header.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            continue;
        std::string_view name = line.substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        field(name, line.substr(colon + 1));
    }
}

// The value as one line: continuation line breaks removed, runs of blanks
// outside quotes collapsed, blanks at both ends dropped.
std::string unfoldedValue(std::string_view raw);

// ASCII case-insensitive comparison with a lower-case text.
bool equalsLower(std::string_view text, std::string_view lower);
std::string lowerAscii(std::string_view text);
