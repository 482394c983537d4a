// The rules on untrusted text: the input's first line is a user's pattern (as
// typed into the rule dialog, used when RE2 takes it), the rest is a fetched
// mail. Nothing may crash, and a verdict has a reason exactly when it is one.
#include "mail/HeaderParser.h"
#include "rules/RuleEngine.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string pattern = newline == std::string::npos ? input : input.substr(0, newline);
    const std::string text =
        newline == std::string::npos ? std::string() : input.substr(newline + 1);

    Rules rules;
    rules.friends = {"friend@example.org", "*.friends.example"};
    rules.blocked = {"*@news.example.com", "spam*@*.example.net", "example.biz"};
    rules.spamFlag = rules.spamStatus = rules.spamScore = true;
    rules.rspamdAction = rules.rspamdScore = rules.dmarcFail = true;
    for (const char* field : {"Subject", "From", "To", "X-Mailer", "Received"}) {
        UserRule rule;
        rule.field = field;
        rule.test = ruleMatches;
        rule.text = pattern;
        rules.rules.push_back(rule);
        rule.test = ruleIs;
        rules.rules.push_back(rule);
    }
    const RuleEngine engine(rules);
    if (checkPattern(pattern).empty() != engine.problems().empty() && !pattern.empty())
        std::abort();

    TMail mail;
    parseMail(text, mail);
    mail.size = static_cast<std::int32_t>(text.size());
    const RuleVerdict verdict = engine.evaluate(mail);
    if ((verdict.kind == RuleVerdictKind::none) != verdict.reason.empty())
        std::abort();
    return 0;
}
