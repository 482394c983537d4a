#pragma once
// What any rule reads of a mail, taken from its record once: the sender
// addresses, the display texts of From, To and Cc, what the server's
// filter wrote, and where each other header field lies in the raw text. A
// change of the rules then judges the open list from these compact records
// alone, without walking every raw header again. The subject is read as the
// list shows it, from the record's decoded texts (mailDisplayTexts()).
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mail/Mail.h"
#include "mime/HeaderText.h"
#include "rules/HeaderFields.h"
#include "rules/ServerVerdicts.h"

namespace ruleinputs {

// Address fields, in the order the records keep them.
enum AddressField { from, to, cc, addressFieldCount };

// Where one header field (other than the four above) lies in the raw text;
// its name ends at the blanks before the first colon after it.
struct FieldSpot {
    std::uint32_t name;      // offset of its name in the text
    std::uint32_t valueSize; // raw value after the colon, continuation lines included
};

// A hash of a field name that ignores ASCII case; one of its bits also goes
// into the record's filter of names.
std::uint16_t nameHash(std::string_view name);
inline std::uint64_t nameBit(std::uint16_t hash) {
    return std::uint64_t(1) << (hash >> 10);
}

struct Span {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

struct Record {
    // What the inputs were taken from: a record parsed again, or a text
    // changed, is read again.
    const TMail* mail = nullptr;
    std::uint64_t stamp = 0;
    const char* source = nullptr;
    std::size_t sourceSize = 0;

    Span texts[addressFieldCount]; // the fields' display texts, as the rules read them
    std::uint32_t addresses = 0;   // first of the address parts, From's then To's then Cc's
    // Parts per field: no more than the field's entries (maxEmailIds).
    std::uint16_t addressCount[addressFieldCount] = {};
    std::uint8_t listed = 0; // bit per address field that has entries
    // Bit per server verdict the header holds; their values lie from verdictsAt on.
    std::uint8_t verdictBits = 0;
    std::uint32_t fields = 0; // first FieldSpot
    std::uint32_t fieldCount = 0;
    std::uint32_t verdictsAt = 0;
    std::uint64_t names = 0; // nameBit() of every spot's name
};
static_assert(maxEmailIds <= 0xffff, "Record::addressCount");
static_assert(serverVerdictCount <= 8, "Record::verdictBits");

} // namespace ruleinputs

class RuleInputs;

// The inputs of one mail, valid until the store that holds them changes.
class MailInputs {
public:
    MailInputs(const RuleInputs& store, const ruleinputs::Record& record, std::int32_t size)
        : store_(&store), record_(&record), size_(size) {}

    std::int32_t size() const { return size_; }
    // Decoded, blanks at both ends dropped.
    std::string_view subject() const;
    bool listed(ruleinputs::AddressField field) const { return record_->listed & (1u << field); }
    std::string_view text(ruleinputs::AddressField field) const;
    std::size_t addressCount(ruleinputs::AddressField field) const {
        return record_->addressCount[field];
    }
    // The part of an entry a sender list reads, in its own case; never empty.
    std::string_view address(ruleinputs::AddressField field, std::size_t i) const;
    const ruleinputs::Record& record() const { return *record_; }
    // readVerdict() of serverVerdicts[v]; NaN when the header has no such field.
    double verdict(int v) const;

    // Calls value(raw value) for each field of that name (lower case), in order.
    template <typename Value>
    void forEachField(std::string_view lowerName, std::uint16_t hash, Value&& value) const;

private:
    const RuleInputs* store_;
    const ruleinputs::Record* record_;
    std::int32_t size_;
};

class RuleInputs {
public:
    // The mail's inputs, read from its record when they are new or the record
    // was parsed again since (TMail::headerStamp) or holds another text.
    MailInputs of(const TMail& mail) { return at(slotOf(&mail), mail); }
    // The mail's place in the table, and whether it holds the mail's inputs already.
    std::size_t slotOf(const TMail* mail) const;
    bool has(std::size_t slot) const;
    // Room for a list of that many mails, before the first pass.
    void reserve(std::size_t mails);
    // The inputs at a place found with slotOf (looked up again when other
    // mails were added since).
    MailInputs at(std::size_t slot, const TMail& mail);
    // The inputs of a mail no store keeps, read afresh.
    static MailInputs once(const TMail& mail);

