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
    auto mailAt = [&](std::size_t k) { return mails[order[k]].get(); };
    // Each mail's place in the inputs' table, found a few mails ahead: the
    // table, the records and the inputs then come in while others are judged.
    constexpr std::size_t ahead = 8;
    std::size_t slots[ahead];
    auto find = [&](std::size_t k) {
        const std::size_t slot = inputs.slotOf(mailAt(k));
        slots[k % ahead] = slot;
        // A mail new to the inputs is read from its record's texts.
        if (inputs.has(slot))
            inputs.prefetchRecord(slot);
        else
            prefetchTexts(*mailAt(k));
    };
    inputs.reserve(count);
    for (std::size_t k = 0; k < std::min(count, ahead); ++k)
        find(k);
    for (std::size_t k = 0; k < count; ++k) {
        if (k + 2 * ahead < count)
            inputs.prefetchPlace(mailAt(k + 2 * ahead));
        if (k + 12 < count)
            prefetchRange(mailAt(k + 12), sizeof(TMail));
        if (k + 4 < count)
            __builtin_prefetch(mailAt(k + 4)->ruleReason.data());
        if (k + 3 < count) {
            const std::size_t slot = slots[(k + 3) % ahead];
            if (inputs.has(slot))
                inputs.prefetchTexts(slot);
            else
                prefetchAddresses(*mailAt(k + 3));
        }
        TMail& mail = *mailAt(k);
        const std::size_t slot = slots[k % ahead];
        const std::string* reason = nullptr;
        const RuleVerdictKind kind = engine.judge(inputs.at(slot, mail), reason);
        marked += putVerdict(mail, kind, reason, pass) ? 1 : 0;
        if (k + ahead < count)
            find(k + ahead);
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
