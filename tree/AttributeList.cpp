#include "tree/AttributeList.h"

#include <algorithm>
#include <utility>

#include "common/TextUtils.h"

namespace vormel {

int CompareStrings(std::string_view s1, std::string_view s2, bool caseSensitive) {
    if (s1.empty() || s2.empty()) {
        if (s1.empty() && s2.empty()) return 0;
        return s1.empty() ? -1 : 1;
    }
    const auto fold = [caseSensitive](char c) {
        return static_cast<unsigned char>(caseSensitive ? c : LowerChar(c));
    };
    const std::size_t common = std::min(s1.size(), s2.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char c1 = fold(s1[i]);
        const unsigned char c2 = fold(s2[i]);
        if (c1 != c2) return c1 < c2 ? -1 : 1;
    }
    if (s1.size() == s2.size()) return 0;
    return s1.size() < s2.size() ? -1 : 1;
}

int TAttributeList::Add(std::string_view name, std::string_view value) {
    // Room for a typical element's attributes at once spares the moves of
    // growing one entry at a time.
    if (Items().capacity() == 0) Items().reserve(kFirstCapacity);
    return Emplace(name, value);
}

void TAttributeList::AddAll(std::span<const AttributeText> attributes) {
    Items().reserve(Items().size() + attributes.size() + kLaterRoom);
    for (const AttributeText& attribute : attributes) Emplace(attribute.name, attribute.value);
}

int TAttributeList::Compare(const TAttribute& key1, const TAttribute& key2) const {
    const int byName = CompareStrings(key1.NameView(), key2.NameView(), nameCaseSensitive);
    if (byName != 0 || !compareValues) return byName;
    return CompareStrings(key1.ValueView(), key2.ValueView(), valueCaseSensitive);
}

bool TAttributeList::FindName(std::string_view name, int& index) const {
    // Equal under the comparison means equal lengths and equal (folded)
    // bytes; an empty name equals only an empty one.
    const auto& items = Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view candidate = items[i].NameView();
        if (nameCaseSensitive ? candidate == name : EqualFolded(candidate, name)) {
            index = static_cast<int>(i);
            return true;
        }
    }
    index = Count();
    return false;
}

bool TAttributeList::Lookup(std::string_view name, std::string& value) const {
    const TAttribute* found = FindFirst(name);
    if (found == nullptr) return false;
    value = found->GetValue();
    return true;
}

const TAttribute* TAttributeList::FindFirst(std::string_view name) const {
    int index = 0;
    return FindName(name, index) ? &ItemAt(index) : nullptr;
}

}  // namespace vormel
