#include "rules/ServerVerdicts.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "rules/HeaderFields.h"

namespace {

// The first word: up to a blank, a comma or a semicolon.
std::string_view firstWord(std::string_view text) {
    text = trimmed(text);
    const std::size_t end = text.find_first_of(" \t,;");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

// Leading blanks and parenthesised comments (nested, as RFC 5322 allows); nullopt
// when a comment is not closed.
std::optional<std::string_view> afterComments(std::string_view text) {
    while (true) {
        text = trimmed(text);
        if (text.empty() || text.front() != '(')
            return text;
        int depth = 0;
        std::size_t i = 0;
        for (; i < text.size(); ++i) {
            if (text[i] == '(')
                ++depth;
            else if (text[i] == ')' && --depth == 0)
                break;
        }
        if (i >= text.size())
            return std::nullopt;
        text.remove_prefix(i + 1);
    }
}

// The same, an unclosed comment taking the rest.
std::string_view skipComments(std::string_view text) {
    return afterComments(text).value_or(std::string_view());
}

// A score has a few digits on either side of its point; server text with more is no
// score (and so never a number far beyond any threshold).
constexpr std::size_t maxScoreDigits = 9;

std::size_t digitsAt(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    return n;
}

// Takes a decimal number (optional sign, digits, optional "." and digits) from the
// start of text into number; false when text does not start with one.
bool decimalNumber(std::string_view& text, std::string_view& number) {
    std::size_t end = !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
    const std::size_t whole = digitsAt(text.substr(end));
    if (whole == 0 || whole > maxScoreDigits)
        return false;
    end += whole;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fraction = digitsAt(text.substr(end + 1));
        if (fraction == 0 || fraction > maxScoreDigits)
            return false;
        end += 1 + fraction;
    }
    number = text.substr(0, end);
    text.remove_prefix(end);
    return true;
}

} // namespace

bool spamFlagSaysSpam(std::string_view value) {
    return equalsLower(firstWord(value), "yes");
}

bool spamStatusSaysSpam(std::string_view value) {
    return equalsLower(firstWord(value), "yes");
}

std::optional<double> readScore(std::string_view value) {
    // Comments may stand around the parts; one left open spoils the value.
    auto comments = [&value] {
        const auto rest = afterComments(value);
        value = rest.value_or("?");
        return rest.has_value();
    };
    std::string_view score;
    if (!comments() || !decimalNumber(value, score) || !comments())
        return std::nullopt;
    if (!value.empty() && value.front() == '/') {
        value.remove_prefix(1);
        std::string_view threshold;
        if (!comments() || !decimalNumber(value, threshold) || !comments())
            return std::nullopt;
    }
    if (!value.empty())
        return std::nullopt;
    if (score.front() == '+')
        score.remove_prefix(1);
    double out = 0;
    // A checked decimal number of a few digits: from_chars reads all of it.
    const auto result =
        std::from_chars(score.data(), score.data() + score.size(), out, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != score.data() + score.size())
        return std::nullopt;
    return out;
}

std::optional<double> spamLevelScore(std::string_view value) {
    value = trimmed(value);
    if (value.empty())
        return 0.0; // an empty level is a score below one
    if (value.front() != '*')
        return readScore(value);
    std::size_t stars = 0;
    while (stars < value.size() && value[stars] == '*')
        ++stars;
    return static_cast<double>(stars);
}

bool rspamdActionSaysSpam(std::string_view value) {
    const std::string action = lowerAscii(trimmed(value));
    return action == "reject" || action == "add header" || action == "rewrite subject";
}

bool dmarcFailed(std::string_view value) {
    // The first part is the id of the server that checked; each part after a
    // ";" is one method's result. Only a part's start counts, so a comment or
    // a property that mentions dmarc=fail does not.
    std::size_t pos = value.find(';');
    while (pos != std::string_view::npos) {
        const std::size_t next = value.find(';', pos + 1);
        std::string_view part = value.substr(
            pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1);
        part = skipComments(part);
        if (part.size() >= 5 && equalsLower(part.substr(0, 5), "dmarc")) {
            part = skipComments(part.substr(5));
            if (!part.empty() && part.front() == '=') {
                part = skipComments(part.substr(1));
                std::size_t end = 0;
                while (end < part.size() && ((part[end] >= 'a' && part[end] <= 'z') ||
                                             (part[end] >= 'A' && part[end] <= 'Z')))
                    ++end;
                if (equalsLower(part.substr(0, end), "fail"))
                    return true;
            }
        }
        pos = next;
    }
    return false;
}

double readVerdict(VerdictReading reading, std::string_view value) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    switch (reading) {
    case VerdictReading::spamFlag:
        return spamFlagSaysSpam(value) ? 1 : 0;
    case VerdictReading::spamStatus:
        return spamStatusSaysSpam(value) ? 1 : 0;
    case VerdictReading::score:
        return readScore(value).value_or(none);
    case VerdictReading::spamLevel:
        return spamLevelScore(value).value_or(none);
    case VerdictReading::rspamdAction:
        return rspamdActionSaysSpam(value) ? 1 : 0;
    case VerdictReading::dmarc:
        return dmarcFailed(value) ? 1 : 0;
    }
    return none;
}

bool verdictSaysSpam(const ServerVerdict& verdict, const Rules& rules, double value) {
    if (!(rules.*verdict.enabled))
        return false;
    // NaN (missing, no number) compares false either way.
    return verdict.threshold ? value >= rules.*verdict.threshold : value == 1;
}
