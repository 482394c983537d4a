#include "rules/ApplyRules.h"

#include <algorithm>
#include <cstdint>

namespace {

void prefetchRange(const void* start, std::size_t size) {
    const auto* p = static_cast<const char*>(start);
    const char* const end = p + size;
    for (p -= reinterpret_cast<std::uintptr_t>(p) % 64; p < end; p += 64)
        __builtin_prefetch(p);
}

// The record's texts and lists, once the record itself is at hand: the start
// of the fetched text (where the header the rules walk lies), the subject and
// the address lists.
void prefetchTexts(const TMail& mail) {
    prefetchRange(mail.source.data(), std::min<std::size_t>(mail.source.size(), 4096));
    __builtin_prefetch(mail.subject.data());
    for (const TEmailIDs* ids : {&mail.from, &mail.ToWhom, &mail.Cc})
        if (!ids->empty())
            prefetchRange(ids->data(), ids->size() * sizeof(TEmailID));
}

// The names and addresses, once the lists are at hand.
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
        // The records and their texts lie all over the heap, each found
        // through the one before: ask for each level of the mails ahead
        // while this one is judged, so that none waits for memory.
        if (i + 8 < mails.size())
            prefetchRange(mails[i + 8].get(), sizeof(TMail));
        if (i + 5 < mails.size())
            prefetchTexts(*mails[i + 5]);
        if (i + 2 < mails.size())
            prefetchAddresses(*mails[i + 2]);
        TMail& mail = *mails[i];
        const std::string* reason = nullptr;
        const RuleVerdictKind kind = engine.judge(mail, reason);
        marked += putVerdict(mail, kind, reason, pass) ? 1 : 0;
    }
    return marked;
}

int applyRules(const RuleEngine& engine, TMails& mails, RulePass pass, RuleInputs& inputs) {
    int marked = 0;
    const std::size_t count = mails.size();
    // Each mail's place in the inputs' table, found a few mails ahead: the
    // table, the records and the inputs then come in while others are judged.
    constexpr std::size_t ahead = 8;
    std::size_t slots[ahead];
    auto find = [&](std::size_t i) {
        const std::size_t slot = inputs.slotOf(mails[i].get());
        slots[i % ahead] = slot;
        // A mail new to the inputs is read from its record's texts.
        if (inputs.has(slot))
            inputs.prefetchRecord(slot);
        else
            prefetchTexts(*mails[i]);
    };
    inputs.reserve(count);
    for (std::size_t i = 0; i < std::min(count, ahead); ++i)
        find(i);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * ahead < count)
            inputs.prefetchPlace(mails[i + 2 * ahead].get());
        if (i + 12 < count)
            prefetchRange(mails[i + 12].get(), sizeof(TMail));
        if (i + 4 < count)
            __builtin_prefetch(mails[i + 4]->ruleReason.data());
        if (i + 3 < count) {
            const std::size_t slot = slots[(i + 3) % ahead];
            if (inputs.has(slot))
                inputs.prefetchTexts(slot);
            else
                prefetchAddresses(*mails[i + 3]);
        }
        TMail& mail = *mails[i];
        const std::size_t slot = slots[i % ahead];
        const std::string* reason = nullptr;
        const RuleVerdictKind kind = engine.judge(inputs.at(slot, mail), reason);
        marked += putVerdict(mail, kind, reason, pass) ? 1 : 0;
        if (i + ahead < count)
            find(i + ahead);
    }
    inputs.keepOnly(mails);
    return marked;
}

int countRuleMarked(const TMails& mails) {
    int count = 0;
    for (const auto& mail : mails)
        count += mail->ruleMarked ? 1 : 0;
    return count;
}
