#include "rules/AddressList.h"

#include <algorithm>
#include <cstdint>

#include <re2/re2.h>
#include <re2/set.h>

#include "rules/HeaderFields.h"

namespace {

std::string cleanEntry(std::string_view entry) {
    while (!entry.empty() &&
           (entry.front() == ' ' || entry.front() == '\t' || entry.front() == '<'))
        entry.remove_prefix(1);
    while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\t' || entry.back() == '>'))
        entry.remove_suffix(1);
    return lowerAscii(entry);
}

// "*" is any run of characters; everything else stands for itself.
std::string globPattern(std::string_view glob) {
    std::string pattern;
    std::size_t start = 0;
    while (true) {
        const std::size_t star = glob.find('*', start);
        pattern += RE2::QuoteMeta(glob.substr(start, star - start));
        if (star == std::string_view::npos)
            return pattern;
        pattern += ".*";
        start = star + 1;
    }
}

RE2::Options globOptions() {
    RE2::Options o;
    o.set_case_sensitive(false);
    o.set_log_errors(false);
    return o;
}

// A byte that matches only itself in a lower-case address under RE2's case
// folding: ASCII, and not "k" or "s", which also match the Kelvin sign and the
// long s.
bool foldsOnlyToItself(char c) {
    return static_cast<unsigned char>(c) < 0x80 && c != 'k' && c != 's';
}

// Literal starts (or ends) of globs, by length: an address that begins (ends)
// with none of them cannot match those globs, so the set need not run.
struct Affixes {
    std::vector<std::size_t> lengths;
    // Without regard to ASCII case, as the set matches.
    CaseTable texts;

    void add(std::string text) {
        if (std::find(lengths.begin(), lengths.end(), text.size()) == lengths.end())
            lengths.push_back(text.size());
        texts.add(text, 0);
    }
    bool any(std::string_view address, bool atStart) const {
        for (std::size_t length : lengths)
            if (length <= address.size() &&
                texts.find(atStart ? address.substr(0, length)
                                   : address.substr(address.size() - length)) >= 0)
                return true;
        return false;
    }
};

} // namespace

struct AddressList::Globs {
    Globs() : set(globOptions(), RE2::ANCHOR_BOTH) {}

    void add(std::string_view glob, int position) {
        std::string pattern = globPattern(glob);
        if (set.Add(pattern, nullptr) < 0)
            return;
        positions.push_back(position);
        singles.push_back(std::make_unique<RE2>(pattern, globOptions()));
        // Most addresses meet no glob: a literal start or end each glob needs
        // spares most of them the set's fixed cost.
        std::size_t start = 0;
        while (start < glob.size() && glob[start] != '*' && foldsOnlyToItself(glob[start]))
            ++start;
        std::size_t end = glob.size();
        while (end > 0 && glob[end - 1] != '*' && foldsOnlyToItself(glob[end - 1]))
            --end;
        if (start > 0)
            prefixes.add(std::string(glob.substr(0, start)));
        else if (end < glob.size())
            suffixes.add(std::string(glob.substr(end)));
        else
            unfiltered = true;
    }
    void compile() { compiled = !positions.empty() && set.Compile(); }

    void lookup(std::string_view text, int& best) const {
        if (positions.empty())
            return;
        if (!unfiltered && !prefixes.any(text, true) && !suffixes.any(text, false))
            return;
        std::vector<int> hits;
        RE2::Set::ErrorInfo error{};
        if (compiled && set.Match(text, &hits, &error)) {
            for (int hit : hits)
                if (best < 0 || positions[std::size_t(hit)] < best)
                    best = positions[std::size_t(hit)];
            return;
        }
        if (!compiled || error.kind == RE2::Set::kOutOfMemory) {
            // Only with a huge list; each pattern alone is still linear.
            for (std::size_t i = 0; i < singles.size(); ++i)
                if ((best < 0 || positions[i] < best) && RE2::FullMatch(text, *singles[i]))
                    best = positions[i];
        }
    }

    RE2::Set set;
    Affixes prefixes;
    Affixes suffixes;
    bool unfiltered = false; // a glob with neither: the set always runs
    std::vector<int> positions;
    std::vector<std::unique_ptr<RE2>> singles;
    bool compiled = false;
};

AddressList::AddressList(const std::vector<std::string>& entries)
    : globs_(std::make_unique<Globs>()) {
    for (const std::string& written : entries) {
        const int position = static_cast<int>(entries_.size());
        entries_.push_back(written);
        std::string entry = cleanEntry(written);
        if (entry.empty() || entry == "@")
            continue;
        if (entry.front() == '@')
            entry.erase(0, 1);
        const std::size_t at = entry.rfind('@');
        std::string domain;
        if (at != std::string::npos) {
            const std::string_view local = std::string_view(entry).substr(0, at);
            if (local != "*") {
                if (entry.find('*') == std::string::npos) {
                    remember(addresses_, entry, position);
                } else {
                    globs_->add(entry, position);
                }
                continue;
            }
            domain = entry.substr(at + 1);
        } else {
            domain = entry;
        }
        if (domain.find('*') == std::string::npos) {
            remember(domains_, domain, position);
        } else if (domain.size() > 2 && domain.compare(0, 2, "*.") == 0 &&
                   domain.find('*', 1) == std::string::npos) {
            remember(subdomainSuffixes_, domain.substr(1), position);
        } else {
            // A domain wildcard is an address wildcard with any local part,
            // so one set serves both.
            globs_->add("*@" + domain, position);
        }
    }
    globs_->compile();
}

AddressList::~AddressList() = default;

void AddressList::remember(CaseTable& table, std::string_view key, int position) {
    // The first entry for a key is the one reported.
    table.add(key, position);
}

void AddressList::lookup(const CaseTable& table, std::string_view key, int& best) {
    const int position = table.find(key);
    if (position >= 0 && (best < 0 || position < best))
        best = position;
}

int AddressList::match(std::string_view address) const {
    if (entries_.empty() || address.empty())
        return -1;
    int best = -1;
    lookup(addresses_, address, best);
    const std::size_t at = address.rfind('@');
    const std::string_view domain =
        at == std::string_view::npos ? std::string_view() : address.substr(at + 1);
    if (!domain.empty()) {
        lookup(domains_, domain, best);
        if (!subdomainSuffixes_.empty())
            for (std::size_t dot = domain.find('.'); dot != std::string_view::npos;
                 dot = domain.find('.', dot + 1))
                lookup(subdomainSuffixes_, domain.substr(dot), best);
    }
    globs_->lookup(address, best);
    return best;
}
