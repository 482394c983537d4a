#include "mail/Tokenizer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TTokens tokens;
    tokenize(text, tokens);
    std::size_t total = 0;
    for (const TToken& t : tokens) {
        // Tokens never reach past the first CR and never grow the text.
        if (t.text.find('\r') != std::string::npos)
            std::abort();
        if (t.kind == tkSpecial && t.text.size() != 1)
            std::abort();
        total += t.text.size();
    }
    if (total > size)
        std::abort();
    return 0;
}
