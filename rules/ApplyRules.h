#pragma once
// Puts the rules' verdicts on the mails of the list: markedForDeletion,
// ruleReason and ruleMarked. Nothing here deletes anything; the user confirms
// the marks in the list as always.
#include "mail/Mail.h"
#include "rules/RuleEngine.h"
#include "rules/RuleInputs.h"

enum class RulePass {
    // The list is about to be shown: a mail the rules mark is marked, a mail
    // they keep (a friend) is unmarked.
    newList,
    // The rules changed while the list is open: only mails whose verdict
    // changed are touched, so the user's own marks and unmarks stay.
    rulesChanged
};

// Returns the number of mails the rules mark. Each mail's header is read
// for the rules on the way.
int applyRules(const RuleEngine& engine, TMails& mails, RulePass pass);
// The same, reading each mail's header only when inputs holds nothing from it
// yet (or the mail was parsed again since): the list's owner keeps inputs
// while the list is open, so a change of the rules judges from them alone.
int applyRules(const RuleEngine& engine, TMails& mails, RulePass pass, RuleInputs& inputs);
// One mail's verdict as applyRules puts it, its inputs read into inputs: a list
// is judged mail by mail while its headers still arrive. True when the rules mark it.
bool applyRulesTo(const RuleEngine& engine, TMail& mail, RulePass pass, RuleInputs& inputs);

// The number of mails whose ruleMarked is set.
int countRuleMarked(const TMails& mails);
