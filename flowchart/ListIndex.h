#pragma once

#include <string_view>

#include "flowchart/TagTable.h"
#include "tree/DataObject.h"

namespace vormel {

// Finds the children of one list by their "Tag" in constant time. Built once
// per list, it answers exactly as the linear FindChild searches would: tags
// are compared with ASCII letter case folded (unless the list is case
// sensitive), the first match in child order wins, and a child without a
// "Tag" has the empty tag. The list must outlive the index.
// Whether lookups by tag find Child as a connector: its type is "Connector",
// spelled exactly so in a case-sensitive list, ASCII case ignored otherwise.
bool FoundAsConnector(const TDataObject& child, bool caseSensitive);

class ListIndex {
public:
    explicit ListIndex(const TDataObject& list);

    // The first child of type "Connector" whose tag is Tag, or nullptr.
    TDataObject* Connector(std::string_view tag) const;
    // The first child of any type whose tag is Tag, or nullptr.
    TDataObject* Element(std::string_view tag) const;
    // The same as the position of the child in the list, or -1.
    int ConnectorPosition(std::string_view tag) const { return tags_.Connector(tag); }
    int ElementPosition(std::string_view tag) const { return tags_.Element(tag); }

private:
    TDataObject* ChildOrNull(int child) const;

    const TDataObject* list_;
    TagTable tags_;
};

}  // namespace vormel
