#include "mail/GroupedNumber.h"

std::string intToGroupedStr(std::int32_t n) {
    // 64 bits so that the most negative value has an absolute value.
    std::int64_t m = n;
    const bool negative = m < 0;
    if (negative)
        m = -m;
    std::string text;
    do {
        const std::int64_t q = m / 1000;
        const std::int64_t r = m % 1000;
        std::string group = std::to_string(r);
        if (q != 0)
            group = "," + std::string(3 - group.size(), '0') + group;
        text.insert(0, group);
        m = q;
    } while (m != 0);
    if (negative)
        text.insert(0, "-");
    return text;
}
