#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The unique ids of a mailbox's mails by number - 1 (UIDL's, or IMAP UIDs as
// text), one after the other in one block: a list of 20,000 mails keeps no
// string per id. An empty id stands for a mail without one of its own.
class UniqueIds {
public:
    UniqueIds() = default;
    explicit UniqueIds(const std::vector<std::string>& ids);

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // Valid until the list changes.
    std::string_view operator[](std::size_t i) const {
        const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(begin, ends_[i] - begin);
    }
    // Throws std::length_error when the block would pass 4 GB.
    void push_back(std::string_view id);
    void clear();
    std::vector<std::string> toVector() const;

private:
    std::string bytes_;
    std::vector<std::uint32_t> ends_;
};
