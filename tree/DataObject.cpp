#include "tree/DataObject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "common/RunTimeError.h"
#include "common/TextUtils.h"

namespace vormel {

// The header of a child list's block, followed by the addresses of Capacity
// children, of which the first Count are owned.
struct TDataObject::ChildList::Block {
    std::uint32_t count;
    std::uint32_t capacity;

    static Block* Create(std::size_t capacity) {
        void* const memory = ::operator new(sizeof(Block) + capacity * sizeof(TDataObject*));
        return new (memory) Block{0, static_cast<std::uint32_t>(capacity)};
    }
    TDataObject** Children() { return reinterpret_cast<TDataObject**>(this + 1); }
};

// The data object's destructor has taken every child off the list by then.
TDataObject::ChildList::~ChildList() {
    static_assert(sizeof(Block) % alignof(TDataObject*) == 0);
    ::operator delete(block_);
}

int TDataObject::ChildList::Count() const { return block_ != nullptr ? static_cast<int>(block_->count) : 0; }

TDataObject* TDataObject::ChildList::ItemAt(int index) const {
    if (index < 0 || index >= Count()) throw RunTimeError(RunTimeError::kRangeError);
    return block_->Children()[index];
}

int TDataObject::ChildList::Append(std::unique_ptr<TDataObject> child) {
    const int count = Count();
    if (count >= kMaxCollectionSize) throw RunTimeError(RunTimeError::kCollectionOverflow);
    if (block_ == nullptr || block_->count == block_->capacity) {
        // Half again as much room: few objects have children, lists of many.
        Block* const larger = Block::Create(static_cast<std::size_t>(count) + count / 2 + 4);
        if (block_ != nullptr) {
            std::memcpy(larger->Children(), block_->Children(), block_->count * sizeof(TDataObject*));
            larger->count = block_->count;
            ::operator delete(block_);
        }
        block_ = larger;
    }
    block_->Children()[block_->count++] = child.release();
    return Count();
}

void TDataObject::ChildList::MoveAllTo(std::vector<std::unique_ptr<TDataObject>>& pending) {
    // Room first, growing geometrically, so that no child can end up both in
    // Pending and on the list.
    const std::size_t needed = pending.size() + static_cast<std::size_t>(Count());
    if (needed > pending.capacity()) pending.reserve(std::max(needed, 2 * pending.capacity()));
    for (int i = 0; i < Count(); ++i) pending.emplace_back(block_->Children()[i]);
    if (block_ != nullptr) block_->count = 0;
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

void TDataObject::RenumberNames(std::span<const NameId> numbers) {
    // Without recursion, so that a subtree of any depth can be renumbered.
    std::vector<TDataObject*> pending{this};
    while (!pending.empty()) {
        TDataObject& object = *pending.back();
        pending.pop_back();
        object.type_ = numbers[object.type_];
        object.attributes_.RenumberNames(numbers);
        for (int i = 0; i < object.ChildCount(); ++i) pending.push_back(object.Child(i));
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
    if (!type.empty() && wantedType == NameTable::kUnknown) return nullptr;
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
