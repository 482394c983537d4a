#include "rules/ApplyRules.h"

#include <algorithm>
#include <cstdint>

namespace {

RuleVerdictKind recordedKind(const TMail& mail) {
    if (mail.ruleReason.empty())
        return RuleVerdictKind::none;
    return mail.ruleMarked ? RuleVerdictKind::mark : RuleVerdictKind::keep;
}

// Puts one verdict on its mail; true when the rules mark it.
bool putVerdict(TMail& mail, RuleVerdictKind kind, const std::string* reason, RulePass pass) {
    const RuleVerdictKind before = recordedKind(mail);
    if (pass == RulePass::newList || kind != before) {
        switch (kind) {
        case RuleVerdictKind::mark:
            mail.markedForDeletion = true;
            break;
        case RuleVerdictKind::keep:
            mail.markedForDeletion = false;
            break;
        case RuleVerdictKind::none:
            // Take back only a mark the rules had set.
            if (before == RuleVerdictKind::mark)
                mail.markedForDeletion = false;
            break;
        }
    }
    mail.ruleMarked = kind == RuleVerdictKind::mark;
    // Into the room the record has, so a second pass allocates nothing.
    if (reason)
        mail.ruleReason.assign(*reason);
    else
        mail.ruleReason.clear();
    return mail.ruleMarked;
}

} // namespace

int applyRules(const RuleEngine& engine, TMails& mails, RulePass pass) {
    int marked = 0;
    for (std::size_t i = 0; i < mails.size(); ++i) {
        TMail& mail = *mails[i];
        const std::string* reason = nullptr;
        const RuleVerdictKind kind = engine.judge(mail, reason);
        marked += putVerdict(mail, kind, reason, pass) ? 1 : 0;
    }
    return marked;
}

namespace {

// The list's positions in the order the inputs were taken (the order the
// headers came, in which the records, their texts and the mails lie in
// memory), mails without inputs last: after the user sorted the list, its own
// order would visit them at random.
std::vector<std::uint32_t> inputOrder(const TMails& mails, const RuleInputs& inputs) {
    constexpr std::uint32_t noMail = UINT32_MAX;
    std::vector<std::uint32_t> byRecord(inputs.mailCount(), noMail);
    std::vector<std::uint32_t> order;
    order.reserve(mails.size());
    std::vector<std::uint32_t> fresh;
    for (std::size_t i = 0; i < mails.size(); ++i) {
        const std::size_t slot = inputs.slotOf(mails[i].get());
        const std::uint32_t record = inputs.has(slot) ? inputs.recordOf(slot) : noMail;
        if (record < byRecord.size())
            byRecord[record] = std::uint32_t(i);
        else
            fresh.push_back(std::uint32_t(i));
    }
    for (std::uint32_t i : byRecord)
        if (i != noMail)
            order.push_back(i);
    order.insert(order.end(), fresh.begin(), fresh.end());
    return order;
}

} // namespace

int applyRules(const RuleEngine& engine, TMails& mails, RulePass pass, RuleInputs& inputs) {
    int marked = 0;
    const std::size_t count = mails.size();
    const std::vector<std::uint32_t> order = inputOrder(mails, inputs);
    inputs.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        TMail& mail = *mails[order[k]];
        const std::string* reason = nullptr;
        const RuleVerdictKind kind = engine.judge(inputs.of(mail), reason);
        marked += putVerdict(mail, kind, reason, pass) ? 1 : 0;
    }
    inputs.keepOnly(mails);
    return marked;
}

bool applyRulesTo(const RuleEngine& engine, TMail& mail, RulePass pass, RuleInputs& inputs) {
    const std::string* reason = nullptr;
    const RuleVerdictKind kind = engine.judge(inputs.of(mail), reason);
    return putVerdict(mail, kind, reason, pass);
}

int countRuleMarked(const TMails& mails) {
    int count = 0;
    for (const auto& mail : mails)
        count += mail->ruleMarked ? 1 : 0;
    return count;
}
