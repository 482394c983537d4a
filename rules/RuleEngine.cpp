#include "rules/RuleEngine.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include <re2/re2.h>
#include <re2/set.h>

#include "rules/AddressList.h"
#include "rules/CaseTable.h"
#include "rules/HeaderFields.h"
#include "rules/RuleTexts.h"
#include "rules/ServerVerdicts.h"

namespace {

// Enough room for the DFA of a hundred rules on a megabyte of text; RE2 falls
// back to its (still linear) NFA rather than going beyond it.
constexpr int64_t setMemory = 64 << 20;

RE2::Options ruleOptions(int64_t memory = 8 << 20) {
    RE2::Options o;
    o.set_case_sensitive(false);
    o.set_log_errors(false);
    o.set_max_mem(memory);
    return o;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Several rules' patterns run over one text in one pass; the lowest rule
// number that matches is the one reported.
class PatternSet {
public:
    PatternSet() : set_(ruleOptions(setMemory), RE2::UNANCHORED) {}

    void add(const std::string& pattern, int rule) {
        auto single = std::make_unique<RE2>(pattern, ruleOptions());
        if (!single->ok() || set_.Add(pattern, nullptr) < 0)
            return;
        rules_.push_back(rule);
        singles_.push_back(std::move(single));
    }
    void compile() { compiled_ = !rules_.empty() && set_.Compile(); }
    bool empty() const { return rules_.empty(); }

    void match(std::string_view text, int& best) const {
        if (rules_.empty())
            return;
        RE2::Set::ErrorInfo error{};
        if (compiled_) {
            // Most texts match nothing: a yes-or-no pass stops early and
            // allocates nothing; only a hit asks which rules.
            if (!set_.Match(text, nullptr, &error) && error.kind == RE2::Set::kNoError)
                return;
            std::vector<int> hits;
            if (error.kind == RE2::Set::kNoError && set_.Match(text, &hits, &error)) {
                for (int hit : hits)
                    best = std::min(best, rules_[std::size_t(hit)]);
                return;
            }
        }
        // The set's automaton outgrew its memory: each pattern on its own.
        for (std::size_t i = 0; i < singles_.size(); ++i)
            if (rules_[i] < best && RE2::PartialMatch(text, *singles_[i]))
                best = rules_[i];
    }

private:
    RE2::Set set_;
    std::vector<int> rules_;
    std::vector<std::unique_ptr<RE2>> singles_;
    bool compiled_ = false;
};

enum class FieldSource { subject, from, to, cc, header };

// The rules on one field.
struct FieldRules {
    FieldSource source = FieldSource::header;
    int wanted = -1; // for a header field: its slot among the wanted names
    int firstRule = INT_MAX;
    PatternSet text; // on the field's display text
    // "is" on each address of an address field: lower-case address -> rule.
    // Looked up without regard to case, so an address needs no lower-case copy.
    CaseTable addresses;
};

// Fields the server's filter writes; the verdicts read the first of each.
enum VerdictField {
    vfSpamFlag,
    vfSpamStatus,
    vfSpamScore,
    vfSpamLevel,
    vfRspamdAction,
    vfRspamdScore,
    vfAuthResults,
    verdictFieldCount
};
const char* const verdictFieldNames[verdictFieldCount] = {
    "X-Spam-Flag",     "X-Spam-Status",  "X-Spam-Score",          "X-Spam-Level",
    "X-Rspamd-Action", "X-Rspamd-Score", "Authentication-Results"};

// Into text, which keeps its room from one mail to the next, as does storage.
std::string_view addressFieldText(const TEmailIDs& ids, std::string& text, std::string& storage) {
    text.clear();
    for (const TEmailID& id : ids) {
        if (!text.empty())
            text += ", ";
        text += decodedText(id.name, storage);
        if (!id.address.empty()) {
            if (!id.name.empty())
                text += ' ';
            text += '<';
            text += id.address;
            text += '>';
        }
    }
    return text;
}

// The part of an entry senderAddress reads, in its own case: empty when it is
// no address.
std::string_view addressPart(const TEmailID& id) {
    const std::string_view address = trimmed(id.address.empty() ? id.name : id.address);
    if (address.find('@') == std::string_view::npos || address.find(' ') != std::string_view::npos)
        return {};
    return address;
}

} // namespace

struct RuleEngine::Compiled {
    explicit Compiled(const TRules& r) : rules(r), senders(senderEntries(r)) {}

