#pragma once

#include <string_view>

#include "tree/DataObject.h"
#include "tree/ElementKind.h"

namespace vormel {

// What a child of a list is, as far as its drawing goes; the type names are
// compared without regard to ASCII letter case.
inline ElementKind KindOf(const TDataObject& child) { return KindOfType(child.TypeView()); }

// Entry and exit points are drawn as terminators and stored without a size.
inline bool IsTerminator(ElementKind kind) { return kind == ElementKind::Entry || kind == ElementKind::Exit; }

}  // namespace vormel
