// The display decoding of header texts (encoded words, any charset).
#include "mime/Charset.h"
#include "mime/HeaderText.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string shown = decodeHeaderText(text);
    if (!isValidUtf8(shown))
        std::abort();
    if (!text.empty() && shown.empty())
        std::abort();
    return 0;
}
