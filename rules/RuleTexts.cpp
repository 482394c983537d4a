#include "rules/RuleTexts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "mail/GroupedNumber.h"
#include "mime/HeaderText.h"
#include "rules/HeaderFields.h"

// The marker lupdate reads; the texts are translated where they are shown. Defined
// here too for the builds of this library without Qt (the fuzz targets).
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

namespace {

const char* const testTexts[ruleTestCount] = {
    QT_TRANSLATE_NOOP("RuleTexts", "contains"), QT_TRANSLATE_NOOP("RuleTexts", "is"),
    QT_TRANSLATE_NOOP("RuleTexts", "matches"), QT_TRANSLATE_NOOP("RuleTexts", "above")};
const char* const actionTexts[ruleActionCount] = {
    QT_TRANSLATE_NOOP("RuleTexts", "Mark for deletion"),
    QT_TRANSLATE_NOOP("RuleTexts", "Keep unmarked")};

std::string trimmedLower(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return lowerAscii(text);
}

// An 8-bit byte or "=?" anywhere; eight bytes at a time, as most texts have neither.
bool needsDecoding(std::string_view raw) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const char* data = raw.data();
    const std::size_t size = raw.size();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        const std::uint64_t equals = word ^ (ones * '=');
        // A zero byte in equals (an "=") or a high bit in word: look closer.
        if (((equals - ones) & ~equals & highs) == 0 && (word & highs) == 0)
            continue;
        break;
    }
    for (; i < size; ++i) {
        const char c = data[i];
        if (static_cast<unsigned char>(c) >= 0x80 ||
            (c == '=' && i + 1 < size && data[i + 1] == '?'))
            return true;
    }
    return false;
}

} // namespace

std::string_view decodedText(std::string_view raw, std::string& storage) {
    // Plain ASCII without encoded words reads as it is (most headers): no copy.
    if (!needsDecoding(raw))
        return raw;
    decodeHeaderText(raw, storage);
    return storage;
}

std::string senderAddress(const TEmailID& id) {
    std::string address = trimmedLower(id.address.empty() ? id.name : id.address);
    if (address.find('@') == std::string::npos || address.find(' ') != std::string::npos)
        return {};
    return address;
}

std::string firstSenderAddress(const TEmailIDs& from) {
    for (const TEmailID& id : from) {
        std::string address = senderAddress(id);
        if (!address.empty())
            return address;
    }
    return {};
}

const char* ruleTestText(int test) {
    return test >= 0 && test < ruleTestCount ? testTexts[test] : "";
}

const char* ruleActionText(int action) {
    return action >= 0 && action < ruleActionCount ? actionTexts[action] : "";
}

std::string describeRule(const UserRule& rule) {
    if (rule.test == ruleSizeAbove) {
        const bool wholeK = rule.sizeLimit % 1000 == 0;
        return "Size above " + intToGroupedStr(wholeK ? rule.sizeLimit / 1000 : rule.sizeLimit) +
               (wholeK ? " K" : " bytes");
    }
    return rule.field + " " + ruleTestText(rule.test) + " \"" + rule.text + "\"";
}

std::string describeRuleWithAction(const UserRule& rule) {
    return (rule.action == ruleKeep ? "Keep: " : "Mark: ") + describeRule(rule);
}

std::string unusableRuleText(const UserRule& rule, const std::string& why) {
    return "The rule " + describeRule(rule) + " in the settings cannot be used, so it is not " +
           "applied: " + why + ". It is kept as it is; correct its pattern on the Rules tab of " +
           "the options.";
}

namespace reasons {
std::string friendSender(const std::string& entry) {
    return "Friend " + entry;
}
std::string blockedSender(const std::string& entry) {
    return "Blocked sender " + entry;
}
std::string serverSpam(const char* field) {
    return std::string("Server says spam (") + field + ")";
}
std::string dmarcFail() {
    return "DMARC failed (Authentication-Results)";
}
std::string markedByRule(const UserRule& rule) {
    return "Rule: " + describeRule(rule);
}
std::string keptByRule(const UserRule& rule) {
    return "Kept by rule: " + describeRule(rule);
}
} // namespace reasons
