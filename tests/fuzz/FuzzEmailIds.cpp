/*
 * Parses arbitrary bytes into an address list and turns it back into text, even after a conversion
 * error.
 */
#include "mail/ConvertError.h"
#include "mail/EmailId.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TEmailIDs ids;
    try {
        parseEmailIds(text, ids);
    } catch (const EConvertError&) {
    }
    (void)emailIdsToText(ids);
    return 0;
}
