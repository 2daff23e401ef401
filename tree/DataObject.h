#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tree/AttributeList.h"
#include "tree/KeyedCollection.h"
#include "tree/NameTable.h"

namespace vormel {

// The node of an object tree: a type name, attributes and child objects, each
// kept in the order of addition, and a link to the parent that owns it.
class TDataObject {
public:
    TDataObject() = default;
    TDataObject(const TDataObject&) = delete;
    TDataObject& operator=(const TDataObject&) = delete;
    // Destroys the whole subtree without recursing per level, so a tree of
    // any depth can be released.
    ~TDataObject();

    // When True, FindChild compares type names and values exactly.
    bool caseSensitive = false;

    void SetType(std::string_view type) { type_ = NameTable::Shared().Intern(type); }
    std::string GetType() const { return std::string(TypeView()); }
    // Valid for the whole run.
    std::string_view TypeView() const { return NameTable::Shared().Spelling(type_); }
    // The number of the type's spelling in NameTable::Shared.
    NameId TypeNumber() const { return type_; }

    // Appends the attribute even when one of that name exists.
    void AddAttribute(std::string_view name, std::string_view value) { attributes_.Add(name, value); }
    // AddAttribute for each attribute of Batch in order, in one step that
    // leaves room for one more only.
    void AddAttributes(const AttributeBatch& batch) { attributes_.AddAll(batch); }
    int AttributeCount() const { return attributes_.Count(); }
    std::string AttributeName(int index) const { return attributes_.GetName(index); }
    std::string AttributeValue(int index) const { return attributes_.GetValue(index); }
    // The same without a copy. A name's view stays valid for the whole run;
    // a value's view until the object goes or gets another attribute (which
    // may move the values; indexes stay). An index outside
    // 0..AttributeCount-1 is run-time error 213.
    std::string_view AttributeNameView(int index) const { return attributes_.NameView(index); }
    std::string_view AttributeValueView(int index) const { return attributes_.ValueView(index); }
    // Value of the first attribute named Name (ASCII case ignored), or the
    // empty string when there is none.
    std::string GetAttribute(std::string_view name) const { return std::string(AttributeView(name)); }
    // GetAttribute without a copy, valid as AttributeValueView.
    std::string_view AttributeView(std::string_view name) const;
    const TAttributeList& Attributes() const { return attributes_; }

    // Takes ownership of Child and appends it; the result is ChildCount after
    // the addition.
    int AddChild(std::unique_ptr<TDataObject> child);
    TDataObject* Child(int index) const { return children_.ItemAt(index); }
    int ChildCount() const { return children_.Count(); }
    TDataObject* GetParent() const { return parent_; }

    // The first child (in child order) whose type matches AType unless AType
    // is empty, and whose attribute AName matches AValue unless AName is
    // empty; nullptr when none does.
    TDataObject* FindChild(std::string_view type, std::string_view name, std::string_view value) const;

    // Replaces the number N of every type and attribute name in the
    // subtree by Numbers[N]: the objects were built with a table of their
    // thread's (NameTable::ThreadScope), and Numbers are its numbers in the
    // table that reads them from now on (NameTable::NumbersIn).
    void RenumberNames(std::span<const NameId> numbers);

private:
    // The child list: only appended to and read by index, never searched,
    // with the limits of every keyed collection (run-time errors 213 and
    // 214). It holds its children through one heap block with the count, the
    // capacity and their addresses; a leaf, as most objects are, has no block
    // at all. The children are owned by the data object, whose destructor
    // takes them off the list and releases them.
    class ChildList {
    public:
        ChildList() = default;
        ChildList(const ChildList&) = delete;
        ChildList& operator=(const ChildList&) = delete;
        ~ChildList();

        int Count() const;
        TDataObject* ItemAt(int index) const;
        // The result is Count after the addition.
        int Append(std::unique_ptr<TDataObject> child);
        // Moves every child to the end of Pending, leaving the list empty.
        void MoveAllTo(std::vector<std::unique_ptr<TDataObject>>& pending);

    private:
        struct Block;
        Block* block_ = nullptr;
    };

    // Right after caseSensitive, so that the two share eight bytes: a tree
    // has hundreds of thousands of objects.
    NameId type_ = NameTable::kEmpty;
    TAttributeList attributes_;
    ChildList children_;
    TDataObject* parent_ = nullptr;
};

}  // namespace vormel
