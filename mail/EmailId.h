#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

// One entry of an address list, read in place: its parts stay valid while the
// list they were read from is neither changed nor destroyed.
struct TEmailID {
    std::string_view name;    // display name, or the bare address written without brackets
    std::string_view address; // inside the angle brackets
    std::string_view comment; // last parenthesised comment, parentheses included
};

// The entries of an address field in one block of their own: each entry's
// three parts one after the other, each after its length. A list of 20,000
// mails then costs a block per non-empty field instead of a table and up to
// three strings per entry; an empty list holds nothing.
class TEmailIDs {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TEmailID;
        using difference_type = std::ptrdiff_t;
        using pointer = const TEmailID*;
        using reference = const TEmailID&;

        const_iterator() = default;
        const TEmailID& operator*() const { return entry_; }
        const TEmailID* operator->() const { return &entry_; }
        const_iterator& operator++() {
            at_ = next_;
            if (at_ != end_)
                next_ = read(at_, entry_);
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.at_ == b.at_;
        }

    private:
        friend class TEmailIDs;
        const_iterator(const char* at, const char* end) : at_(at), end_(end) {
            next_ = at_ == end_ ? at_ : read(at_, entry_);
        }
        // Reads the entry at p into entry; returns where the next one begins.
        static const char* read(const char* p, TEmailID& entry);

        const char* at_ = nullptr;
        const char* next_ = nullptr;
        const char* end_ = nullptr;
        TEmailID entry_;
    };
    using value_type = TEmailID;
    using size_type = std::size_t;

    TEmailIDs() = default;
    TEmailIDs(std::initializer_list<TEmailID> ids) {
        for (const TEmailID& id : ids)
            push_back(id);
    }
    TEmailIDs(const TEmailIDs& other);
    TEmailIDs& operator=(const TEmailIDs& other);
    TEmailIDs(TEmailIDs&&) noexcept = default;
    TEmailIDs& operator=(TEmailIDs&&) noexcept = default;

    bool empty() const { return size() == 0; }
    std::size_t size() const { return block_ ? header().count : 0; }
    const_iterator begin() const;
    const_iterator end() const;
    // Entry i (counted from the first: for the few entries of a field).
    TEmailID operator[](std::size_t i) const;
    // The same; throws std::out_of_range beyond the end.
    TEmailID at(std::size_t i) const;
    TEmailID front() const { return *begin(); }
    TEmailID back() const { return (*this)[size() - 1]; }
    void clear() { block_.reset(); }
    // Throws std::length_error when the block would pass 4 GB.
    void push_back(std::string_view name, std::string_view address, std::string_view comment);
    void push_back(const TEmailID& id) { push_back(id.name, id.address, id.comment); }
    // Where the entries lie (nullptr when there are none): a list changed
    // since lies elsewhere or holds another number of entries.
    const void* data() const { return block_.get(); }

private:
    struct Header {
        std::uint32_t count;
        std::uint32_t size; // bytes of entries; the room after the header is room(size)
    };
    // Entries of up to 64 bytes (most fields) get the room they need, longer
    // lists the next power of two, so that appending stays linear.
    static std::size_t room(std::size_t size);
    // Copied in and out: the block is bytes.
    Header header() const {
        Header h;
        std::memcpy(&h, block_.get(), sizeof h);
        return h;
    }
    const char* bytes() const { return block_.get() + sizeof(Header); }

    std::unique_ptr<char[]> block_;
};

// A list never holds more entries than this: a server's field of 10 MB of
// commas would otherwise cost many bytes of memory per byte of text.
inline constexpr std::size_t maxEmailIds = 5000;

// Appends the addresses of an address field's value to ids and returns ids.
// Entries that would take ids beyond maxEmailIds are read but not kept; their
// number is added to *dropped when given.
// Throws EConvertError("Invalid email Id format.") on any failure.
TEmailIDs& parseEmailIds(std::string_view text, TEmailIDs& ids, std::size_t* dropped = nullptr);

// One display line: each entry's name, else address, else comment, joined by ", ".
std::string emailIdsToText(const TEmailIDs& ids);
