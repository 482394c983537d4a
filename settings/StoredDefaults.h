#pragma once
// The defaults of the stored values that the in-memory settings start with too:
// the tables of settings/StoredValues.h read a missing value as these, and
// TOptions, Rules and the session's settings take them as their initial values.
// Apart from the tables only because those need the structs these initialise.
#include <cstdint>

namespace storedDefault {
inline constexpr int32_t previewLines = 10;
inline constexpr int32_t serverTimeout = 60; // seconds
inline constexpr double spamScoreThreshold = 5.0;
inline constexpr double rspamdScoreThreshold = 15.0;
} // namespace storedDefault
