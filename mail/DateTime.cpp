/*
 * Converts between calendar fields, Unix seconds and date-time values, which count days with the
 * time of day as the fraction. Dates go through a day count relative to 1970 using integer
 * arithmetic on 400-year cycles, so no system time zone or C library calendar is involved.
 * Decoding first rounds to whole Unix seconds, limited to years 1 to 9999, and then splits them
 * into days and time. The encoders check their input and leave the output alone when they refuse
 * it.
 */
#include "mail/DateTime.h"

#include <cmath>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Rounds down for negative years too, which plain division would not do.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0: 1 April gives 155 / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 moves day 0 from 1 March of year 0 to
    // 1 January 1970. That date itself gives 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing. The last term matters only on the final day of a
    // cycle: for 146096 it gives 145999 / 365 = 399, where 146000 would give year 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// A double, so that the divisions by it keep the fraction of the day.
constexpr double secondsPerDay = 86400.0;
// 1 January of year 1 and 31 December 9999 at 23:59:59, as Unix seconds.
constexpr std::int64_t firstSecond = -62135596800LL;
constexpr std::int64_t lastSecond = 253402300799LL;

} // namespace

bool isValidDate(int year, int month, int day) {
    // The month is checked before it indexes the table of lengths below.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // By this rule 2000 is a leap year and 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool encodeDate(int year, int month, int day, double& value) {
    if (!isValidDate(year, month, day))
        return false;
    value = static_cast<double>(
                daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))) +
            unixEpochDateTime;
    return true;
}

bool encodeTime(int hour, int minute, int second, double& fraction) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    // Always at least 0 and below 1, so adding it to a whole date never changes the day: 12:30:00
    // gives 45000 / 86400.
    fraction = (hour * 3600 + minute * 60 + second) / secondsPerDay;
    return true;
}

DateTimeParts decodeDateTime(double value) {
    DateTimeParts parts;
    const std::int64_t total = unixFromDateTime(value);
    std::int64_t days = total / 86400;
    std::int64_t secs = total % 86400;
    // Division truncates towards zero, so times before 1970 leave a negative rest. -1 becomes day
    // -1 with 86399 seconds: 31 December 1969, 23:59:59.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    civilFromDays(days, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(secs / 3600);
    parts.minute = static_cast<int>(secs / 60 % 60);
    parts.second = static_cast<int>(secs % 60);
    return parts;
}

double dateTimeFromUnix(std::time_t t) {
    return static_cast<double>(t) / secondsPerDay + unixEpochDateTime;
}

std::time_t unixFromDateTime(double value) {
    const double seconds = (value - unixEpochDateTime) * secondsPerDay;
    // NaN is the only value unequal to itself. It would pass both limits below, as its comparisons
    // are false, and reach llround.
    if (!(seconds == seconds)) // NaN
        return 0;
    // Limits the value while it is still a double, so infinities and huge numbers never reach the
    // integer conversion.
    if (seconds <= static_cast<double>(firstSecond))
        return static_cast<std::time_t>(firstSecond);
    if (seconds >= static_cast<double>(lastSecond))
        return static_cast<std::time_t>(lastSecond);
    // Most times of day have no exact binary fraction, so cutting off the decimals could lose a
    // second; rounding gets back the one that was encoded.
    return static_cast<std::time_t>(std::llround(seconds));
}
