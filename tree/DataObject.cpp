#include "tree/DataObject.h"

#include <iterator>
#include <utility>

#include "common/TextUtils.h"

namespace vormel {

void TDataObject::ChildList::MoveAllTo(std::vector<std::unique_ptr<TDataObject>>& pending) {
    auto& children = Items();
    pending.insert(pending.end(), std::make_move_iterator(children.begin()),
                   std::make_move_iterator(children.end()));
    children.clear();
}

TDataObject::~TDataObject() {
    // Every descendant is released from this work list after its own children
    // were moved onto it, so no destructor below this one has children left.
    std::vector<std::unique_ptr<TDataObject>> pending;
    children_.MoveAllTo(pending);
    while (!pending.empty()) {
        std::unique_ptr<TDataObject> next = std::move(pending.back());
        pending.pop_back();
        next->children_.MoveAllTo(pending);
    }
}

std::string_view TDataObject::AttributeView(std::string_view name) const {
    return attributes_.FoldedValue(NameTable::Shared().FindFolded(name));
}

int TDataObject::AddChild(std::unique_ptr<TDataObject> child) {
    child->parent_ = this;
    return children_.Append(std::move(child));
}

TDataObject* TDataObject::FindChild(std::string_view type, std::string_view name,
                                   std::string_view value) const {
    // Names are compared by their numbers, found once for all children; a
    // name that is not in the table is no child's.
    const NameTable& names = NameTable::Shared();
    const NameId wantedType = caseSensitive ? names.Find(type) : names.FindFolded(type);
    const NameId wantedName = names.FindFolded(name);
    const auto sameValue = [this](std::string_view a, std::string_view b) {
        return caseSensitive ? a == b : EqualFolded(a, b);
    };
    for (int i = 0; i < ChildCount(); ++i) {
        TDataObject* const child = Child(i);
        if (!type.empty() && (caseSensitive ? child->type_ : names.Folded(child->type_)) != wantedType) continue;
        if (!name.empty() && !sameValue(child->attributes_.FoldedValue(wantedName), value)) continue;
        return child;
    }
    return nullptr;
}

}  // namespace vormel
