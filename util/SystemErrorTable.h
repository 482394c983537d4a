#pragma once

#include <cstddef>
#include <cstdint>

// Generated at build time from util/system_errors.tsv, sorted by code.
struct SystemErrorEntry {
    std::int32_t code;
    const char* text;
};

extern const SystemErrorEntry systemErrorTable[];
extern const std::size_t systemErrorTableSize;
