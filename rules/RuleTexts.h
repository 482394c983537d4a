#pragma once
// The texts the rules show: a rule's description and each reason a mail was
// marked or kept, and the display text the rules read.
#include <string>
#include <string_view>

#include "mail/EmailId.h"
#include "settings/Rules.h"

// The readable text of a header value, as the list shows it (encoded words
// decoded). Every rule on a text reads it through here. The result is raw
// itself when there is nothing to decode, else it lies in storage.
std::string_view decodedText(std::string_view raw, std::string& storage);

// A sender's address in lower case ("jane@example.org"), from the part in angle
// brackets or a bare address; empty when the entry holds none.
std::string senderAddress(const TEmailID& id);
// The first sender address of a mail's From field, or empty.
std::string firstSenderAddress(const TEmailIDs& from);

// "Subject contains "win"", "From is "a@b.example"", "X-Mailer matches "^Bulk"",
// "Size above 500 K".
std::string describeRule(const UserRule& rule);
// As the rules list shows it: "Mark: " or "Keep: " before the description.
std::string describeRuleWithAction(const UserRule& rule);

// A rule from the settings file that cannot be used, for the user: names the rule
// (describeRule) and says why (RE2's reason) and that it is kept.
std::string unusableRuleText(const UserRule& rule, const std::string& why);

// The names of the tests, in RuleTest order, as the rule dialog offers them.
// Marked for translation in the context "RuleTexts"; the rules' descriptions and reasons use
// them in English.
const char* ruleTestText(int test);
const char* ruleActionText(int action);

namespace reasons {
std::string friendSender(const std::string& entry);  // "Friend jane@example.org"
std::string blockedSender(const std::string& entry); // "Blocked sender *@news.example.com"
std::string serverSpam(const char* field);           // "Server says spam (X-Spam-Flag)"
std::string dmarcFail();                             // "DMARC failed (Authentication-Results)"
std::string markedByRule(const UserRule& rule);      // "Rule: Subject contains "win""
std::string keptByRule(const UserRule& rule);        // "Kept by rule: From contains "boss""
} // namespace reasons
