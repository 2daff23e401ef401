#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <span>

#include "tree/Attribute.h"
#include "tree/AttributeBatch.h"
#include "tree/KeyedCollection.h"

namespace vormel {

// Three-way comparison of two byte strings where an empty string counts as
// absent and sorts before any present one. Without case sensitivity 'A'..'Z'
// compare as their small letters; every other byte compares exactly.
int CompareStrings(std::string_view s1, std::string_view s2, bool caseSensitive);

// The attributes of one data object, in the order of addition. Adding never
// looks for an attribute of the same name; lookups find the first match.
class TAttributeList : public TKeyedCollection<TAttribute> {
public:
    static constexpr std::size_t kFirstCapacity = 16;

    bool compareValues = true;
    bool nameCaseSensitive = false;
    bool valueCaseSensitive = true;

    // Appends the pair; the result is Count after the addition.
    int Add(std::string_view name, std::string_view value);

    // Room kept by AddAll for attributes added later, such as the marks
    // that the generator puts on elements, so that they need not move the
    // others.
    static constexpr std::size_t kLaterRoom = 2;

    // Appends every pair of Attributes in their order, with room for them
    // and kLaterRoom more. Beyond the limit as Add.
    void AddAll(std::span<const AttributeText> attributes);

    int Compare(const TAttribute& key1, const TAttribute& key2) const override;

    std::string GetName(int index) const { return ItemAt(index).GetName(); }
    std::string GetValue(int index) const { return ItemAt(index).GetValue(); }

    // Index of the first attribute named Name; an empty Name finds only an
    // attribute whose name is empty. On failure Index is Count.
    bool FindName(std::string_view name, int& index) const;

    // The value of the first attribute named Name; Value is left unchanged
    // when there is none.
    bool Lookup(std::string_view name, std::string& value) const;

    // The first attribute named Name, or nullptr when there is none.
    const TAttribute* FindFirst(std::string_view name) const;
};

}  // namespace vormel
