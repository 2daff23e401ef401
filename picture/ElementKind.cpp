/*
 * Maps an element's type text to its kind by comparing it, with letter case folded, against each
 * of the nine vocabulary types in turn; any other type is Other. Entry and exit count as
 * terminators.
 */
#include "picture/ElementKind.h"

#include <array>
#include <utility>

#include "common/TextUtils.h"
#include "tree/FlowchartVocabulary.h"

namespace vormel {

namespace {

constexpr std::array<std::pair<std::string_view, ElementKind>, 9> kKindsByType = {{
    {kEntryType, ElementKind::Entry},
    {kExitType, ElementKind::Exit},
    {kProcessType, ElementKind::Process},
    {kBlockType, ElementKind::Block},
    {kConditionType, ElementKind::Condition},
    {kConstantsType, ElementKind::Constants},
    {kVariablesType, ElementKind::Variables},
    {kCommentType, ElementKind::Comment},
    {kConnectorType, ElementKind::Connector},
}};

}  // namespace

ElementKind KindOf(const TDataObject& child) {
    for (const auto& [type, kind] : kKindsByType) {
        if (EqualFolded(child.TypeView(), type)) return kind;
    }
    // An unknown or empty type is not an error; it is drawn as Other.
    return ElementKind::Other;
}

bool IsTerminator(ElementKind kind) { return kind == ElementKind::Entry || kind == ElementKind::Exit; }

}  // namespace vormel
