#include "mail/GroupedNumber.h"

std::string intToGroupedStr(std::int32_t n) {
    // 64 bits so that the most negative value has an absolute value.
    std::int64_t m = n;
    const bool negative = m < 0;
    if (negative)
        m = -m;
    // Written from the right: 10 digits, 3 commas and a sign at most.
    char buffer[16];
    char* p = buffer + sizeof buffer;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            *--p = ',';
        *--p = static_cast<char>('0' + m % 10);
        m /= 10;
        ++digits;
    } while (m != 0);
    if (negative)
        *--p = '-';
    return std::string(p, buffer + sizeof buffer);
}
