#pragma once
// A program's text with its blanks filled: PATTERN (a translated text with %1, %2, ...) with
// each %N replaced by ARGS[N-1] in one pass, byte for byte, so that names and a server's words
// stay as they came and a "%1" inside them is not taken for a blank.
#include <cstddef>
#include <initializer_list>
#include <string>

inline std::string fillText(const std::string& pattern, std::initializer_list<std::string> args) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t n =
            i + 1 < pattern.size() ? std::size_t(pattern[i + 1] - '1') : args.size();
        if (pattern[i] == '%' && n < args.size()) {
            out += *(args.begin() + n);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
