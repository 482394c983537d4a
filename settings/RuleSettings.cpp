/*
 * Moves the rules between a Rules object and the flat, named values of one settings key. Loading
 * fills the object directly from the key, while saving goes through ruleValues(), which only
 * builds a list and leaves the writing to its caller. Both directions use the same list names and
 * value tables, so they must stay in step.
 */
#include "settings/RuleSettings.h"

#include "settings/Registry.h"
#include "settings/StoredValues.h"

namespace {

// The lists: a count, then the entries named with their positions ("friend0").
struct ListNames {
    const char* count;
    const char* entry;
};
constexpr ListNames friendList{"friendCount", "friend"};
constexpr ListNames blockedList{"blockedCount", "blocked"};
constexpr const char* ruleCountName = "ruleCount";

// Checks the type first, so an empty stored string still counts as an entry while a missing one
// does not; out is untouched on false.
bool stringValue(const Registry& reg, const std::string& name, std::string& out) {
    if (reg.getDataType(name) != RegDataType::rdString)
        return false;
    out = reg.readString(name);
    return true;
}

std::vector<std::string> readList(const Registry& reg, const ListNames& names) {
    std::vector<std::string> list;
    const int count = reg.readInteger(names.count, 0);
    for (int i = 0; i < count; ++i) {
        std::string entry;
        // With a count of 3 and "friend1" missing, only "friend0" is returned, even if "friend2"
        // is stored.
        if (!stringValue(reg, numbered(names.entry, i), entry))
            break;
        list.push_back(std::move(entry));
    }
    return list;
}

void addList(std::vector<RuleValue>& values, const ListNames& names,
             const std::vector<std::string>& list) {
    // A list shrunk from 3 to 2 can leave "friend2" stored; the count of 2 keeps readList() from
    // reaching it.
    values.push_back({names.count, 'i', std::to_string(list.size())});
    for (std::size_t i = 0; i < list.size(); ++i)
        values.push_back({numbered(names.entry, static_cast<int>(i)), 's', list[i]});
}

} // namespace

void loadRules(Registry& reg, Rules& rules) {
    // Reset before the key is opened, so a missing key yields the defaults and not an earlier
    // load's rules.
    rules = Rules();
    if (!reg.openKey(rulesKeyPath, false))
        return;
    rules.friends = readList(reg, friendList);
    rules.blocked = readList(reg, blockedList);
    for (const auto& v : ruleOptionValues)
        readStoredValue(reg, v, v.name, rules, false);

    const int count = reg.readInteger(ruleCountName, 0);
    for (int i = 0; i < count; ++i) {
        // The field name marks a rule as present: without it the load ends, whereas an
        // out-of-range test or action skips just that rule.
        if (reg.getDataType(numbered(ruleFieldName, i)) != RegDataType::rdString)
            break;
        UserRule rule;
        for (const auto& v : userRuleValues)
            readStoredValue(reg, v, numbered(v.name, i), rule, false);
        // A rule this version cannot read is left out rather than guessed at.
        if (rule.test < 0 || rule.test >= ruleTestCount || rule.action < 0 ||
            rule.action >= ruleActionCount)
            continue;
        rules.rules.push_back(std::move(rule));
    }
    reg.closeKey();
}

std::vector<RuleValue> ruleValues(const Rules& rules) {
    std::vector<RuleValue> values;
    auto add = [&values](std::string name, std::pair<char, std::string> form) {
        values.push_back({std::move(name), form.first, std::move(form.second)});
    };
    addList(values, friendList, rules.friends);
    addList(values, blockedList, rules.blocked);
    for (const auto& v : ruleOptionValues)
        add(v.name, storedForm(v, rules));
    add(ruleCountName, {'i', std::to_string(rules.rules.size())});
    // Numbered by list position without gaps, because loadRules() stops at the first gap.
    for (std::size_t n = 0; n < rules.rules.size(); ++n)
        for (const auto& v : userRuleValues)
            add(numbered(v.name, static_cast<int>(n)), storedForm(v, rules.rules[n]));
    return values;
}

// Runs inside the batch writeFirstTimeDefaults() has begun, so these values are committed together
// with the main key's defaults.
void writeNewSettingsRules(Registry& reg) {
    reg.openKey(rulesKeyPath, true);
    for (const RuleValue& v : ruleValues(newSettingsRules())) {
        if (v.type == 'i')
            reg.writeInteger(v.name, static_cast<int32_t>(std::stol(v.data)));
        else
            reg.writeString(v.name, v.data);
    }
    reg.closeKey();
}
