#pragma once
// An ordered list of owned entries, each with a display string (the entry's name).
// Positions are the numbers under which entries are stored and referred to, so the
// list is never sorted. Entries live on the heap: references stay valid while
// other entries are added or removed, which lets dialogs edit records in place.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Exception.h"

class EListError : public Exception {
public:
    using Exception::Exception;
};

template <class T> class EntryList {
public:
    EntryList() = default;
    EntryList(const EntryList& other) { assign(other); }
    EntryList& operator=(const EntryList& other) {
        if (this != &other)
            assign(other);
        return *this;
    }
    EntryList(EntryList&&) noexcept = default;
    EntryList& operator=(EntryList&&) noexcept = default;

    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    bool valid(int index) const { return index >= 0 && index < count(); }

    T& entry(int index) { return *items_[check(index)].second; }
    const T& entry(int index) const { return *items_[check(index)].second; }
    T& operator[](int index) { return entry(index); }
    const T& operator[](int index) const { return entry(index); }

    const std::string& displayString(int index) const { return items_[check(index)].first; }
    void setDisplayString(int index, std::string display) {
        items_[check(index)].first = std::move(display);
    }

    // Returns the new entry's position.
    int append(std::string display, T entry) {
        items_.emplace_back(std::move(display), std::make_unique<T>(std::move(entry)));
        return count() - 1;
    }
    int append(T entry) {
        std::string display = entry.name;
        return append(std::move(display), std::move(entry));
    }
    void replace(int index, std::string display, T entry) {
        auto& item = items_[check(index)];
        item.first = std::move(display);
        *item.second = std::move(entry);
    }
    void remove(int index) { items_.erase(items_.begin() + check(index)); }
    void clear() { items_.clear(); }

    // Deep copy: afterwards this list holds copies of other's entries, in its order.
    void assign(const EntryList& other) {
        std::vector<Item> copy;
        copy.reserve(other.items_.size());
        for (const auto& item : other.items_)
            copy.emplace_back(item.first, std::make_unique<T>(*item.second));
        items_ = std::move(copy);
    }

private:
    using Item = std::pair<std::string, std::unique_ptr<T>>;

    std::size_t check(int index) const {
        if (!valid(index))
            throw EListError("List index out of bounds (" + std::to_string(index) + ")");
        return static_cast<std::size_t>(index);
    }

    std::vector<Item> items_;
};
