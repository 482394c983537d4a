/*
 * Each sort pairs every mail's pointer with its key, sorts the pairs and moves the pointers back
 * into the list. The public functions differ only in the key they pass.
 */
#include "mail/MailSort.h"

#include <algorithm>
#include <utility>

namespace {

template <typename Key> int compareKeys(const Key& a, const Key& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The key is computed once per mail, not once per comparison.
template <typename KeyOf> void sortMailsBy(TMails& mails, int direction, KeyOf keyOf) {
    using Key = decltype(keyOf(*mails.front()));
    std::vector<std::pair<Key, std::unique_ptr<TMail>>> keyed;
    // front() in the decltype above is not evaluated, so the empty list is handled here.
    if (mails.empty())
        return;
    keyed.reserve(mails.size());
    for (std::unique_ptr<TMail>& mail : mails) {
        // The key is taken before the move below, which leaves mail null.
        Key key = keyOf(*mail);
        keyed.emplace_back(std::move(key), std::move(mail));
    }
    std::sort(keyed.begin(), keyed.end(), [direction](const auto& a, const auto& b) {
        // Keys 3 and 5 compare as -1; direction -1 makes that 1, so 5 goes first. Equal keys give
        // 0 either way, as std::sort requires.
        return compareKeys(a.first, b.first) * direction < 0;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        mails[i] = std::move(keyed[i].second);
}

} // namespace

// Ascending, mails without a readable priority (0) precede the urgent ones (1).
void sortMailsByPriority(TMails& mails, int direction) {
    sortMailsBy(mails, direction, [](const TMail& m) { return m.priority; });
}

void sortMailsByAttachment(TMails& mails, int direction) {
    sortMailsBy(mails, direction, [](const TMail& m) { return m.hasAttachment; });
}

void sortMailsBySize(TMails& mails, int direction) {
    sortMailsBy(mails, direction, [](const TMail& m) { return m.size; });
}

void sortMailsByDate(TMails& mails, int direction) {
    sortMailsBy(mails, direction, [](const TMail& m) { return m.date; });
}

void sortMailsByFrom(TMails& mails, int direction) {
    sortMailsBy(mails, direction, [](const TMail& m) { return emailIdsToText(m.from); });
}

void sortMailsBySubject(TMails& mails, int direction) {
    sortMailsBy(mails, direction, [](const TMail& m) { return m.subject; });
}
