#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "tree/AttributeRecord.h"
#include "tree/KeyedCollection.h"
#include "tree/NameTable.h"

namespace vormel {

// Attributes gathered one at a time from texts that do not stay (a token
// that is read again, a window of the input that moves on), already in the
// form an attribute list keeps them: a data object takes the whole batch
// at once (TAttributeList::AddAll). Names are interned in the name table of
// the calling thread. A batch keeps at most kMaxCollectionSize attributes,
// as many as any list takes; more are only counted.
class AttributeBatch {
public:
    void Add(std::string_view name, std::string_view value) {
        if (count_++ >= kMaxKept) return;
        if (textLength_ + AttributeRecord::kMaxValue > textCapacity_) GrowText();
        AttributeRecord& record = records_.emplace_back();
        record.name = NameTable::Shared().Intern(name);
        record.SetValue(value, text_.get(), textLength_);
    }
    // Every attribute added since the last Clear, kept or not.
    std::size_t Count() const { return count_; }
    // The kept attributes in their order, and the bytes of their longer
    // values; good until the next Add or Clear.
    std::span<const AttributeRecord> Records() const { return records_; }
    std::string_view Text() const { return {text_.get(), textLength_}; }
    // The room for more attributes that a list taking the batch keeps
    // beyond the batch's own (TAttributeList::AddAll): a reader whose trees
    // get a few attributes more once read spares their lists a move.
    void KeepSpareRoom(std::size_t records) { spareRoom_ = records; }
    std::size_t SpareRoom() const { return spareRoom_; }
    // Forgets the attributes and keeps the room for the next ones.
    void Clear() {
        records_.clear();
        textLength_ = 0;
        count_ = 0;
    }

private:
    static constexpr std::size_t kMaxKept = kMaxCollectionSize;

    void GrowText();

    std::vector<AttributeRecord> records_;
    std::unique_ptr<char[]> text_;
    std::uint32_t textLength_ = 0;
    std::size_t textCapacity_ = 0;
    std::size_t count_ = 0;
    std::size_t spareRoom_ = 0;
};

}  // namespace vormel
