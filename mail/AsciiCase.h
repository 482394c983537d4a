#pragma once
// Case of ASCII letters only: header names, keywords and zones are ASCII, and
// the bytes of other text must pass unchanged whatever the locale.

#include <string>
#include <string_view>

inline char upperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = upperChar(c);
    return upper;
}
