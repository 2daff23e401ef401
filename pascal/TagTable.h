#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tree/DataObject.h"

namespace vormel {

// Finds the elements of one list by tag in constant time without building a
// string per lookup: an open-addressing table with one slot per distinct
// tag, holding the first element and the first connector of that tag. Tags
// are compared with ASCII letter case folded unless the table is case
// sensitive. A slot keeps the first eight bytes of its tag as compared, so
// that short tags (the numbers of every drawn chart) are told apart without
// reading the tree; longer ones are compared with the tag itself, read
// through its attribute index: views of short values move when attributes
// are appended to their object.
class TagTable {
public:
    // Room for Expected elements without growing.
    TagTable(bool caseSensitive, std::size_t expected);

    // Adds the element numbered by the count of elements added before it.
    // Its tag is its attribute TagIndex (-1: the empty tag); a connector is
    // found by Connector too.
    void Add(const TDataObject& object, int tagIndex, bool connector);
    // The number of the first element tagged Tag, or -1.
    int Element(std::string_view tag) const;
    // The number of the first connector tagged Tag, or -1.
    int Connector(std::string_view tag) const;

private:
    struct Key {
        const TDataObject* object;
        int tagIndex;
    };
    struct Slot {
        std::uint64_t prefix = 0;
        std::uint32_t hash = 0;
        std::uint32_t length = 0;
        int element = -1;  // -1: the slot is free
        int connector = -1;
    };

    std::string_view TagOf(int element) const;
    // Hash and prefix of a tag as it is compared.
    Slot Probe(std::string_view tag) const;
    // The slot holding the tag of Probe, or the free slot where it belongs.
    std::size_t SlotOf(const Slot& probe, std::string_view tag) const;
    void Grow();

    bool caseSensitive_;
    std::vector<Key> keys_;    // by element
    std::vector<Slot> slots_;  // a power of two, at most two thirds full
    std::size_t used_ = 0;
};

}  // namespace vormel
