/*
 * Turns the user's rules into tables once, then judges each mail against them and hands back a
 * verdict with a pointer to a ready-made reason. The constructor files every usable rule by what
 * it tests: size rules in one list, the others under the field they read, each carrying its index
 * in the rule list. judge() goes through senders, server verdicts and then rules, and returns at
 * the first stage that decides. Among the rules, the lowest matching index wins, so the tables may
 * be searched in whatever order is cheapest. The other judge() and evaluate() end up in the same
 * function.
 */
#include "rules/RuleEngine.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include <re2/re2.h>
#include <re2/set.h>

#include "rules/AddressList.h"
#include "rules/CaseTable.h"
#include "rules/HeaderFields.h"
#include "rules/RuleInputs.h"
#include "rules/RuleTexts.h"
#include "rules/ServerVerdicts.h"

namespace {

// Enough room for the DFA of a hundred rules on a megabyte of text; RE2 falls
// back to its (still linear) NFA rather than going beyond it.
constexpr int64_t setMemory = 64 << 20;

// The case setting has to be the same wherever a pattern is compiled, so that one accepted by
// checkPattern() is also accepted by PatternSet::add(). Logging is off because a refused pattern
// is reported through its error text.
RE2::Options ruleOptions(int64_t memory = 8 << 20) {
    RE2::Options o;
    o.set_case_sensitive(false);
    o.set_log_errors(false);
    o.set_max_mem(memory);
    return o;
}

// Several rules' patterns run over one text in one pass; the lowest rule
// number that matches is the one reported.
class PatternSet {
public:
    PatternSet() : set_(ruleOptions(setMemory), RE2::UNANCHORED) {}

    // The pattern is compiled alone first, and one that fails either step goes into neither
    // vector. That keeps the set's own numbering in step with rules_ and singles_: hit i of the
    // set is the rule rules_[i].
    void add(const std::string& pattern, int rule) {
        auto single = std::make_unique<RE2>(pattern, ruleOptions());
        if (!single->ok() || set_.Add(pattern, nullptr) < 0)
            return;
        rules_.push_back(rule);
        singles_.push_back(std::move(single));
    }
    // Must run after the last add(): RE2::Set takes no patterns once compiled and can't match
    // before. If it fails, compiled_ stays false and match() tries the patterns singly.
    void compile() { compiled_ = !rules_.empty() && set_.Compile(); }
    bool empty() const { return rules_.empty(); }

    // best is both input and result, and is only ever lowered, so one value can be carried through
    // several texts and fields. With best at 5 and hits standing for rules 2 and 7, it becomes 2.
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
            // The second pass can run out of memory although the first did not, so its result is
            // checked too before the hits are used.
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
    std::string name; // a header field's, in lower case
    std::uint16_t nameHash = 0;
    int firstRule = INT_MAX;
    PatternSet text; // on the field's display text
    // "is" on each address of an address field: lower-case address -> rule.
    // Looked up without regard to case, so an address needs no lower-case copy.
    CaseTable addresses;
};

} // namespace

// Judging hands out pointers into the reason vectors, so these must not change once the
// constructor is done.
struct RuleEngine::Compiled {
    explicit Compiled(const Rules& r) : rules(r), senders(senderEntries(r)) {}

    // Friends first, then the blocked senders, in one list: the first entry
    // that covers an address is a friend whenever any friend does, which is
    // the order the rules go in, and each address is looked up once.
    static std::vector<std::string> senderEntries(const Rules& r) {
        std::vector<std::string> all = r.friends;
        all.insert(all.end(), r.blocked.begin(), r.blocked.end());
        return all;
    }

    // Finds the entry for a field or appends one. The name counts only for header fields, as the
    // other sources have one entry each. The reference lasts until the next call, which may make
    // the vector move its elements.
    FieldRules& fieldRules(FieldSource source, const std::string& lowerName) {
        for (FieldRules& f : fields)
            if (f.source == source && (source != FieldSource::header || f.name == lowerName))
                return f;
        FieldRules& f = fields.emplace_back();
        f.source = source;
        if (source == FieldSource::header) {
            f.name = lowerName;
            f.nameHash = ruleinputs::nameHash(lowerName);
        }
        return f;
    }

    Rules rules;
    AddressList senders;
    // Every reason this engine can give, built once: a mailbox is judged
    // without building a text per mail.
    std::vector<std::string> senderReasons; // by sender entry
    std::vector<std::string> ruleReasons;   // by rule
    std::string verdictReasons[serverVerdictCount];
    std::vector<std::string> problems;
    std::vector<FieldRules> fields; // in the order of their first rule
    std::vector<int> sizeRules;
};