    // Forgets every mail not in mails (the list was closed, mails deleted),
    // and gives back the room of inputs read again.
    void keepOnly(const TMails& mails);
    void clear();

    std::size_t mailCount() const { return records_.size(); }
    // Where the mail's record stands in the order the inputs were taken; only
    // while has(slot).
    std::uint32_t recordOf(std::size_t slot) const { return table_[slot]; }
    // Bytes held for the mails' inputs (tables included).
    std::size_t bytes() const;

private:
    friend class MailInputs;
    void read(const TMail& mail, ruleinputs::Record& record);
    static ruleinputs::Span span(std::size_t offset, std::size_t size);
    // The span of the field's text just written from start on, or of the same
    // text written before (then the new one is dropped and parts moved to it).
    ruleinputs::Span shared(std::size_t start, std::vector<ruleinputs::Span>& parts);

    // A record's number, or none: open addressing, at most half full, so one
    // probe finds most mails; the record tells which mail a slot holds.
    using Slot = std::uint32_t;
    static constexpr Slot noRecord = UINT32_MAX;
    bool holds(std::size_t slot, const TMail* mail) const {
        return table_[slot] != noRecord && records_[table_[slot]].mail == mail;
    }
    std::size_t probe(const TMail* mail) const;
    void grow();

    std::vector<ruleinputs::Record> records_;
    std::vector<Slot> table_ = std::vector<Slot>(16, noRecord);
    std::vector<double> verdicts_; // the verdicts the headers hold, by record
    // Short field texts by their hash: the first text with that hash.
    std::unordered_map<std::uint64_t, ruleinputs::Span> sharedTexts_;
    std::string texts_;
    std::vector<ruleinputs::Span> addresses_;
    std::vector<ruleinputs::FieldSpot> fields_;
    std::size_t stale_ = 0;   // records read again: their earlier texts lie unused
    std::size_t planned_ = 0; // mails reserved for
};

inline std::string_view MailInputs::subject() const {
    return trimmed(mailDisplayTexts(*record_->mail).subject);
}

inline double MailInputs::verdict(int v) const {
    const std::uint8_t bits = record_->verdictBits;
    if (!(bits & (1u << v)))
        return std::numeric_limits<double>::quiet_NaN();
    const auto before = unsigned(std::popcount(unsigned(bits & ((1u << v) - 1))));
    return store_->verdicts_[record_->verdictsAt + before];
}

inline std::string_view MailInputs::text(ruleinputs::AddressField field) const {
    const ruleinputs::Span s = record_->texts[field];
    return std::string_view(store_->texts_).substr(s.offset, s.size);
}

inline std::string_view MailInputs::address(ruleinputs::AddressField field, std::size_t i) const {
    std::size_t at = record_->addresses + i;
    for (int f = 0; f < field; ++f)
        at += record_->addressCount[f];
    const ruleinputs::Span s = store_->addresses_[at];
    return std::string_view(store_->texts_).substr(s.offset, s.size);
}

template <typename Value>
void MailInputs::forEachField(std::string_view lowerName, std::uint16_t hash, Value&& value) const {
    if (!(record_->names & ruleinputs::nameBit(hash)))
        return;
    const std::string_view text(record_->source, record_->sourceSize);
    const ruleinputs::FieldSpot* spot = store_->fields_.data() + record_->fields;
    for (std::uint32_t i = 0; i < record_->fieldCount; ++i, ++spot) {
        std::size_t colon = spot->name;
        while (text[colon] != ':')
            ++colon;
        std::size_t end = colon;
        while (end > spot->name && (text[end - 1] == ' ' || text[end - 1] == '\t'))
            --end;
        if (end - spot->name != lowerName.size())
            continue;
        const std::string_view name = text.substr(spot->name, end - spot->name);
        bool same = true;
        for (std::size_t c = 0; c < name.size() && same; ++c) {
            char ch = name[c];
            if (ch >= 'A' && ch <= 'Z')
                ch = static_cast<char>(ch - 'A' + 'a');
            same = ch == lowerName[c];
        }
        if (same)
            value(text.substr(colon + 1, spot->valueSize));
    }
}
