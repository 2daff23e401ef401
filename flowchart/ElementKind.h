#pragma once

#include <cstdint>
#include <string_view>

namespace vormel {

// The kinds of child a list holds, told apart by their type names.
enum class ElementKind : std::uint8_t {
    Other,
    Block,
    Process,
    Condition,
    Entry,
    Exit,
    Constants,
    Variables,
    Comment,
    Connector,
};

// The kind whose type name is Type with ASCII letter case folded; Other for
// any other type.
ElementKind KindOfType(std::string_view type);

// The type name of Kind as the flowchart vocabulary spells it; empty for
// Other.
std::string_view TypeNameOf(ElementKind kind);

// Entry and exit points are drawn as terminators and stored without a size.
inline bool IsTerminator(ElementKind kind) { return kind == ElementKind::Entry || kind == ElementKind::Exit; }

}  // namespace vormel