RuleEngine::RuleEngine(const Rules& rules) : d_(std::make_unique<Compiled>(rules)) {
    Compiled& d = *d_;
    for (int v = 0; v < serverVerdictCount; ++v)
        d.verdictReasons[v] = storedText(serverVerdicts[v].reading == VerdictReading::dmarc
                                             ? reasons::dmarcFail()
                                             : reasons::serverSpam(serverVerdicts[v].field));
    // Entry numbers follow senderEntries(): with 2 friends and 3 blocked senders, entries 0 and 1
    // are friends and 2 to 4 are blocked.
    const std::size_t friendCount = rules.friends.size();
    for (std::size_t e = 0; e < friendCount + rules.blocked.size(); ++e)
        d.senderReasons.push_back(
            storedText(e < friendCount ? reasons::friendSender(d.senders.entry(int(e)))
                                       : reasons::blockedSender(d.senders.entry(int(e)))));
    // Switched-off and unusable rules get a reason as well, so that a rule's index finds its own
    // text.
    for (const UserRule& rule : rules.rules)
        d.ruleReasons.push_back(storedText(rule.action == ruleKeep ? reasons::keptByRule(rule)
                                                                   : reasons::markedByRule(rule)));

    for (std::size_t n = 0; n < rules.rules.size(); ++n) {
        const UserRule& rule = rules.rules[n];
        const int index = int(n);
        if (!rule.enabled)
            continue;
        // Handled before the check for blanks below, since a size rule needs neither field nor
        // text.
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
        // Quoted, so the user's text is taken literally: "a.b" does not match "axb".
        case ruleContains:
            pattern = RE2::QuoteMeta(text);
            break;
        case ruleIs:
            // The anchors tie the match to the whole text, not to a line of it.
            pattern = '^';
            pattern += RE2::QuoteMeta(text);
            pattern += '$';
            break;
        // The pattern is used as written, without trimming, because blanks in it may be meant. A
        // refused one is noted in problems and its rule is left out.
        case ruleMatches: {
            const std::string problem = unusableReason(rule);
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
    for (FieldRules& f : d.fields)
        f.text.compile();
    // judge() stops at the first field that can't improve the result, which is right only in this
    // order.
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

// The inputs live in a store per thread that the next such call refills, but the reason points
// into the engine and so outlasts them.
RuleVerdictKind RuleEngine::judge(const TMail& mail, const std::string*& reason) const {
    return judge(RuleInputs::once(mail), reason);
}

RuleVerdictKind RuleEngine::judge(const MailInputs& mail, const std::string*& reason) const {
    using namespace ruleinputs;
    const Compiled& d = *d_;
    reason = nullptr;
    // Kept between calls so that a mailbox of mails costs few allocations.
    thread_local std::string storage;
    thread_local std::string decoded;

    if (!d.senders.empty()) {
        int entry = -1;
        // A mail may have several From addresses; the lowest entry among them decides. With 2
        // friends, entries 4 and 1 give 1, so the mail is kept.
        for (std::size_t i = 0; i < mail.addressCount(from); ++i) {
            const int e = d.senders.match(mail.address(from, i));
            if (e >= 0 && (entry < 0 || e < entry))
                entry = e;
        }
        if (entry >= 0) {
            reason = &d.senderReasons[std::size_t(entry)];
            return entry < int(d.rules.friends.size()) ? RuleVerdictKind::keep
                                                       : RuleVerdictKind::mark;
        }
    }

    const Rules& r = d.rules;
    for (int v = 0; v < serverVerdictCount; ++v) {
        const ServerVerdict& verdict = serverVerdicts[v];
        // Such a verdict is read only when the one before it is missing (NaN). The first in the
        // table can't be of this kind, as it has none before it.
        if (verdict.standsInForPrevious && !std::isnan(mail.verdict(v - 1)))
            continue;
        if (verdictSaysSpam(verdict, r, mail.verdict(v))) {
            reason = &d.verdictReasons[v];
            return RuleVerdictKind::mark;
        }
    }

    int best = INT_MAX;
    // The indexes were added in ascending order, so the first hit is the lowest. A mail exactly at
    // the limit is not above it.
    for (int rule : d.sizeRules)
        if (mail.size() > r.rules[std::size_t(rule)].sizeLimit) {
            best = rule;
            break;
        }
    for (const FieldRules& f : d.fields) {
        // With best at 2, a field whose first rule is 4 can't lower it, nor can the fields after
        // it.
        if (f.firstRule >= best)
            break;
        AddressField field = from;
        switch (f.source) {
        case FieldSource::subject:
            f.text.match(mail.subject(), best);
            continue;
        case FieldSource::header:
            // A field may occur several times, and each value is tried. Unfolding and decoding
            // have a buffer each, so that decoding doesn't overwrite the text it reads.
            mail.forEachField(f.name, f.nameHash, [&](std::string_view value) {
                f.text.match(decodedText(unfoldedValue(value, storage), decoded), best);
            });
            continue;
        case FieldSource::from:
            field = from;
            break;
        case FieldSource::to:
            field = to;
            break;
        case FieldSource::cc:
            field = cc;
            break;
        }
        // Without this, a pattern that matches empty text, such as ".*", would apply to a mail
        // that has no such field.
        if (!mail.listed(field))
            continue;
        if (!f.text.empty())
            f.text.match(mail.text(field), best);
        if (!f.addresses.empty())
            for (std::size_t i = 0; i < mail.addressCount(field); ++i) {
                const int rule = f.addresses.find(mail.address(field, i));
                if (rule >= 0)
                    best = std::min(best, rule);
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

// An empty pattern is refused here because RE2 accepts it and it would match every text.
std::string checkPattern(const std::string& pattern) {
    if (pattern.empty())
        return "the pattern is empty";
    const RE2 re(pattern, ruleOptions());
    return re.ok() ? std::string() : re.error();
}

// Only "matches" rules hand the user's text to RE2 as a pattern; the other tests quote it or don't
// use it.
std::string unusableReason(const UserRule& rule) {
    return rule.test == ruleMatches ? checkPattern(rule.text) : std::string();
}

// Needs no engine: each switched-on rule is checked from its text alone.
std::vector<RuleText> ruleProblems(const Rules& rules) {
    std::vector<RuleText> texts;
    for (const UserRule& rule : rules.rules) {
        if (!rule.enabled)
            continue;
        const std::string why = unusableReason(rule);
        if (!why.empty())
            texts.push_back(unusableRuleText(rule, why));
    }
    return texts;
}
