#include "mail/HeaderParser.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool zoneSet = [] {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
        return true;
    }();
    (void)zoneSet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TMail mail;
    parseMail(text, mail);
    if (mail.source != text || mail.body.size() > text.size())
        std::abort();
    // A second parse of the same text must give the same lists, not longer ones.
    const std::size_t from = mail.from.size();
    parseMail(text, mail);
    if (mail.from.size() != from)
        std::abort();
    return 0;
}
