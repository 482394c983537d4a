#pragma once
// The rules that pre-mark mails in the list: friends, blocked senders, the
// server's spam verdicts and the user's own rules. Plain data; the engine that
// applies them lives in rules/.
#include <cstdint>
#include <string>
#include <vector>

#include "settings/StoredDefaults.h"

enum RuleTest : int32_t {
    ruleContains = 0, // the field's text contains text
    ruleIs = 1,       // the field's text (or one of its addresses) is text
    ruleMatches = 2,  // the RE2 pattern text matches somewhere in the field's text
    ruleSizeAbove = 3 // the mail's size is above sizeLimit bytes; field is not used
};
inline constexpr int ruleTestCount = 4;

enum RuleAction : int32_t {
    ruleMark = 0, // mark the mail for deletion
    ruleKeep = 1  // leave it unmarked; later rules are not asked
};
inline constexpr int ruleActionCount = 2;

struct UserRule {
    bool enabled = true;
    std::string field = "Subject"; // From, To, Cc, Subject or any header field name
    int32_t test = ruleContains;
    std::string text;
    int32_t sizeLimit = 0; // bytes
    int32_t action = ruleMark;

    bool operator==(const UserRule&) const = default;
};

struct Rules {
    // Addresses, domains and simple wildcards: "jane@example.org",
    // "example.org", "*@news.example.com", "*.example.net".
    std::vector<std::string> friends;
    std::vector<std::string> blocked;

    // The server's verdicts, each switched on by the user.
    bool spamFlag = false;   // X-Spam-Flag: YES
    bool spamStatus = false; // X-Spam-Status: Yes, ...
    bool spamScore = false;  // X-Spam-Score / X-Spam-Level at least spamScoreThreshold
    double spamScoreThreshold = storedDefault::spamScoreThreshold;
    bool rspamdAction = false; // X-Rspamd-Action: reject, add header, rewrite subject
    bool rspamdScore = false;  // X-Rspamd-Score at least rspamdScoreThreshold
    double rspamdScoreThreshold = storedDefault::rspamdScoreThreshold;
    bool dmarcFail = false; // Authentication-Results: ... dmarc=fail

    std::vector<UserRule> rules;

    bool operator==(const Rules&) const = default;
};

// The menu commands "Always keep / mark mails from this sender": adds address to
// friends (keep) or blocked, once, and takes it out of the other list, so the
// newest choice is the one that counts. Entries compare without regard to case.
void addSenderToRules(Rules& rules, const std::string& address, bool keep);
