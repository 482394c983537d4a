#include "mail/HeaderCacheFormat.h"

#include <cstdint>
#include <cstdlib>

// A cache file is read back from disk, where anything may have happened to it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto content = decodeHeaderCache(bytes, nullptr);
    if (content) {
        // A whole log without replaced records writes back to the same bytes.
        if (content->complete && content->deadBytes == 0 && encodeHeaderCache(*content) != bytes)
            std::abort();
        if (content->usableBytes > size)
            std::abort();
        for (const HeaderCacheEntry& e : content->entries)
            if (e.uid.empty() || e.uid.size() > 70 || e.size < 0 || e.top.size() > size)
                std::abort();
    }
    return 0;
}
