#include "picture/ElementKind.h"

#include <array>
#include <utility>

#include "common/TextUtils.h"

namespace {

constexpr std::array<std::pair<std::string_view, ElementKind>, 9> kKindsByType = {{
    {"entry", ElementKind::Entry},
    {"exit", ElementKind::Exit},
    {"process", ElementKind::Process},
    {"block", ElementKind::Block},
    {"condition", ElementKind::Condition},
    {"constants", ElementKind::Constants},
    {"variables", ElementKind::Variables},
    {"comment", ElementKind::Comment},
    {"connector", ElementKind::Connector},
}};

}  // namespace

ElementKind KindOf(const TDataObject& child) {
    for (const auto& [type, kind] : kKindsByType) {
        if (EqualFolded(child.TypeView(), type)) return kind;
    }
    return ElementKind::Other;
}

bool IsTerminator(ElementKind kind) { return kind == ElementKind::Entry || kind == ElementKind::Exit; }
