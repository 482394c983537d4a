#pragma once
// Date-time values: days since 30 December 1899 00:00, fraction = time of day.
// Dates before that day are negative; floor(value) is always the day.
#include <cstdint>
#include <ctime>

// Days since 1970-01-01 of 30 December 1899 subtracted: the value of 1 January 1970.
constexpr double unixEpochDateTime = 25569.0;

bool isValidDate(int year, int month, int day); // Gregorian, years 1 to 9999
// Value of the date at midnight; false (value untouched) for an invalid date.
bool encodeDate(int year, int month, int day, double& value);
bool encodeTime(int hour, int minute, int second, double& fraction);

struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};
// Splits a value (rounded to whole seconds) into calendar parts.
DateTimeParts decodeDateTime(double value);

double dateTimeFromUnix(std::time_t t);
// Whole seconds, clamped to the years 1 to 9999.
std::time_t unixFromDateTime(double value);