    // Friends first, then the blocked senders, in one list: the first entry
    // that covers an address is a friend whenever any friend does, which is
    // the order the rules go in, and each address is looked up once.
    static std::vector<std::string> senderEntries(const TRules& r) {
        std::vector<std::string> all = r.friends;
        all.insert(all.end(), r.blocked.begin(), r.blocked.end());
        return all;
    }

    int wantedSlot(const std::string& lowerName) {
        const auto it = std::find(wanted.begin(), wanted.end(), lowerName);
        if (it != wanted.end())
            return int(it - wanted.begin());
        wanted.push_back(lowerName);
        if (!lowerName.empty()) {
            const auto c = static_cast<unsigned char>(lowerName[0]);
            firstChars[c] = true;
            if (c >= 'a' && c <= 'z')
                firstChars[c - 'a' + 'A'] = true;
        }
        if (byLength.size() <= lowerName.size())
            byLength.resize(lowerName.size() + 1);
        byLength[lowerName.size()].push_back(int(wanted.size() - 1));
        return int(wanted.size() - 1);
    }

    FieldRules& fieldRules(FieldSource source, const std::string& lowerName) {
        for (FieldRules& f : fields)
            if (f.source == source &&
                (source != FieldSource::header || wanted[std::size_t(f.wanted)] == lowerName))
                return f;
        FieldRules& f = fields.emplace_back();
        f.source = source;
        if (source == FieldSource::header)
            f.wanted = wantedSlot(lowerName);
        return f;
    }

