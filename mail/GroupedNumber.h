#pragma once
#include <cstdint>
#include <string>

// Decimal text with "," between groups of three digits: -1234 gives "-1,234".
std::string intToGroupedStr(std::int32_t n);
