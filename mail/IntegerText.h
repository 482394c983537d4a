#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// An optional sign followed by decimal digits only, within 32 bits.
std::optional<std::int32_t> readInteger(std::string_view text);
