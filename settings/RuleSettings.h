#pragma once
// The rules in the settings file, in the sub-key "Rules" of the settings key.
// A file without them (saved before they existed) loads with no rules and every server
// verdict off; the first start writes newSettingsRules() (settings/StoredValues.h).
#include <string>
#include <vector>

#include "settings/Rules.h"

class Registry;

inline constexpr const char* rulesKeyPath = "\\Software\\Quorvane\\Velmora\\2.0\\Rules";

// Never fails: a missing or unusable value takes its default, and a list ends at
// its first missing entry, so a damaged count cannot make the load run long.
void loadRules(Registry& registry, Rules& rules);
// One stored value of the rules, for the store's table of values (type 'i' an
// integer, 's' a string).
struct RuleValue {
    std::string name;
    char type;
    std::string data;
};
// Every value a save of these rules writes, in order.
std::vector<RuleValue> ruleValues(const Rules& rules);
// The first start's rules, written when it creates the settings key.
void writeNewSettingsRules(Registry& registry);
