#pragma once

#include <string_view>
#include <unordered_map>

#include "flowchart/ListIndex.h"
#include "tree/DataObject.h"

namespace vormel {

// Finds the children of one list by tag, as the generator finds them, and
// answers with their positions in the list: -1 when there is none.
class TagPositions {
public:
    explicit TagPositions(const TDataObject& list);

    int Element(std::string_view tag) const { return PositionOf(index_.Element(tag)); }
    int Connector(std::string_view tag) const { return PositionOf(index_.Connector(tag)); }

private:
    int PositionOf(const TDataObject* child) const;

    ListIndex index_;
    std::unordered_map<const TDataObject*, int> positions_;
};

}  // namespace vormel
