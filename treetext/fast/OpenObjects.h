#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "tree/DataObject.h"
#include "tree/NameTable.h"

namespace vormel {

// The objects whose bodies a fast reader is reading, innermost last, and
// where each goes once its body is read.
//
// A reader of a whole text reads the root's body: a finished object goes to
// its parent, or to the root. A reader of the rest of a text starts between
// two clauses somewhere in it and does not know the objects open there: it
// keeps what it finishes at the level it started at (objects, and ends of
// objects opened before its start) in order, until Join hands them to the
// objects that the reader of the text up to that point has open.
class OpenObjects {
public:
    // A base depth for the rest of a text read without knowing how deep it
    // starts: any number of objects open at the start may end in it.
    static constexpr int kAnyDepth = 1 << 30;

    // Reading a whole text into Root.
    explicit OpenObjects(TDataObject& root) : root_(&root) {}
    // Reading the rest of a text from a point BaseDepth objects deep.
    explicit OpenObjects(int baseDepth) : base_(baseDepth) {}

    // How many objects below the root are open, those open at the start
    // of the rest of a text included.
    int Depth() const { return base_ + OpenHere() - endedAbove_; }
    // How many of them this reader opened.
    int OpenHere() const { return static_cast<int>(open_.size()); }

    // A new object, innermost from now on.
    TDataObject& Open() { return *open_.emplace_back(std::make_unique<TDataObject>()); }
    // Ends the innermost object, which goes to its parent. False, and
    // nothing changed, when the parent's list is full (a fast reader leaves
    // that to the general reader, which reports it) or no object is open.
    bool Close();

    // True when Rest, which read the rest of the text from where this
    // reader stands, ended every object open here, each list within its
    // limit, and opened none that it did not end.
    bool CanJoin(const OpenObjects& rest) const;
    // Hands Rest's objects over as if this reader had read them itself,
    // with the numbers of their names changed by Numbers
    // (TDataObject::RenumberNames). Only after CanJoin(Rest).
    void Join(OpenObjects& rest, std::span<const NameId> numbers);

private:
    TDataObject& Innermost() { return open_.empty() ? *root_ : *open_.back(); }

    TDataObject* root_ = nullptr;  // none for the rest of a text
    std::vector<std::unique_ptr<TDataObject>> open_;
    // For the rest of a text: how many objects it starts in, how many of
    // them it has ended, and what it finished at its starting level in
    // order, an empty entry for each end of an object open at the start.
    int base_ = 0;
    int endedAbove_ = 0;
    std::vector<std::unique_ptr<TDataObject>> finished_;
};

}  // namespace vormel
