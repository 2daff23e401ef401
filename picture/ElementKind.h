#pragma once

#include "tree/ElementKind.h"

namespace vormel {

// Entry and exit points are drawn as terminators and stored without a size.
inline bool IsTerminator(ElementKind kind) { return kind == ElementKind::Entry || kind == ElementKind::Exit; }

}  // namespace vormel
