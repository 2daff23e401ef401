#pragma once

#include <memory>
#include <vector>

#include "tree/DataObject.h"
#include "tree/KeyedCollection.h"

namespace vormel {

// The objects whose bodies a fast reader is reading, innermost last, below
// the root; each is attached to its parent once its body is read.
class OpenObjects {
public:
    explicit OpenObjects(TDataObject& root) : root_(root) {}

    int Depth() const { return static_cast<int>(open_.size()); }
    // A new object, innermost from now on.
    TDataObject& Open() { return *open_.emplace_back(std::make_unique<TDataObject>()); }
    // Attaches the innermost object to its parent. False, and nothing
    // attached, when the parent's list is full: a fast reader leaves that to
    // the general reader, which reports it.
    bool Close() {
        TDataObject& parent = open_.size() > 1 ? *open_[open_.size() - 2] : root_;
        if (parent.ChildCount() >= kMaxCollectionSize) return false;
        parent.AddChild(std::move(open_.back()));
        open_.pop_back();
        return true;
    }

private:
    TDataObject& root_;
    std::vector<std::unique_ptr<TDataObject>> open_;
};

}  // namespace vormel
