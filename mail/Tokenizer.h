#pragma once
// RFC 822 lexical tokens of a header line, shared by the address, date and
// priority readers and by the POP3 status replies.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TTokenKind : std::uint8_t { tkSpecial = 0, tkWord = 1, tkComment = 2 };

struct TToken {
    std::string name; // for named pieces: "$header", "$body" or a field name
    std::string text;
    TTokenKind kind = tkWord;
};

using TTokens = std::vector<TToken>;

// Appends the tokens of text up to its first CR (or its end) to tokens.
void tokenize(std::string_view text, TTokens& tokens);

// One of the thirteen RFC 822 specials.
bool isSpecialChar(char c);
