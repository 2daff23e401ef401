#include "treetext/fast/OpenObjects.h"

#include <utility>

#include "tree/KeyedCollection.h"

namespace vormel {

bool OpenObjects::Close() {
    if (open_.empty()) {
        // The end of an object open at the start of the rest of a text.
        if (root_ != nullptr || Depth() == 0) return false;
        ++endedAbove_;
        finished_.emplace_back();
        return true;
    }
    if (open_.size() == 1 && root_ == nullptr) {
        finished_.push_back(std::move(open_.back()));
        open_.pop_back();
        return true;
    }
    TDataObject& parent = open_.size() > 1 ? *open_[open_.size() - 2] : *root_;
    if (parent.ChildCount() >= kMaxCollectionSize) return false;
    parent.AddChild(std::move(open_.back()));
    open_.pop_back();
    return true;
}

bool OpenObjects::CanJoin(const OpenObjects& rest) const {
    if (root_ == nullptr || rest.endedAbove_ != Depth() || rest.OpenHere() != 0) return false;
    // The child counts of the root and the open objects as Join would
    // leave them.
    std::vector<int> counts{root_->ChildCount()};
    for (const auto& object : open_) counts.push_back(object->ChildCount());
    for (const auto& finished : rest.finished_) {
        // An empty entry ends the innermost object, which its parent gets.
        if (finished == nullptr) counts.pop_back();
        if (counts.back() >= kMaxCollectionSize) return false;
        ++counts.back();
    }
    return true;
}

void OpenObjects::Join(OpenObjects& rest, std::span<const NameId> numbers) {
    for (std::unique_ptr<TDataObject>& finished : rest.finished_) {
        if (finished == nullptr) {
            Close();
        } else {
            finished->RenumberNames(numbers);
            Innermost().AddChild(std::move(finished));
        }
    }
    rest.finished_.clear();
    rest.endedAbove_ = 0;
}

}  // namespace vormel
