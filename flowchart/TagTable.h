#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tree/DataObject.h"

namespace vormel {

// A tag as the table compares it: its hash, its length and its first eight
// bytes (ASCII letters folded unless the table is case sensitive). Reading a
// key while the tag's bytes are at hand spares a later lookup the trip back
// to the tree.
struct TagKey {
    std::uint64_t prefix = 0;
    std::uint32_t hash = 0;
    std::uint32_t length = 0;
};

// Finds the elements of one list by tag in constant time without building a
// string per lookup: an open-addressing table with one slot per distinct
// tag, holding the first element and the first connector of that tag. Tags
// are compared with ASCII letter case folded unless the table is case
// sensitive. Short tags (the numbers of every drawn chart) are told apart by
// their keys alone; longer ones are compared with the tag itself, read
// through its attribute index: views of short values move when attributes
// are appended to their object.
class TagTable {
public:
    // Empties the table for a list of Expected elements, keeping its room.
    void Reset(bool caseSensitive, std::size_t expected);

    TagKey KeyOf(std::string_view tag) const;

    // Adds the element numbered by the count of elements added before it.
    // Its tag is its attribute TagIndex (-1: the empty tag), whose key is
    // Key; a connector is found by Connector too.
    void Add(const TDataObject& object, int tagIndex, const TagKey& key, bool connector);

    // The number of the first element (or connector) tagged Tag, or -1.
    int Element(std::string_view tag) const { return Element(KeyOf(tag), [tag] { return tag; }); }
    int Connector(std::string_view tag) const { return Connector(KeyOf(tag), [tag] { return tag; }); }
    // The same for the tag of Key; Text gives the tag, read only where the
    // key alone cannot tell.
    template <class Text>
    int Element(const TagKey& key, Text text) const {
        return slots_[SlotOf(key, text)].element;
    }
    template <class Text>
    int Connector(const TagKey& key, Text text) const {
        return slots_[SlotOf(key, text)].connector;
    }

private:
    static constexpr std::uint32_t kPrefixLength = sizeof(std::uint64_t);

    struct Key {
        const TDataObject* object;
        int tagIndex;
    };
    struct Slot {
        TagKey key;
        int element = -1;  // -1: the slot is free
        int connector = -1;
    };

    std::string_view TagOf(int element) const;
    bool SameTag(std::string_view a, std::string_view b) const;
    // The slot holding the tag of Key, or the free slot where it belongs.
    template <class Text>
    std::size_t SlotOf(const TagKey& key, Text text) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.element < 0) return at;
            if (slot.key.hash != key.hash || slot.key.length != key.length || slot.key.prefix != key.prefix) continue;
            if (key.length <= kPrefixLength || SameTag(TagOf(slot.element), text())) return at;
        }
    }
    void Grow();

    bool caseSensitive_ = false;
    std::vector<Key> keys_;       // by element
    std::vector<Slot> slots_{2};  // a power of two, at most two thirds full
    std::size_t used_ = 0;
};

}  // namespace vormel
