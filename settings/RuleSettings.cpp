#include "settings/RuleSettings.h"

#include <charconv>
#include <cmath>

#include "settings/Registry.h"

namespace {

std::string numbered(const char* name, int i) {
    return name + std::to_string(i);
}

bool stringValue(const TRegistry& reg, const std::string& name, std::string& out) {
    if (reg.getDataType(name) != TRegDataType::rdString)
        return false;
    out = reg.readString(name);
    return true;
}

// Thresholds are stored as text ("5.5"), written and read without the locale.
std::string thresholdText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double readThreshold(const TRegistry& reg, const std::string& name, double fallback) {
    std::string text;
    if (!stringValue(reg, name, text))
        return fallback;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value))
        return fallback;
    return value;
}

std::vector<std::string> readList(const TRegistry& reg, const char* countName,
                                  const char* entryName) {
    std::vector<std::string> list;
    const int count = reg.readInteger(countName, 0);
    for (int i = 0; i < count; ++i) {
        std::string entry;
        if (!stringValue(reg, numbered(entryName, i), entry))
            break;
        list.push_back(std::move(entry));
    }
    return list;
}

void addList(std::vector<TRuleValue>& values, const char* countName, const char* entryName,
             const std::vector<std::string>& list) {
    values.push_back({countName, 'i', std::to_string(list.size())});
    for (std::size_t i = 0; i < list.size(); ++i)
        values.push_back({numbered(entryName, static_cast<int>(i)), 's', list[i]});
}

} // namespace

void loadRules(TRegistry& reg, TRules& rules) {
    rules = TRules();
    if (!reg.openKey(rulesKeyPath, false))
        return;
    rules.friends = readList(reg, "friendCount", "friend");
    rules.blocked = readList(reg, "blockedCount", "blocked");
    rules.spamFlag = reg.readBool("spamFlag", false);
    rules.spamStatus = reg.readBool("spamStatus", false);
    rules.spamScore = reg.readBool("spamScore", false);
    rules.spamScoreThreshold = readThreshold(reg, "spamScoreThreshold", rules.spamScoreThreshold);
    rules.rspamdAction = reg.readBool("rspamdAction", false);
    rules.rspamdScore = reg.readBool("rspamdScore", false);
    rules.rspamdScoreThreshold =
        readThreshold(reg, "rspamdScoreThreshold", rules.rspamdScoreThreshold);
    rules.dmarcFail = reg.readBool("dmarcFail", false);

    const int count = reg.readInteger("ruleCount", 0);
    for (int i = 0; i < count; ++i) {
        TUserRule rule;
        if (!stringValue(reg, numbered("ruleField", i), rule.field))
            break;
        rule.enabled = reg.readBool(numbered("ruleEnabled", i), true);
        rule.test = reg.readInteger(numbered("ruleTest", i), ruleContains);
        stringValue(reg, numbered("ruleText", i), rule.text);
        rule.sizeLimit = reg.readInteger(numbered("ruleSizeLimit", i), 0);
        rule.action = reg.readInteger(numbered("ruleAction", i), ruleMark);
        // A rule this version cannot read is left out rather than guessed at.
        if (rule.test < 0 || rule.test >= ruleTestCount || rule.action < 0 ||
            rule.action >= ruleActionCount)
            continue;
        rules.rules.push_back(std::move(rule));
    }
    reg.closeKey();
}

std::vector<TRuleValue> ruleValues(const TRules& rules) {
    std::vector<TRuleValue> v;
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    addList(v, "friendCount", "friend", rules.friends);
    addList(v, "blockedCount", "blocked", rules.blocked);
    v.push_back({"spamFlag", 'i', flag(rules.spamFlag)});
    v.push_back({"spamStatus", 'i', flag(rules.spamStatus)});
    v.push_back({"spamScore", 'i', flag(rules.spamScore)});
    v.push_back({"spamScoreThreshold", 's', thresholdText(rules.spamScoreThreshold)});
    v.push_back({"rspamdAction", 'i', flag(rules.rspamdAction)});
    v.push_back({"rspamdScore", 'i', flag(rules.rspamdScore)});
    v.push_back({"rspamdScoreThreshold", 's', thresholdText(rules.rspamdScoreThreshold)});
    v.push_back({"dmarcFail", 'i', flag(rules.dmarcFail)});
    v.push_back({"ruleCount", 'i', std::to_string(rules.rules.size())});
    for (std::size_t n = 0; n < rules.rules.size(); ++n) {
        const TUserRule& rule = rules.rules[n];
        const int i = static_cast<int>(n);
        v.push_back({numbered("ruleEnabled", i), 'i', flag(rule.enabled)});
        v.push_back({numbered("ruleField", i), 's', rule.field});
        v.push_back({numbered("ruleTest", i), 'i', std::to_string(rule.test)});
        v.push_back({numbered("ruleText", i), 's', rule.text});
        v.push_back({numbered("ruleSizeLimit", i), 'i', std::to_string(rule.sizeLimit)});
        v.push_back({numbered("ruleAction", i), 'i', std::to_string(rule.action)});
    }
    return v;
}
