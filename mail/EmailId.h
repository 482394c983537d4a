#pragma once
#include <string>
#include <string_view>
#include <vector>

struct TEmailID {
    std::string name;    // display name, or the bare address written without brackets
    std::string address; // inside the angle brackets
    std::string comment; // last parenthesised comment, parentheses included
};

using TEmailIDs = std::vector<TEmailID>;

// Appends the addresses of an address field's value to ids and returns ids.
// Throws EConvertError("Invalid email Id format.") on any failure.
TEmailIDs& parseEmailIds(std::string_view text, TEmailIDs& ids);

// One display line: each entry's name, else address, else comment, joined by ", ".
std::string emailIdsToText(const TEmailIDs& ids);
