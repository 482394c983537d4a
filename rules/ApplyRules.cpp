#include "rules/ApplyRules.h"

#include <algorithm>

namespace {

// The start of the fetched text, where the header the rules walk lies.
void prefetchHeader(const TMail& mail) {
    const char* text = mail.source.data();
    const std::size_t size = std::min<std::size_t>(mail.source.size(), 4096);
    for (std::size_t at = 0; at < size; at += 64)
        __builtin_prefetch(text + at);
    __builtin_prefetch(mail.subject.data());
    if (!mail.from.empty())
        __builtin_prefetch(mail.from.data());
    if (!mail.ToWhom.empty())
        __builtin_prefetch(mail.ToWhom.data());
    if (!mail.Cc.empty())
        __builtin_prefetch(mail.Cc.data());
}

// The texts of the address fields, once their lists are at hand.
void prefetchAddresses(const TMail& mail) {
    for (const TEmailIDs* ids : {&mail.from, &mail.ToWhom, &mail.Cc})
        for (const TEmailID& id : *ids) {
            __builtin_prefetch(id.name.data());
            __builtin_prefetch(id.address.data());
        }
}

RuleVerdictKind recordedKind(const TMail& mail) {
    if (mail.ruleReason.empty())
        return RuleVerdictKind::none;
    return mail.ruleMarked ? RuleVerdictKind::mark : RuleVerdictKind::keep;
}

} // namespace

int applyRules(const RuleEngine& engine, TMails& mails, RulePass pass) {
    int marked = 0;
    for (std::size_t i = 0; i < mails.size(); ++i) {
        // The records and their texts lie all over the heap: ask for the
        // next ones while this one is judged.
        if (i + 4 < mails.size())
            __builtin_prefetch(mails[i + 4].get());
        if (i + 2 < mails.size())
            prefetchHeader(*mails[i + 2]);
        if (i + 1 < mails.size())
            prefetchAddresses(*mails[i + 1]);
        TMail* mail = mails[i].get();
        const std::string* reason = nullptr;
        const RuleVerdictKind kind = engine.judge(*mail, reason);
        const RuleVerdictKind before = recordedKind(*mail);
        if (pass == RulePass::newList || kind != before) {
            switch (kind) {
            case RuleVerdictKind::mark:
                mail->markedForDeletion = true;
                break;
            case RuleVerdictKind::keep:
                mail->markedForDeletion = false;
                break;
            case RuleVerdictKind::none:
                // Take back only a mark the rules had set.
                if (before == RuleVerdictKind::mark)
                    mail->markedForDeletion = false;
                break;
            }
        }
        mail->ruleMarked = kind == RuleVerdictKind::mark;
        // Into the room the record has, so a second pass allocates nothing.
        if (reason)
            mail->ruleReason.assign(*reason);
        else
            mail->ruleReason.clear();
        marked += mail->ruleMarked ? 1 : 0;
    }
    return marked;
}

int countRuleMarked(const TMails& mails) {
    int count = 0;
    for (const auto& mail : mails)
        count += mail->ruleMarked ? 1 : 0;
    return count;
}
