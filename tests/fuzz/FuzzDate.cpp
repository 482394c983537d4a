/*
 * Parses arbitrary bytes as a date and aborts if the result is not finite, even after a conversion
 * error; the result must also decode.
 */
#include "mail/ConvertError.h"
#include "mail/DateParser.h"
#include "mail/DateTime.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Set once per process, so equal input gives equal results.
    static const bool zoneSet = [] {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        return true;
    }();
    (void)zoneSet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double target = 0;
    try {
        parseDate(text, target);
    } catch (const EConvertError&) {
    }
    if (!std::isfinite(target))
        std::abort();
    (void)decodeDateTime(target);
    return 0;
}
