#include "rules/ServerVerdicts.h"

#include <charconv>
#include <cmath>

#include "rules/HeaderFields.h"

namespace {

// The first word: up to a blank, a comma or a semicolon.
std::string_view firstWord(std::string_view text) {
    text = trimmed(text);
    const std::size_t end = text.find_first_of(" \t,;");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

// Leading blanks and parenthesised comments (nested, as RFC 5322 allows).
std::string_view skipComments(std::string_view text) {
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
            return {};
        text.remove_prefix(i + 1);
    }
}

} // namespace

bool spamFlagSaysSpam(std::string_view value) {
    return equalsLower(firstWord(value), "yes");
}

bool spamStatusSaysSpam(std::string_view value) {
    return equalsLower(firstWord(value), "yes");
}

std::optional<double> leadingScore(std::string_view value) {
    value = trimmed(value);
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    double score = 0;
    const auto result =
        std::from_chars(value.data(), value.data() + value.size(), score, std::chars_format::fixed);
    if (result.ec != std::errc() || !std::isfinite(score))
        return std::nullopt;
    return score;
}

std::optional<double> spamLevelScore(std::string_view value) {
    value = trimmed(value);
    if (value.empty())
        return 0.0; // an empty level is a score below one
    if (value.front() != '*')
        return leadingScore(value);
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
