#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TEmailID {
    std::string name;    // display name, or the bare address written without brackets
    std::string address; // inside the angle brackets
    std::string comment; // last parenthesised comment, parentheses included
};

using TEmailIDs = std::vector<TEmailID>;

// A list never holds more entries than this: a server's field of 10 MB of
// commas would otherwise cost over 150 bytes of memory per byte of text.
inline constexpr std::size_t maxEmailIds = 5000;

// Appends the addresses of an address field's value to ids and returns ids.
// Entries that would take ids beyond maxEmailIds are read but not kept; their
// number is added to *dropped when given.
// Throws EConvertError("Invalid email Id format.") on any failure.
TEmailIDs& parseEmailIds(std::string_view text, TEmailIDs& ids, std::size_t* dropped = nullptr);

// One display line: each entry's name, else address, else comment, joined by ", ".
std::string emailIdsToText(const TEmailIDs& ids);
