/*
 * Turns the text of a mail's date header into a local date-time value. parseDate cuts the text
 * into tokens, finds the day either first or after a weekday and comma, and reads the other fields
 * at fixed distances from it. The date and time of day are added up as written, then moved to UT
 * by the zone and from there to local time; that order matters, because the local offset is looked
 * up for a UT moment. The helpers report failure by throwing EConvertError, which parseDate
 * replaces with one fixed message.
 */
#include "mail/DateParser.h"

#include "mail/AsciiCase.h"
#include "mail/ConvertError.h"
#include "mail/DateTime.h"
#include "mail/IntegerText.h"
#include "mail/LocalTime.h"
#include "mail/TokenScanner.h"
#include "mail/Tokenizer.h"

#include <array>
#include <cstdint>

namespace {

// Plain comparisons, so negative char values from 8-bit text are harmless and the locale plays no
// part.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Every token is fetched through here, so a date that ends early becomes an EConvertError and not
// a read past the end. The reference is valid only as long as tokens is unchanged.
const std::string& tokenText(const TTokens& tokens, std::size_t index) {
    if (index >= tokens.size())
        throw EConvertError("missing token");
    return tokens[index].text;
}

int numberAt(const TTokens& tokens, std::size_t index) {
    const std::optional<std::int32_t> value = readInteger(tokenText(tokens, index));
    if (!value)
        throw EConvertError("not a number");
    return *value;
}

// RFC 5322 4.3: two-digit years 00-49 are 2000-2049, 50-99 and all
// three-digit years are 1900 onwards.
int yearAt(const TTokens& tokens, std::size_t index) {
    const std::string& text = tokenText(tokens, index);
    const int year = numberAt(tokens, index);
    // Demands digits only, so a signed text such as "-5" does not pass for a two-digit year. "103"
    // becomes 2003; a single digit or four digits are taken as they stand.
    const bool allDigits = text.find_first_not_of("0123456789") == std::string::npos;
    if (allDigits && text.size() == 2)
        return year < 50 ? 2000 + year : 1900 + year;
    if (allDigits && text.size() == 3)
        return 1900 + year;
    return year;
}

// Hours are positive east of UT, and applyZoneOffset subtracts them: EST with -5 moves the value
// five hours later.
struct NamedZone {
    const char* name;
    int hours;
};
constexpr std::array<NamedZone, 10> namedZones = {{{"UT", 0},
                                                   {"GMT", 0},
                                                   {"EST", -5},
                                                   {"EDT", -4},
                                                   {"CST", -6},
                                                   {"CDT", -5},
                                                   {"MST", -7},
                                                   {"MDT", -6},
                                                   {"PST", -8},
                                                   {"PDT", -7}}};

int militaryZoneHours(char letter) {
    if (letter >= 'A' && letter <= 'I')
        return -(letter - 'A' + 1);
    if (letter >= 'K' && letter <= 'M')
        return -(letter - 'K' + 10);
    if (letter >= 'N' && letter <= 'Y')
        return letter - 'N' + 1;
    return 0;
}

} // namespace

int monthNumber(std::string_view name) {
    static constexpr std::array<const char*, 12> months = {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The whole name has to match, so "Mar" is found but "March" is not.
    const std::string upper = upperCase(name);
    for (std::size_t i = 0; i < months.size(); ++i)
        if (upper == months[i])
            return static_cast<int>(i) + 1;
    throw EConvertError(upper + " is not a valid month");
}

void applyZoneOffset(double& value, std::string_view zone) {
    const std::string upper = upperCase(zone);
    int hours = 0;
    int minutes = 0;
    if (!upper.empty() && (upper[0] == '+' || upper[0] == '-')) {
        // A view into upper, which stays alive for the whole function.
        const std::string_view rest = std::string_view(upper).substr(1);
        const std::optional<std::int32_t> h = readInteger(rest.substr(0, 2));
        // The size check matters: substr on a view throws std::out_of_range when it starts past
        // the end, as for "+5", and parseDate catches only EConvertError.
        const std::optional<std::int32_t> m =
            readInteger(rest.size() > 2 ? rest.substr(2, 2) : std::string_view());
        if (!h || !m)
            throw EConvertError("Invalid time zone");
        // The sign applies to both parts: "-0330" gives -3 and -30, so 3.5 hours are added to the
        // value below.
        hours = upper[0] == '-' ? -*h : *h;
        minutes = upper[0] == '-' ? -*m : *m;
    } else {
        bool named = false;
        for (const NamedZone& z : namedZones)
            if (upper == z.name) {
                hours = z.hours;
                named = true;
                break;
            }
        // RFC 5322 4.3: a longer name whose meaning is not known (CEST, BST,
        // IST ...) counts as -0000, i.e. UT; read by its first letter it
        // would land hours off.
        if (!named && upper.size() == 1)
            hours = militaryZoneHours(upper[0]);
    }
    value -= hours / 24.0 + minutes / 1440.0;
}

void applyLocalOffset(double& value) {
    value += static_cast<double>(localOffsetSeconds(unixFromDateTime(value))) / 86400.0;
}

double parseDate(std::string_view text, double& target) {
    try {
        // Tokens beyond the zone are never read; keeping them would let a
        // long hostile value cost memory many times its size.
        constexpr std::size_t readTokens = 11;
        // The longest layout read has eleven tokens: "Tue, 12 Mar 2024 10:20:30 +0100" has its day
        // at index 2 and its zone at index 10.
        TTokens tokens;
        scanTokens(text, [&tokens](std::string_view token, TTokenKind kind) {
            if (tokens.size() < readTokens)
                tokens.push_back(TToken{{}, std::string(token), kind});
        });
        // A leading digit means there is no weekday. Otherwise two tokens are skipped, the name
        // and its comma; empty text also takes this path and fails at the first read.
        const std::size_t k =
            !tokens.empty() && !tokens[0].text.empty() && isDigit(tokens[0].text[0]) ? 0 : 2;
        const int day = numberAt(tokens, k);
        const int month = monthNumber(tokenText(tokens, k + 1));
        const int year = yearAt(tokens, k + 2);
        // target is first written here, and only if the date is valid.
        if (!encodeDate(year, month, day, target))
            throw EConvertError("invalid date");

        const int hour = numberAt(tokens, k + 3);
        const int minute = numberAt(tokens, k + 5);
        int second = 0;
        std::size_t zoneIndex = k + 6;
        // Seconds are optional, but something must follow the minutes: with no token there,
        // tokenText throws.
        if (tokenText(tokens, k + 6) == ":") {
            second = numberAt(tokens, k + 7);
            zoneIndex = k + 8;
        }
        double time = 0;
        if (!encodeTime(hour, minute, second, time))
            throw EConvertError("invalid time");
        target += time;

        applyZoneOffset(target, tokenText(tokens, zoneIndex));
        applyLocalOffset(target);
        return target;
    } catch (const EConvertError&) {
        throw EConvertError("Invalid time time format");
    }
}
