#pragma once
// The friends or the blocked senders, compiled for fast lookup: exact
// addresses and domains in hash tables that ignore case, "*.domain" by the address's domain
// suffixes, any other wildcard in one RE2 set (linear in the address).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/CaseTable.h"

namespace re2 {
class RE2;
}

class AddressList {
public:
    // Entries as the user wrote them: "jane@example.org", "example.org" or
    // "@example.org" (that domain), "*@news.example.com", "*.example.net"
    // (its subdomains), or any other text with "*" for any run of characters:
    // with an "@" it is matched against the whole address, else against the
    // domain. Case does not count; blanks and angle brackets around it are dropped.
    explicit AddressList(const std::vector<std::string>& entries);
    ~AddressList();
    AddressList(const AddressList&) = delete;
    AddressList& operator=(const AddressList&) = delete;

    bool empty() const { return entries_.empty(); }
    // The position of the first entry that covers the address (in any case), or -1.
    int match(std::string_view address) const;
    const std::string& entry(int position) const { return entries_[std::size_t(position)]; }

private:
    struct Globs;

    static void remember(CaseTable& table, std::string_view key, int position);
    static void lookup(const CaseTable& table, std::string_view key, int& best);

    std::vector<std::string> entries_;
    CaseTable addresses_;
    CaseTable domains_;
    CaseTable subdomainSuffixes_;  // ".example.net" for "*.example.net"
    std::unique_ptr<Globs> globs_; // on the whole address
};
