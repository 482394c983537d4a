#include "rules/RuleInputs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "rules/HeaderFields.h"
#include "rules/RuleTexts.h"
#include "rules/ServerVerdicts.h"

using namespace ruleinputs;

namespace {

// The part of an entry a sender list reads, in its own case: empty when it is
// no address.
std::string_view addressPart(const TEmailID& id) {
    // Some entries carry the address in the name alone. The result is a view into the entry's own
    // string, which read() needs to work out its offset by pointer subtraction.
    const std::string_view address = trimmed(id.address.empty() ? id.name : id.address);
    if (address.find('@') == std::string_view::npos || address.find(' ') != std::string_view::npos)
        return {};
    return address;
}

// Fields whose rules read the record's own lists and subject, never the raw text.
bool readFromRecord(std::string_view name) {
    // The length rules out most names before any comparison.
    switch (name.size()) {
    case 2:
        return equalsLower(name, "to") || equalsLower(name, "cc");
    case 4:
        return equalsLower(name, "from");
    case 7:
        return equalsLower(name, "subject");
    default:
        return false;
    }
}

// Room for what the next record adds, planned for a list of total mails from
// the read ones: the block grows a few times to about what the whole list
// needs instead of doubling, so it ends with little room unused and needs no
// copy to shrink it (a copy that would be the largest moment of a scan).
template <typename Block>
void planRoom(Block& block, std::size_t read, std::size_t total, std::size_t next) {
    if (block.size() + next <= block.capacity())
        return;
    // An eighth more than the average so far: each growth adds at least that
    // much, so reading the list stays linear however the estimate was off.
    std::size_t room = std::max(block.size() + next, block.capacity() * 2);
    if (read >= 16 && read < total)
        room = std::max(block.size() + next, block.size() * total / read / 8 * 9);
    block.reserve(room);
}

} // namespace

// The top 16 bits of a hash that ignores case, so "X-Foo" and "x-foo" agree. Different names can
// share a value, so a match still needs the names compared.
std::uint16_t ruleinputs::nameHash(std::string_view name) {
    return std::uint16_t(AsciiCaseHash{}(name) >> 48);
}

Span RuleInputs::span(std::size_t offset, std::size_t size) {
    return {std::uint32_t(offset), std::uint32_t(size)};
}

