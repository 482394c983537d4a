/*
 * Decodes arbitrary bytes and checks the result against the input: valid UTF-8 must stay valid,
 * and text without "=?" must come back unchanged.
 */
#include "mail/EncodedWords.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Independent of the decoder's own check: code points from their bytes.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80       ? 1
                             : c >> 5 == 6  ? 2
                             : c >> 4 == 14 ? 3
                             : c >> 3 == 30 ? 4
                                            : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // The shift leaves the payload bits of the lead byte: 0x1f for two bytes, 0x0f for three,
        // 0x07 for four. C3 BC thus gives 3, then (3 << 6) | 0x3c = 0xfc.
        char32_t cp = length == 1 ? c : c & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if (b >> 6 != 2)
                return false;
            cp = (cp << 6) | (b & 0x3f);
        }
        // Smallest code point per length, indexed by the length itself, so overlong forms fail: C0
        // 80 gives 0, below 0x80.
        static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = decodeEncodedWords(text);
    // Either the text comes back as it was, or the result is UTF-8 throughout.
    if (decoded != text && !isValidUtf8(decoded))
        std::abort();
    if (isValidUtf8(text) && !isValidUtf8(decoded))
        std::abort();
    if (text.find("=?") == std::string_view::npos && decoded != text)
        std::abort();
    return 0;
}
