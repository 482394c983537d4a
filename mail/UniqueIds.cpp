/*
 * Packs ids end to end in one string and records each one's end offset, which is also where the
 * next begins.
 */
#include "mail/UniqueIds.h"

#include <stdexcept>

UniqueIds::UniqueIds(const std::vector<std::string>& ids) {
    std::size_t bytes = 0;
    for (const std::string& id : ids)
        bytes += id.size();
    bytes_.reserve(bytes);
    ends_.reserve(ids.size());
    for (const std::string& id : ids)
        push_back(id);
}

void UniqueIds::push_back(std::string_view id) {
    // Checked before appending, so a refused id changes nothing; the subtraction cannot wrap.
    if (id.size() > UINT32_MAX - bytes_.size())
        throw std::length_error("UniqueIds");
    bytes_ += id;
    // Ids "ab", "" and "c" give ends 2, 2, 3.
    ends_.push_back(std::uint32_t(bytes_.size()));
}

void UniqueIds::clear() {
    bytes_.clear();
    ends_.clear();
}

std::vector<std::string> UniqueIds::toVector() const {
    std::vector<std::string> ids;
    ids.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        ids.emplace_back((*this)[i]);
    return ids;
}
