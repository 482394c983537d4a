/*
 * Gives the current time as a local day count, adding the zone offset in force at that instant to
 * the replaceable clock's time.
 */
#include "mail/LocalTime.h"

#include "mail/DateTime.h"

namespace {

std::time_t systemClock() {
    return std::time(nullptr);
}

std::time_t (*currentClock)() = systemClock;

} // namespace

long localOffsetSeconds(std::time_t instant) {
    std::tm parts{};
    if (!localtime_r(&instant, &parts))
        return 0;
    return parts.tm_gmtoff;
}

double nowLocal() {
    const std::time_t now = currentClock();
    // The offset becomes a fraction of a day: 7200 seconds add 0.0833.
    return dateTimeFromUnix(now) + static_cast<double>(localOffsetSeconds(now)) / 86400.0;
}

void setClockFunction(std::time_t (*clock)()) {
    currentClock = clock ? clock : systemClock;
}
