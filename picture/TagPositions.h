#pragma once

#include <string_view>

#include "flowchart/ListIndex.h"
#include "tree/DataObject.h"

namespace vormel {

// Finds the children of one list by tag, as the generator finds them, and
// answers with their positions in the list: -1 when there is none.
class TagPositions {
public:
    explicit TagPositions(const TDataObject& list) : index_(list) {}

    int Element(std::string_view tag) const { return index_.ElementPosition(tag); }
    int Connector(std::string_view tag) const { return index_.ConnectorPosition(tag); }

private:
    ListIndex index_;
};

}  // namespace vormel
