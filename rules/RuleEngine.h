#pragma once
// Applies the rules to one mail: friends first (never marked, they win over
// everything), then blocked senders, then the server's spam verdicts, then the
// user's rules in their order (the first that applies decides). Matching is
// case-insensitive and linear in the mail's text whatever it holds: patterns
// run on RE2, never on a backtracking engine.
#include <memory>
#include <string>
#include <vector>

#include "mail/Mail.h"
#include "rules/RuleTexts.h"
#include "settings/Rules.h"

class MailInputs;

enum class RuleVerdictKind { none, mark, keep };

struct RuleVerdict {
    RuleVerdictKind kind = RuleVerdictKind::none;
    std::string reason; // empty when no rule applied

    bool operator==(const RuleVerdict&) const = default;
};

class RuleEngine {
public:
    // Compiles the rules once; a pattern that RE2 refuses leaves its rule out
    // (see problems()).
    explicit RuleEngine(const Rules& rules);
    ~RuleEngine();
    RuleEngine(const RuleEngine&) = delete;
    RuleEngine& operator=(const RuleEngine&) = delete;

    // Reads the record's display texts (subject, the address fields) and the
    // raw header kept in its source; a mail without source meets only the
    // sender lists, the size rules and the rules on From, To, Cc and Subject.
    RuleVerdict evaluate(const TMail& mail) const;
    // The same verdict with its reason kept by the engine (null when no rule
    // applied), valid while the engine lives: a mailbox is judged without a
    // text built per mail.
    RuleVerdictKind judge(const TMail& mail, const std::string*& reason) const;
    // The same from the mail's inputs as a RuleInputs keeps them.
    RuleVerdictKind judge(const MailInputs& mail, const std::string*& reason) const;

    // One text per rule left out, for the user.
    const std::vector<std::string>& problems() const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> d_;
};

// Empty when the pattern can be used in a "matches" rule, else why not.
std::string checkPattern(const std::string& pattern);
// Empty when the engine can use the rule as it is written, else why not (RE2's
// reason for a pattern it refuses). The rule dialog refuses such a rule, so it
// comes from the settings file: it is kept there as it is and left out here.
std::string unusableReason(const UserRule& rule);
// What to tell the user once after loading the settings: one text per switched-on
// rule the engine leaves out, naming the rule and why, in the rules' order.
std::vector<RuleText> ruleProblems(const Rules& rules);
