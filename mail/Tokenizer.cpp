#include "mail/Tokenizer.h"

namespace {

constexpr bool specialTable(unsigned char c) {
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

struct CharClass {
    bool special[256] = {};
    bool separator[256] = {}; // space, tab or special: ends no word after it
    constexpr CharClass() {
        for (int c = 0; c < 256; ++c) {
            special[c] = specialTable(static_cast<unsigned char>(c));
            separator[c] = special[c] || c == ' ' || c == '\t';
        }
    }
};
constexpr CharClass charClass;

} // namespace

bool isSpecialChar(char c) {
    return charClass.special[static_cast<unsigned char>(c)];
}

void tokenize(std::string_view text, TTokens& tokens) {
    bool inQuote = false;
    std::ptrdiff_t depth = 0;
    unsigned char prev = ' ';
    std::string current;
    auto emit = [&](TTokenKind kind) {
        tokens.push_back(TToken{{}, std::move(current), kind});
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
        } else if (inQuote || (depth > 0 && c != '(' && c != ')') || !charClass.separator[c]) {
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
                       !charClass.separator[static_cast<unsigned char>(text[j])])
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
            if (!charClass.separator[prev])
                emit(tkWord);
        } else {
            if (!charClass.separator[prev])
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