void RuleInputs::read(const TMail& mail, Record& r) {
    thread_local std::string storage;
    r = Record();
    r.mail = &mail;
    r.stamp = mail.headerStamp;
    r.source = mail.source.data();
    r.sourceSize = mail.source.size();
    const std::size_t read = records_.size();
    planRoom(texts_, read, planned_, 1024);
    planRoom(addresses_, read, planned_, 16);
    planRoom(fields_, read, planned_, 64);

    auto keep = [&](std::string_view t) {
        const Span s = span(texts_.size(), t.size());
        texts_ += t;
        return s;
    };
    mailDisplayTexts(mail); // decoded now, while the record is at hand
    const TEmailIDs* const lists[addressFieldCount] = {&mail.from, &mail.ToWhom, &mail.Cc};
    // Each field's parts go after all texts in addresses_, so they are
    // gathered here first.
    thread_local std::vector<Span> parts[addressFieldCount];
    for (int f = 0; f < addressFieldCount; ++f) {
        parts[f].clear();
        if (lists[f]->empty())
            continue;
        r.listed |= std::uint8_t(1u << f);
        // The display text as the rules read it; a part that is written in it
        // as it is is kept as a piece of it.
        const std::size_t start = texts_.size();
        for (const TEmailID& id : *lists[f]) {
            if (texts_.size() != start)
                texts_ += ", ";
            const std::string_view part = addressPart(id);
            const std::string_view name = decodedText(id.name, storage);
            if (!part.empty() && id.address.empty() && name == id.name)
                parts[f].push_back(
                    span(texts_.size() + std::size_t(part.data() - id.name.data()), part.size()));
            texts_ += name;
            if (!id.address.empty()) {
                if (!id.name.empty())
                    texts_ += ' ';
                texts_ += '<';
                if (!part.empty())
                    parts[f].push_back(span(
                        texts_.size() + std::size_t(part.data() - id.address.data()), part.size()));
                texts_ += id.address;
                texts_ += '>';
            } else if (!part.empty() && name != id.name) {
                parts[f].push_back(span(0, 0)); // written after the texts
            }
        }
        r.texts[f] = shared(start, parts[f]);
    }
    r.addresses = std::uint32_t(addresses_.size());
    for (int f = 0; f < addressFieldCount; ++f) {
        std::size_t n = 0;
        for (const TEmailID& id : *lists[f]) {
            const std::string_view part = addressPart(id);
            if (part.empty())
                continue;
            Span s = parts[f][n++];
            if (s.size == 0)
                s = keep(part);
            addresses_.push_back(s);
            ++r.addressCount[f];
        }
    }

    r.fields = std::uint32_t(fields_.size());
    r.verdictsAt = std::uint32_t(verdicts_.size());
    if (mail.source.empty())
        return;
    const char* const base = mail.source.data();
    bool seen[serverVerdictCount] = {};
    double values[serverVerdictCount];
    forEachHeaderField(mail.source, [&](std::string_view name, std::string_view value) {
        if (readFromRecord(name))
            return true;
        // The receiving side puts its fields on top; lower ones came with the mail.
        for (int v = 0; v < serverVerdictCount; ++v)
            if (!seen[v] && AsciiCaseEqual{}(name, serverVerdicts[v].field)) {
                seen[v] = true;
                values[v] = readVerdict(serverVerdicts[v].reading, unfoldedValue(value, storage));
            }
        // No rule names a field that long.
        if (name.size() > 0xffff)
            return true;
        fields_.push_back({std::uint32_t(name.data() - base), std::uint32_t(value.size())});
        r.names |= nameBit(nameHash(name));
        ++r.fieldCount;
        return true;
    });
    // A field that reads as no verdict (NaN) counts as missing, as it always did.
    for (int v = 0; v < serverVerdictCount; ++v)
        if (seen[v] && !std::isnan(values[v])) {
            r.verdictBits |= std::uint8_t(1u << v);
            verdicts_.push_back(values[v]);
        }
}

// Most mails of a mailbox go to the same address and many come from the same
// few senders: a field's text that is there already is kept once, and the
// parts found in it point into the first copy.
Span RuleInputs::shared(std::size_t start, std::vector<Span>& parts) {
    const std::size_t size = texts_.size() - start;
    const std::string_view text = std::string_view(texts_).substr(start, size);
    // Long texts seldom repeat; they are not looked for.
    if (size > 200)
        return span(start, size);
    const std::uint64_t hash = std::hash<std::string_view>{}(text);
    const auto [it, added] = sharedTexts_.try_emplace(hash, span(start, size));
    const Span first = it->second;
    if (added || first.size != size ||
        std::string_view(texts_).substr(first.offset, first.size) != text)
        return span(start, size);
    for (Span& part : parts)
        if (part.size != 0) // not one written after the texts
            part.offset = std::uint32_t(part.offset - start + first.offset);
    texts_.resize(start);
    return first;
}

// The shift drops low pointer bits that alignment leaves mostly equal, and the product's upper
// half is well mixed. The mask needs a table size that is a power of two.
std::size_t RuleInputs::probe(const TMail* mail) const {
    const std::uint64_t hash =
        (reinterpret_cast<std::uintptr_t>(mail) >> 4) * 0x9e3779b97f4a7c15ull;
    return std::size_t(hash >> 32) & (table_.size() - 1);
}

std::size_t RuleInputs::slotOf(const TMail* mail) const {
    const std::size_t mask = table_.size() - 1;
    std::size_t at = probe(mail);
    while (table_[at] != noRecord && records_[table_[at]].mail != mail)
        at = (at + 1) & mask;
    return at;
}

void RuleInputs::grow() {
    std::vector<Slot> old(table_.size() * 2, noRecord);
    old.swap(table_);
    for (const Slot s : old)
        if (s != noRecord)
            table_[slotOf(records_[s].mail)] = s;
}

