#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "tree/DataObject.h"

namespace vormel {

// Finds the children of one list by their "Tag" in constant time. Built once
// per list, it answers exactly as the linear FindChild searches would: tags
// are compared with ASCII letter case folded (unless the list is case
// sensitive), the first match in child order wins, and a child without a
// "Tag" has the empty tag.
class ListIndex {
public:
    explicit ListIndex(const TDataObject& list);

    // The first child of type "Connector" whose tag is Tag, or nullptr.
    TDataObject* Connector(std::string_view tag) const;
    // The first child of any type whose tag is Tag, or nullptr.
    TDataObject* Element(std::string_view tag) const;

private:
    std::string Key(std::string_view text) const;
    bool IsConnector(const TDataObject& child) const;

    bool caseSensitive_;
    std::unordered_map<std::string, TDataObject*> connectors_;
    std::unordered_map<std::string, TDataObject*> elements_;
};

}  // namespace vormel