    TRules rules;
    AddressList senders;
    // Every reason this engine can give, built once: a mailbox is judged
    // without building a text per mail.
    std::vector<std::string> senderReasons; // by sender entry
    std::vector<std::string> ruleReasons;   // by rule
    std::string verdictReasons[verdictFieldCount];
    std::vector<std::string> problems;
    // Lower-case names of the header fields that anything reads, looked up by length.
    std::vector<std::string> wanted;
    std::vector<std::vector<int>> byLength;
    std::array<bool, 256> firstChars{};
    int verdictSlot[verdictFieldCount];
    // Bits by slot (the verdicts' fields come first, so they fit): fields read
    // at their first occurrence only, and fields whose every occurrence counts.
    unsigned firstOnly = 0;
    unsigned everyOccurrence = 0;
    std::vector<FieldRules> fields; // in the order of their first rule
    std::vector<int> sizeRules;
};

RuleEngine::RuleEngine(const TRules& rules) : d_(std::make_unique<Compiled>(rules)) {
    Compiled& d = *d_;
    const bool verdictOn[verdictFieldCount] = {
        rules.spamFlag,     rules.spamStatus,  rules.spamScore, rules.spamScore,
        rules.rspamdAction, rules.rspamdScore, rules.dmarcFail};
    for (int v = 0; v < verdictFieldCount; ++v)
        d.verdictSlot[v] = verdictOn[v] ? d.wantedSlot(lowerAscii(verdictFieldNames[v])) : -1;
    for (int v = 0; v < verdictFieldCount; ++v)
        d.verdictReasons[v] =
            v == vfAuthResults ? reasons::dmarcFail() : reasons::serverSpam(verdictFieldNames[v]);
    const std::size_t friendCount = rules.friends.size();
    for (std::size_t e = 0; e < friendCount + rules.blocked.size(); ++e)
        d.senderReasons.push_back(e < friendCount
                                      ? reasons::friendSender(d.senders.entry(int(e)))
                                      : reasons::blockedSender(d.senders.entry(int(e))));
    for (const TUserRule& rule : rules.rules)
        d.ruleReasons.push_back(rule.action == ruleKeep ? reasons::keptByRule(rule)
                                                        : reasons::markedByRule(rule));

    for (std::size_t n = 0; n < rules.rules.size(); ++n) {
        const TUserRule& rule = rules.rules[n];
        const int index = int(n);
        if (!rule.enabled)
            continue;
        if (rule.test == ruleSizeAbove) {
            d.sizeRules.push_back(index);
            continue;
        }
        const std::string field = lowerAscii(trimmed(rule.field));
        const std::string_view text = trimmed(rule.text);
        if (field.empty() || text.empty())
            continue;
        std::string pattern;
        switch (rule.test) {
        case ruleContains:
            pattern = RE2::QuoteMeta(text);
            break;
        case ruleIs:
            pattern = '^';
            pattern += RE2::QuoteMeta(text);
            pattern += '$';
            break;
        case ruleMatches: {
            const std::string problem = checkPattern(rule.text);
            if (!problem.empty()) {
                d.problems.push_back(describeRule(rule) + ": " + problem);
                continue;
            }
            pattern = rule.text;
            break;
        }
        default:
            continue;
        }
        FieldSource source = FieldSource::header;
        if (field == "subject")
            source = FieldSource::subject;
        else if (field == "from")
            source = FieldSource::from;
        else if (field == "to")
            source = FieldSource::to;
        else if (field == "cc")
            source = FieldSource::cc;
        FieldRules& f = d.fieldRules(source, field);
        f.firstRule = std::min(f.firstRule, index);
        f.text.add(pattern, index);
        if (rule.test == ruleIs && source != FieldSource::subject && source != FieldSource::header)
            f.addresses.add(text, index);
    }
    for (FieldRules& f : d.fields) {
        f.text.compile();
        if (f.source == FieldSource::header)
            d.everyOccurrence |= f.wanted < 32 ? 1u << f.wanted : ~0u;
    }
    for (int v = 0; v < verdictFieldCount; ++v)
        if (d.verdictSlot[v] >= 0 && !(d.everyOccurrence & (1u << d.verdictSlot[v])))
            d.firstOnly |= 1u << d.verdictSlot[v];
    std::stable_sort(
        d.fields.begin(), d.fields.end(),
        [](const FieldRules& a, const FieldRules& b) { return a.firstRule < b.firstRule; });
}

RuleEngine::~RuleEngine() = default;

const std::vector<std::string>& RuleEngine::problems() const {
    return d_->problems;
}

RuleVerdict RuleEngine::evaluate(const TMail& mail) const {
    const std::string* reason = nullptr;
    const RuleVerdictKind kind = judge(mail, reason);
    return {kind, reason ? *reason : std::string()};
}

RuleVerdictKind RuleEngine::judge(const TMail& mail, const std::string*& reason) const {
    const Compiled& d = *d_;
    reason = nullptr;
    // Kept between calls so that a mailbox of mails costs few allocations.
    thread_local struct {
        std::string text;
        std::string storage;
        std::string decoded;
        std::vector<std::pair<int, std::string_view>> found;
    } scratch;

    if (!d.senders.empty()) {
        int entry = -1;
        for (const TEmailID& id : mail.from) {
            const int e = d.senders.match(addressPart(id));
            if (e >= 0 && (entry < 0 || e < entry))
                entry = e;
        }
        if (entry >= 0) {
            reason = &d.senderReasons[std::size_t(entry)];
            return entry < int(d.rules.friends.size()) ? RuleVerdictKind::keep
                                                       : RuleVerdictKind::mark;
        }
    }

    // One walk over the header collects the fields that anything reads.
    std::vector<std::pair<int, std::string_view>>& found = scratch.found;
    found.clear();
    if (!d.wanted.empty() && !mail.source.empty()) {
        // Fields only the verdicts read are wanted once: the walk can end when
        // each has been seen, which is soon, as the server puts them on top.
        unsigned unseen = d.firstOnly;
        forEachHeaderField(mail.source, &d.firstChars,
                           [&](std::string_view name, std::string_view value) {
                               if (name.size() >= d.byLength.size())
                                   return true;
                               for (int slot : d.byLength[name.size()]) {
                                   if (!equalsLower(name, d.wanted[std::size_t(slot)]))
                                       continue;
                                   // Slots past the bits belong to rules, which read every
                                   // occurrence.
                                   const unsigned bit = slot < 32 ? 1u << slot : 0;
                                   if (bit && !(d.everyOccurrence & bit) && !(unseen & bit))
                                       continue;
                                   unseen &= ~bit;
                                   found.emplace_back(slot, value);
                               }
                               return unseen != 0 || d.everyOccurrence != 0;
                           });
    }
    std::string& storage = scratch.storage;
    auto first = [&](int verdictField) -> std::optional<std::string_view> {
        const int slot = d.verdictSlot[verdictField];
        if (slot < 0)
            return std::nullopt;
        // The receiving side puts its fields on top; lower ones came with the mail.
        for (const auto& [s, value] : found)
            if (s == slot)
                return unfoldedValue(value, storage);
        return std::nullopt;
    };

    const TRules& r = d.rules;
    auto serverVerdict = [&](VerdictField field) {
        reason = &d.verdictReasons[field];
        return RuleVerdictKind::mark;
    };
    if (auto v = first(vfSpamFlag); v && spamFlagSaysSpam(*v))
        return serverVerdict(vfSpamFlag);
    if (auto v = first(vfSpamStatus); v && spamStatusSaysSpam(*v))
        return serverVerdict(vfSpamStatus);
    if (r.spamScore) {
        const auto score = first(vfSpamScore);
        const auto scoreValue = score ? leadingScore(*score) : std::nullopt;
        if (scoreValue) {
            if (*scoreValue >= r.spamScoreThreshold)
                return serverVerdict(vfSpamScore);
        } else if (auto level = first(vfSpamLevel)) {
            const auto levelValue = spamLevelScore(*level);
            if (levelValue && *levelValue >= r.spamScoreThreshold)
                return serverVerdict(vfSpamLevel);
        }
    }
    if (auto v = first(vfRspamdAction); v && rspamdActionSaysSpam(*v))
        return serverVerdict(vfRspamdAction);
    if (auto v = first(vfRspamdScore)) {
        const auto score = leadingScore(*v);
        if (score && *score >= r.rspamdScoreThreshold)
            return serverVerdict(vfRspamdScore);
    }
    if (auto v = first(vfAuthResults); v && dmarcFailed(*v))
        return serverVerdict(vfAuthResults);

    int best = INT_MAX;
    for (int rule : d.sizeRules)
        if (mail.size > r.rules[std::size_t(rule)].sizeLimit) {
            best = rule;
            break;
        }
    for (const FieldRules& f : d.fields) {
        if (f.firstRule >= best)
            break;
        const TEmailIDs* ids = nullptr;
        switch (f.source) {
        case FieldSource::subject:
            f.text.match(trimmed(decodedText(mail.subject, storage)), best);
            break;
        case FieldSource::from:
            ids = &mail.from;
            break;
        case FieldSource::to:
            ids = &mail.ToWhom;
            break;
        case FieldSource::cc:
            ids = &mail.Cc;
            break;
        case FieldSource::header:
            for (const auto& [slot, value] : found) {
                if (slot != f.wanted)
                    continue;
                f.text.match(decodedText(unfoldedValue(value, storage), scratch.decoded), best);
            }
            break;
        }
        if (ids && !ids->empty()) {
            if (!f.text.empty())
                f.text.match(addressFieldText(*ids, scratch.text, scratch.decoded), best);
            if (!f.addresses.empty())
                for (const TEmailID& id : *ids) {
                    const std::string_view address = addressPart(id);
                    if (address.empty())
                        continue;
                    const int rule = f.addresses.find(address);
                    if (rule >= 0)
                        best = std::min(best, rule);
                }
        }
    }
    if (best == INT_MAX) {
        reason = nullptr;
        return RuleVerdictKind::none;
    }
    reason = &d.ruleReasons[std::size_t(best)];
    return r.rules[std::size_t(best)].action == ruleKeep ? RuleVerdictKind::keep
                                                         : RuleVerdictKind::mark;
}

std::string checkPattern(const std::string& pattern) {
    if (pattern.empty())
        return "the pattern is empty";
    const RE2 re(pattern, ruleOptions());
    return re.ok() ? std::string() : re.error();
}
