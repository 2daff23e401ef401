/*
 * Maps each child of one list to its position, built once by the constructor, so a child pointer
 * answers with its index and null answers with -1.
 */
#include "picture/TagPositions.h"

namespace vormel {

TagPositions::TagPositions(const TDataObject& list) : index_(list) {
    positions_.reserve(static_cast<std::size_t>(list.ChildCount()));
    for (int i = 0; i < list.ChildCount(); ++i) positions_.emplace(list.Child(i), i);
}

int TagPositions::PositionOf(const TDataObject* child) const {
    return child == nullptr ? -1 : positions_.at(child);
}

}  // namespace vormel
