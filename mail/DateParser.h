#pragma once
// RFC 822 dates into local date-time values (days since 30 December 1899).
#include <string>
#include <string_view>

// Writes the date into target step by step and returns the final value.
// On failure throws EConvertError("Invalid time time format"); target then
// keeps what the steps before the failure wrote.
double parseDate(std::string_view text, double& target);

// 1 to 12 for "JAN" to "DEC" in any case.
// Throws EConvertError("<NAME> is not a valid month").
int monthNumber(std::string_view name);

// Converts value from the zone's time to UT: "+hhmm"/"-hhmm", the names UT,
// GMT, EST ... PDT, or a single military letter; any other zone is UT.
// Throws EConvertError, leaving value unchanged, when a numeric zone is too
// short to read.
void applyZoneOffset(double& value, std::string_view zone);

// Converts value from UT to local time, with the offset in force at that moment.
void applyLocalOffset(double& value);
