/*
 * Moves a sender's address into the friends or the blocked list and out of the other.
 */
#include "settings/Rules.h"

#include <algorithm>

namespace {

bool sameEntry(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Folds only A to Z, independent of the locale; other bytes, such as those of UTF-8
        // letters, must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

void removeEntry(std::vector<std::string>& list, const std::string& entry) {
    std::erase_if(list, [&](const std::string& e) { return sameEntry(e, entry); });
}

} // namespace

void addSenderToRules(Rules& rules, const std::string& address, bool keep) {
    if (address.empty())
        return;
    std::vector<std::string>& to = keep ? rules.friends : rules.blocked;
    // Done even when the address is already in the target list, so an entry present in both still
    // leaves the opposite one.
    removeEntry(keep ? rules.blocked : rules.friends, address);
    if (std::none_of(to.begin(), to.end(),
                     [&](const std::string& e) { return sameEntry(e, address); }))
        to.push_back(address);
}
