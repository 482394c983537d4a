#pragma once
// Texts to numbers, looked up without regard to ASCII case. The tables are
// small and asked several times per mail: one flat array, probed in place,
// and a text of a length no key has is turned away before it is hashed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/HeaderFields.h"

class CaseTable {
public:
    // The first number given for a text is the one kept.
    void add(std::string_view key, int value) {
        if ((count_ + 1) * 2 > slots_.size())
            grow();
        if (place(AsciiCaseHash{}(key), &key, int(keys_.size()), value)) {
            keys_.emplace_back(key);
            lengths_ |= lengthBit(key.size());
        }
    }

    // The number for key, or -1.
    int find(std::string_view key) const {
        if (!(lengths_ & lengthBit(key.size())))
            return -1;
        const std::uint64_t hash = AsciiCaseHash{}(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.key < 0)
                return -1;
            if (slot.hash == hash && AsciiCaseEqual{}(keys_[std::size_t(slot.key)], key))
                return slot.value;
        }
    }

    bool empty() const { return keys_.empty(); }

private:
    struct Slot {
        std::uint64_t hash = 0;
        int key = -1; // into keys_; -1: free
        int value = -1;
    };

    static std::uint64_t lengthBit(std::size_t length) {
        return std::uint64_t(1) << (length < 63 ? length : 63);
    }

    // False when the key is there already; no key to compare when the table grows.
    bool place(std::uint64_t hash, const std::string_view* key, int keyIndex, int value) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.key < 0) {
                slot = {hash, keyIndex, value};
                ++count_;
                return true;
            }
            if (key && slot.hash == hash && AsciiCaseEqual{}(keys_[std::size_t(slot.key)], *key))
                return false;
        }
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        count_ = 0;
        for (const Slot& slot : old)
            if (slot.key >= 0)
                place(slot.hash, nullptr, slot.key, slot.value);
    }

    std::vector<std::string> keys_;
    std::vector<Slot> slots_; // a power of two, at most half in use
    std::size_t count_ = 0;
    std::uint64_t lengths_ = 0; // bit n: a key of length n (63: 63 or more)
};
