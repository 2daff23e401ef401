/*
 * Maps flowchart type names to element kinds and back through one table of nine pairs, which both
 * functions search linearly.
 */
#include "flowchart/ElementKind.h"

#include <array>
#include <utility>

#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"

namespace vormel {

namespace {

constexpr std::array<std::pair<std::string_view, ElementKind>, 9> kKindsByType = {{
    {kBlockType, ElementKind::Block},
    {kProcessType, ElementKind::Process},
    {kConditionType, ElementKind::Condition},
    {kEntryType, ElementKind::Entry},
    {kExitType, ElementKind::Exit},
    {kConstantsType, ElementKind::Constants},
    {kVariablesType, ElementKind::Variables},
    {kCommentType, ElementKind::Comment},
    {kConnectorType, ElementKind::Connector},
}};

}  // namespace

// Type is compared with each name in table order, with ASCII case folded, so "BLOCK" gives Block;
// an unknown type gives Other.
ElementKind KindOfType(std::string_view type) {
    for (const auto& [name, kind] : kKindsByType) {
        if (EqualFolded(type, name)) return kind;
    }
    return ElementKind::Other;
}

// Other has no entry in the table, so for it the loop finds nothing and the empty view comes back.
std::string_view TypeNameOf(ElementKind kind) {
    for (const auto& [name, known] : kKindsByType) {
        if (known == kind) return name;
    }
    return {};
}

}  // namespace vormel
