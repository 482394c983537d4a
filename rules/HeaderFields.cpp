#include "rules/HeaderFields.h"

namespace {

// No line break, tab or run of blanks: the value is its own unfolded form.
bool isPlainValue(std::string_view raw) {
    const char* const data = raw.data();
    const std::size_t size = raw.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n' || c == '\t' || (c == ' ' && i + 1 < size && data[i + 1] == ' '))
            return false;
    }
    return true;
}

} // namespace

std::string_view unfoldedValue(std::string_view raw, std::string& value) {
    while (!raw.empty() && raw.front() == ' ')
        raw.remove_prefix(1);
    while (!raw.empty() && raw.back() == ' ')
        raw.remove_suffix(1);
    if (isPlainValue(raw))
        return raw;
    // As the header parser normalizes a value: line breaks of folding gone,
    // runs of blanks outside quotes made one blank.
    value.resize(raw.size());
    char* out = value.data();
    bool inQuote = false;
    bool blank = true; // drops blanks at the start
    for (char c : raw) {
        if (c == '\r' || c == '\n')
            continue;
        if (c == '"') {
            inQuote = !inQuote;
        } else if (!inQuote && (c == ' ' || c == '\t')) {
            if (!blank)
                *out++ = ' ';
            blank = true;
            continue;
        }
        blank = false;
        *out++ = c;
    }
    while (out != value.data() && out[-1] == ' ')
        --out;
    value.resize(std::size_t(out - value.data()));
    return value;
}

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}
