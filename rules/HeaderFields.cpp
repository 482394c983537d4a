#include "rules/HeaderFields.h"

#include "mail/HeaderParser.h"

std::string_view headerBlock(std::string_view source) {
    if (!source.empty() && source.front() == '+') {
        const std::size_t end = source.find('\n');
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    }
    std::size_t pos = 0;
    while (pos < source.size()) {
        const std::size_t end = source.find('\n', pos);
        if (end == std::string_view::npos)
            break;
        const std::size_t length = end - pos;
        if (length == 0 || (length == 1 && source[pos] == '\r'))
            return source.substr(0, pos);
        pos = end + 1;
    }
    return {};
}

std::string unfoldedValue(std::string_view raw) {
    std::string joined;
    joined.reserve(raw.size());
    for (char c : raw) {
        if (c == '\r' || c == '\n')
            continue;
        joined.push_back(c);
    }
    std::string value = normalizeFieldValue(joined);
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const std::size_t last = value.find_last_not_of(' ');
    return value.substr(first, last - first + 1);
}

bool equalsLower(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}