MailInputs RuleInputs::at(std::size_t slot, const TMail& mail) {
    if (slot >= table_.size() || !holds(slot, &mail))
        slot = slotOf(&mail);
    if (table_[slot] == noRecord) {
        const std::uint32_t record = std::uint32_t(records_.size());
        read(mail, records_.emplace_back());
        table_[slot] = record;
        if (records_.size() * 2 > table_.size())
            grow();
        return MailInputs(*this, records_[record], mail.size);
    }
    Record& r = records_[table_[slot]];
    if (r.stamp != mail.headerStamp || r.source != mail.source.data() ||
        r.sourceSize != mail.source.size()) {
        ++stale_;
        read(mail, r);
    }
    return MailInputs(*this, r, mail.size);
}

bool RuleInputs::has(std::size_t slot) const {
    return table_[slot] != noRecord;
}

void RuleInputs::reserve(std::size_t mails) {
    if (!records_.empty() || mails <= records_.capacity())
        return;
    records_.reserve(mails);
    planned_ = mails;
    std::size_t slots = 16;
    while (slots < mails * 2)
        slots *= 2;
    table_.assign(slots, noRecord);
}

MailInputs RuleInputs::once(const TMail& mail) {
    thread_local RuleInputs single;
    single.records_.clear();
    single.texts_.clear();
    single.addresses_.clear();
    single.fields_.clear();
    single.verdicts_.clear();
    single.sharedTexts_.clear();
    single.table_.assign(16, noRecord);
    single.read(mail, single.records_.emplace_back());
    return MailInputs(single, single.records_.front(), mail.size);
}

void RuleInputs::keepOnly(const TMails& mails) {
    if (records_.size() <= mails.size() && stale_ * 2 <= records_.size()) {
        // After the first pass over a list: its room as it is needed, each
        // block copied only when much of its room lies unused.
        auto fit = [](auto& block) {
            if (block.capacity() > block.size() + block.size() / 4)
                block.shrink_to_fit();
        };
        fit(texts_);
        fit(addresses_);
        fit(fields_);
        fit(verdicts_);
        return;
    }
    RuleInputs kept;
    kept.records_.reserve(mails.size());
    for (const auto& mail : mails) {
        const Slot slot = table_[slotOf(mail.get())];
        if (slot == noRecord || kept.table_[kept.slotOf(mail.get())] != noRecord)
            continue;
        Record r = records_[slot];
        auto copy = [&](Span s) {
            const Span moved = span(kept.texts_.size(), s.size);
            kept.texts_.append(texts_, s.offset, s.size);
            return moved;
        };
        for (Span& t : r.texts)
            t = copy(t);
        const std::uint32_t addresses = std::uint32_t(kept.addresses_.size());
        const std::uint32_t parts =
            std::uint32_t(r.addressCount[0]) + r.addressCount[1] + r.addressCount[2];
        for (std::uint32_t a = 0; a < parts; ++a)
            kept.addresses_.push_back(copy(addresses_[r.addresses + a]));
        r.addresses = addresses;
        const std::uint32_t fields = std::uint32_t(kept.fields_.size());
        kept.fields_.insert(kept.fields_.end(), fields_.begin() + r.fields,
                            fields_.begin() + r.fields + r.fieldCount);
        r.fields = fields;
        const std::uint32_t verdicts = std::uint32_t(kept.verdicts_.size());
        kept.verdicts_.insert(kept.verdicts_.end(), verdicts_.begin() + r.verdictsAt,
                              verdicts_.begin() + r.verdictsAt + std::popcount(r.verdictBits));
        r.verdictsAt = verdicts;
        // Placed after its record is in, which tells the table whose slot it is.
        const std::size_t at = kept.slotOf(mail.get());
        kept.records_.push_back(r);
        kept.table_[at] = std::uint32_t(kept.records_.size() - 1);
        if (kept.records_.size() * 2 > kept.table_.size())
            kept.grow();
    }
    *this = std::move(kept);
}

// Assigning a new object gives the memory back, where clearing the vectors would keep their
// capacity.
void RuleInputs::clear() {
    *this = RuleInputs();
}

std::size_t RuleInputs::bytes() const {
    return records_.capacity() * sizeof(Record) + texts_.capacity() +
           addresses_.capacity() * sizeof(Span) + fields_.capacity() * sizeof(FieldSpot) +
           verdicts_.capacity() * sizeof(double) + table_.capacity() * sizeof(Slot) +
           sharedTexts_.size() * (sizeof(std::uint64_t) + sizeof(Span) + 2 * sizeof(void*));
}
