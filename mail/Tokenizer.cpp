/*
 * Collects the scanner's tokens into a list.
 */
#include "mail/Tokenizer.h"

#include "mail/TokenScanner.h"

bool isSpecialChar(char c) {
    return tokenCharClass.special[static_cast<unsigned char>(c)];
}

void tokenize(std::string_view text, TTokens& tokens) {
    scanTokens(text, [&tokens](std::string_view token, TTokenKind kind) {
        // Copied, because the scanner reuses the buffer behind token.
        tokens.push_back(TToken{{}, std::string(token), kind});
    });
}
