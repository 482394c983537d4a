#pragma once
// The texts the rules show: a rule's description and each reason a mail was
// marked or kept, and the display text the rules read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A text of the rules as its parts, so that one text is stored in English and shown in the
// user's language: a program text with blanks %1, %2, ... (marked for translation in the
// context "RuleTexts") filled with its parts in order. A part is itself such a text (the
// rule inside a reason, the name of a test), bytes as they came (an address, a field name,
// a pattern: never translated) or a number.
struct RuleText {
    enum class Kind { text, bytes, number };
    Kind kind = Kind::text;
    const char* pattern = nullptr; // for a text
    std::string bytes;             // for bytes
    std::int64_t number = 0;       // for a number; stored grouped by commas ("1,000")
    std::vector<RuleText> parts;   // for a text: what fills its blanks

    bool operator==(const RuleText& other) const;
};

// The English text: the patterns as written, the bytes unchanged, numbers grouped.
std::string storedText(const RuleText& text);

// "Subject contains "win"", "From is "a@b.example"", "X-Mailer matches "^Bulk"",
// "Size above 500 K".
RuleText ruleDescription(const UserRule& rule);
std::string describeRule(const UserRule& rule);
// As the rules list shows it: "Mark: " or "Keep: " before the description.
RuleText ruleDescriptionWithAction(const UserRule& rule);
std::string describeRuleWithAction(const UserRule& rule);

// A rule from the settings file that cannot be used, for the user: names the rule
// (describeRule) and says why (RE2's reason) and that it is kept.
RuleText unusableRuleText(const UserRule& rule, const std::string& why);

// The names of the tests, in RuleTest order, as the rule dialog offers them.
// Marked for translation in the context "RuleTexts"; the rules' descriptions and reasons use
// them in English.
const char* ruleTestText(int test);
const char* ruleActionText(int action);

// Why the rules marked or kept a mail. Stored (the record, a kept copy's header, the
// command line's JSON) as storedText(); shown translated.
namespace reasons {
RuleText friendSender(const std::string& entry);  // "Friend jane@example.org"
RuleText blockedSender(const std::string& entry); // "Blocked sender *@news.example.com"
RuleText serverSpam(const char* field);           // "Server says spam (X-Spam-Flag)"
RuleText dmarcFail();                             // "DMARC failed (Authentication-Results)"
RuleText markedByRule(const UserRule& rule);      // "Rule: Subject contains "win""
RuleText keptByRule(const UserRule& rule);        // "Kept by rule: From contains "boss""

// A stored reason read back into its parts, so that a reason stored earlier (a kept copy's
// header) is shown translated too; nullopt for a text none of the above makes.
std::optional<RuleText> read(std::string_view stored);
} // namespace reasons
