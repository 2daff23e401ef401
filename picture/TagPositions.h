#pragma once

#include <string_view>
#include <unordered_map>

#include "pascal/ListIndex.h"
#include "tree/DataObject.h"

// Finds the children of one list by tag, as the generator finds them, and
// answers with their positions in the list: -1 when there is none.
class TTagPositions {
public:
    explicit TTagPositions(const TDataObject& list);

    int Element(std::string_view tag) const { return PositionOf(index_.Element(tag)); }
    int Connector(std::string_view tag) const { return PositionOf(index_.Connector(tag)); }

private:
    int PositionOf(const TDataObject* child) const;

    TListIndex index_;
    std::unordered_map<const TDataObject*, int> positions_;
};
