#pragma once
// The tokenizer's scanner, for readers that consume tokens as they come
// instead of keeping a list: sink(std::string_view text, TTokenKind kind).
#include "mail/Tokenizer.h"

#include <cstddef>
#include <string>
#include <string_view>

constexpr bool isRfc822Special(unsigned char c) {
    switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '@':
    case ',':
    case ';':
    case ':':
    case '\\':
    case '"':
    case '.':
    case '[':
    case ']':
        return true;
    default:
        return false;
    }
}

struct TokenCharClass {
    bool special[256] = {};
    bool separator[256] = {}; // space, tab or special: ends no word after it
    constexpr TokenCharClass() {
        for (int c = 0; c < 256; ++c) {
            special[c] = isRfc822Special(static_cast<unsigned char>(c));
            separator[c] = special[c] || c == ' ' || c == '\t';
        }
    }
};
inline constexpr TokenCharClass tokenCharClass;

template <typename Sink> void scanTokens(std::string_view text, Sink&& sink) {
    bool inQuote = false;
    std::ptrdiff_t depth = 0;
    unsigned char prev = ' ';
    std::string current;
    // current keeps its buffer across tokens: no allocation per token here.
    auto emit = [&](TTokenKind kind) {
        sink(std::string_view(current), kind);
        current.clear();
    };
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r')
            break;
        if (c == '"') {
            inQuote = !inQuote;
            if (!inQuote)
                emit(tkWord);
        } else if (inQuote || (depth > 0 && c != '(' && c != ')') || !tokenCharClass.separator[c]) {
            // Plain text: take the whole run at once.
            std::size_t j = i + 1;
            if (inQuote) {
                while (j < n && text[j] != '"' && text[j] != '\r')
                    ++j;
            } else if (depth > 0) {
                while (j < n && text[j] != '"' && text[j] != '\r' && text[j] != '(' &&
                       text[j] != ')')
                    ++j;
            } else {
                while (j < n && text[j] != '\r' &&
                       !tokenCharClass.separator[static_cast<unsigned char>(text[j])])
                    ++j;
            }
            current.append(text.data() + i, j - i);
            i = j - 1;
            prev = static_cast<unsigned char>(text[i]);
            continue;
        } else if (c == '(') {
            ++depth;
            current.push_back('(');
        } else if (c == ')') {
            --depth;
            current.push_back(')');
            if (depth == 0)
                emit(tkComment);
        } else if (c == ' ' || c == '\t') {
            if (!tokenCharClass.separator[prev])
                emit(tkWord);
        } else {
            if (!tokenCharClass.separator[prev])
                emit(tkWord);
            // Text left over after an unbalanced ")" does not join the special.
            current.assign(1, static_cast<char>(c));
            emit(tkSpecial);
        }
        prev = c;
    }
    if (!current.empty())
        emit(tkWord);
}
