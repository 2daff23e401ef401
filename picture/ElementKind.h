#pragma once

#include <string_view>

#include "tree/DataObject.h"

namespace vormel {

// What a child of a list is, as far as its drawing goes; the type names are
// compared without regard to ASCII letter case.
enum class ElementKind { Entry, Exit, Process, Block, Condition, Constants, Variables, Comment, Connector, Other };

ElementKind KindOf(const TDataObject& child);

// Entry and exit points are drawn as terminators and stored without a size.
bool IsTerminator(ElementKind kind);

}  // namespace vormel
