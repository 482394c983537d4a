#pragma once

#include <cstdint>
#include <string>

// English text of a system error code, as shown to the user after a failed
// start of a program; empty for a code not in the table.
std::string systemErrorText(std::int32_t code);
