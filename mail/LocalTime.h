#pragma once
// The system clock and time zone, in one place so tests can fix them
// (tests set TZ and call tzset()).
#include <ctime>

// Seconds east of UT of the system time zone at the given instant,
// daylight-saving time included.
long localOffsetSeconds(std::time_t instant);

// Current local date-time as days since 30 December 1899.
double nowLocal();

// Replaces the clock nowLocal reads; nullptr restores the system clock.
void setClockFunction(std::time_t (*clock)());
