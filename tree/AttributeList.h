#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "tree/Attribute.h"
#include "tree/AttributeBatch.h"
#include "tree/AttributeRecord.h"
#include "tree/KeyedCollection.h"
#include "tree/NameTable.h"

namespace vormel {

// Three-way comparison of two byte strings where an empty string counts as
// absent and sorts before any present one. Without case sensitivity 'A'..'Z'
// compare as their small letters; every other byte compares exactly.
int CompareStrings(std::string_view s1, std::string_view s2, bool caseSensitive);

// The attributes of one data object, in the order of addition. Adding never
// looks for an attribute of the same name; lookups find the first match.
//
// Object trees hold millions of attributes, so the list keeps them in one
// heap block: per attribute eight bytes (an AttributeRecord), then the bytes
// of the longer values. A name's view is valid for the whole run; a value's
// view until the list goes or an attribute is added to it (the block may
// then move). Limits as for every keyed collection: kMaxCollectionSize
// entries, run-time errors 213 and 214.
class TAttributeList {
public:
    TAttributeList() = default;
    TAttributeList(const TAttributeList&) = delete;
    TAttributeList& operator=(const TAttributeList&) = delete;
    ~TAttributeList();

    bool compareValues = true;
    bool nameCaseSensitive = false;
    bool valueCaseSensitive = true;

    int Count() const;

    // Appends the pair; the result is Count after the addition.
    int Add(std::string_view name, std::string_view value);
    // Appends every attribute of Batch in their order, with room for these
    // and the batch's spare room. Beyond the limit the attributes up to it
    // are added, then as Add.
    void AddAll(const AttributeBatch& batch);

    int Compare(const TAttribute& key1, const TAttribute& key2) const;

    // An index outside 0..Count-1 is run-time error 213.
    std::string GetName(int index) const { return std::string(NameView(index)); }
    std::string GetValue(int index) const { return std::string(ValueView(index)); }
    std::string_view NameView(int index) const;
    std::string_view ValueView(int index) const;

    // Index of the first attribute named Name; an empty Name finds only an
    // attribute whose name is empty. On failure Index is Count.
    bool FindName(std::string_view name, int& index) const;

    // The value of the first attribute named Name; Value is left unchanged
    // when there is none.
    bool Lookup(std::string_view name, std::string& value) const;

    // The attributes as they are kept, in order, for a reader that walks
    // them all at once; good until the next addition. A record's value is
    // ValueOf(record), valid as ValueView.
    std::span<const AttributeRecord> Records() const;
    std::string_view ValueOf(const AttributeRecord& record) const;

    // Replaces the number N of every name by Numbers[N] (NameTable::NumbersIn).
    void RenumberNames(std::span<const NameId> numbers);

    // The value of the first attribute whose name has the folded number
    // Folded (NameTable::FindFolded), or the empty string when there is none.
    std::string_view FoldedValue(NameId folded) const;

private:
    using Record = AttributeRecord;
    struct Block;

    // Index of the first attribute whose name number, folded when Folded,
    // is Id; Count when there is none.
    int IndexOf(NameId id, bool folded) const;
    const Record& RecordAt(int index) const;
    struct BlockDeleter {
        void operator()(Block* block) const;
    };
    using RetiredBlock = std::unique_ptr<Block, BlockDeleter>;

    // Makes room for MoreRecords entries and MoreBytes value bytes: exactly
    // that much when Exact, else with some spare room so that adding one by
    // one moves the block a logarithmic number of times. The block that was
    // replaced, if any, is the result: it must outlive the additions, whose
    // texts may be views of its values.
    RetiredBlock Reserve(std::size_t moreRecords, std::size_t moreBytes, bool exact);
    void Append(std::string_view name, std::string_view value);

    Block* block_ = nullptr;
};

}  // namespace vormel
