#pragma once
// The friends or the blocked senders, compiled for fast lookup: exact
// addresses and domains in hash tables, "*.domain" by the address's domain
// suffixes, any other wildcard in one RE2 set (linear in the address).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    // The position of the first entry that covers the lower-case address, or -1.
    int match(std::string_view address) const;
    const std::string& entry(int position) const { return entries_[std::size_t(position)]; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Table = std::unordered_map<std::string, int, Hash, std::equal_to<>>;
    struct Globs;

    static void remember(Table& table, std::string key, int position);
    static void lookup(const Table& table, std::string_view key, int& best);

    std::vector<std::string> entries_;
    Table addresses_;
    Table domains_;
    Table subdomainSuffixes_;      // ".example.net" for "*.example.net"
    std::unique_ptr<Globs> globs_; // on the whole address
};
