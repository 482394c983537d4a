/*
 * Finds a code's message by binary search, which relies on the table's ascending order.
 */
#include "util/SystemErrorText.h"

#include "util/SystemErrorTable.h"

#include <algorithm>

std::string systemErrorText(std::int32_t code) {
    const SystemErrorEntry* begin = systemErrorTable;
    const SystemErrorEntry* end = systemErrorTable + systemErrorTableSize;
    const SystemErrorEntry* it = std::lower_bound(
        begin, end, code, [](const SystemErrorEntry& e, std::int32_t c) { return e.code < c; });
    // A missing code lands on the next larger entry, or on end, which must not be dereferenced.
    if (it == end || it->code != code)
        return std::string();
    return std::string(it->text);
}
