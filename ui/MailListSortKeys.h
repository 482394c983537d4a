#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct UCollator;

// Collation keys of one text per mail, case-insensitive in a locale: the order
// QCollator gives with Qt::CaseInsensitive (the same ICU collator, the same
// settings), but the keys' bytes lie in one block and a comparison mostly
// ends on their first eight bytes, so sorting 50,000 of them touches little
// memory.
class MailListSortKeys {
public:
    // What a sort compares: the key's first bytes as a number, then the rest.
    struct Key {
        std::uint64_t head;
        const char* bytes;
        std::uint32_t size;
        friend bool operator<(const Key& a, const Key& b) {
            if (a.head != b.head)
                return a.head < b.head;
            // Equal heads: the first eight bytes are equal (or padding).
            const std::uint32_t common = a.size < b.size ? a.size : b.size;
            const int c = common > 8 ? std::memcmp(a.bytes + 8, b.bytes + 8, common - 8) : 0;
            return c != 0 ? c < 0 : a.size < b.size;
        }
    };

    MailListSortKeys() = default;
    MailListSortKeys(const MailListSortKeys&) = delete;
    MailListSortKeys& operator=(const MailListSortKeys&) = delete;
    ~MailListSortKeys();

    // Forgets every key; the next ones are made in this locale.
    void reset(const QLocale& locale);
    const QLocale& locale() const { return locale_; }
    // Room for count mails; keys of new entries are unknown.
    void resize(std::size_t count);
    std::size_t size() const { return spans_.size(); }
    // Whether entry i holds the key of the record as parsed at stamp
    // (TMail::headerStamp): a record parsed again needs a new one.
    bool known(std::size_t i, std::uint64_t stamp) const {
        return spans_[i].size != unknown && spans_[i].stamp == stamp;
    }
    void forget(std::size_t i) { spans_[i].size = unknown; }
    void set(std::size_t i, const QString& text, std::uint64_t stamp);
    // Valid until the next set.
    Key key(std::size_t i) const;
    // Entry i becomes entry order[i]'s (order is a permutation).
    void permute(const std::vector<std::uint32_t>& order);

private:
    static constexpr std::uint32_t unknown = UINT32_MAX;
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t size = unknown;
        std::uint64_t stamp = 0;
    };
    void open();

    QLocale locale_;
    UCollator* collator_ = nullptr;
    bool opened_ = false;
    std::string bytes_; // every key, one after the other
    std::vector<Span> spans_;
    std::vector<std::uint8_t> buffer_;
};
