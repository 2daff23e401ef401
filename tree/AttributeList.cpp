/*
 * Keeps a list's attributes in one raw heap block laid out as a Block header, then recordCapacity
 * records, then byteCapacity bytes of long values. Add and AddAll both go through Reserve, which
 * moves the contents to a larger block when needed and hands back the old one so it lives until
 * the new attributes are written. Add writes one record through AttributeRecord::SetValue, while
 * AddAll copies batch records in bulk and shifts their text offsets. Name lookups compare
 * name-table numbers, folded ones when names ignore case, instead of comparing strings.
 */
#include "tree/AttributeList.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "common/ByteCopy.h"
#include "common/RunTimeError.h"
#include "common/TextUtils.h"

namespace vormel {

namespace {

constexpr std::size_t kInlineValue = AttributeRecord::kInlineValue;
constexpr std::size_t kMaxText = AttributeRecord::kMaxValue;
// Common allocators hand out blocks in steps of 16 bytes of which they keep 8
// for themselves.
constexpr std::size_t kAllocationStep = 16;
constexpr std::size_t kAllocationOverhead = 8;

// Bytes a value takes in the text area: values are cut to 255 bytes, and those of at most three
// bytes live in the record. For example, a 300-byte value takes 255 and a 2-byte value takes 0.
std::size_t OutOfLineBytes(std::string_view value) {
    const std::size_t length = std::min(value.size(), kMaxText);
    return length > kInlineValue ? length : 0;
}

}  // namespace

// The header of the list's heap block, followed by RecordCapacity records and
// then ByteCapacity bytes for the longer values.
struct TAttributeList::Block {
    // A 16-bit count is enough because no list holds more than kMaxCollectionSize records.
    std::uint16_t count;
    std::uint16_t recordCapacity;
    std::uint32_t byteCount;
    std::uint32_t byteCapacity;

    // At least the capacities asked for; what the allocator would round the
    // size up to anyway becomes room for one more record, or else for bytes.
    static Block* Create(std::size_t recordCapacity, std::size_t byteCapacity) {
        // Worked example with a 12-byte header: one record and no bytes asks 20, (20+8)%16 is 12,
        // so spare is 4, which becomes text bytes. Two records ask 28, (36)%16 is 4, so spare is
        // 12, which gives one more record and 4 bytes. The outer modulo makes spare 0 when the
        // size is already aligned.
        const std::size_t asked = sizeof(Block) + recordCapacity * sizeof(Record) + byteCapacity;
        const std::size_t spare = (kAllocationStep - (asked + kAllocationOverhead) % kAllocationStep) % kAllocationStep;
        // The extra record is never granted past the collection limit, so recordCapacity still
        // fits its 16 bits.
        if (spare >= sizeof(Record) && recordCapacity < kMaxCollectionSize) {
            ++recordCapacity;
            byteCapacity += spare - sizeof(Record);
        } else {
            byteCapacity += spare;
        }
        // If allocation throws, the list's current block is untouched.
        void* const memory = ::operator new(asked + spare);
        return new (memory) Block{0, static_cast<std::uint16_t>(recordCapacity), 0,
                                  static_cast<std::uint32_t>(byteCapacity)};
    }
    static void Destroy(Block* block) { ::operator delete(block); }

    Record* Records() { return reinterpret_cast<Record*>(this + 1); }
    const Record* Records() const { return reinterpret_cast<const Record*>(this + 1); }
    // Text begins after the full record capacity rather than after count, so adding records never
    // shifts the value bytes.
    char* Text() { return reinterpret_cast<char*>(Records() + recordCapacity); }
    const char* Text() const { return reinterpret_cast<const char*>(Records() + recordCapacity); }
};
// The asserts sit here, where Block is complete. Destroy on a null block is a no-op through
// operator delete.
TAttributeList::~TAttributeList() {
    static_assert(sizeof(Record) == 8);
    // The largest offset, 16380 x 255 = 4,176,900, must fit the three offset bytes (16,777,216).
    static_assert(std::size_t{kMaxCollectionSize} * kMaxText < (std::size_t{1} << 24));
    static_assert(alignof(Block) >= alignof(Record) && sizeof(Block) % alignof(Record) == 0);
    Block::Destroy(block_);
}

// Bytes compare as unsigned, so a byte above 0x7F sorts after 'z'. With equal common parts the
// shorter string is smaller: "ab" against "abc" gives -1, and "a" against "" gives 1.
int CompareStrings(std::string_view s1, std::string_view s2, bool caseSensitive) {
    if (s1.empty() || s2.empty()) {
        if (s1.empty() && s2.empty()) return 0;
        return s1.empty() ? -1 : 1;
    }
    const auto fold = [caseSensitive](char c) {
        return static_cast<unsigned char>(caseSensitive ? c : LowerChar(c));
    };
    const std::size_t common = std::min(s1.size(), s2.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char c1 = fold(s1[i]);
        const unsigned char c2 = fold(s2[i]);
        if (c1 != c2) return c1 < c2 ? -1 : 1;
    }
    if (s1.size() == s2.size()) return 0;
    return s1.size() < s2.size() ? -1 : 1;
}

int TAttributeList::Count() const { return block_ != nullptr ? block_->count : 0; }

// The limit is checked before Reserve, so an overflow leaves the list unchanged. The retired block
// stays alive until Append has copied Value, which may view one of this list's own values.
int TAttributeList::Add(std::string_view name, std::string_view value) {
    if (Count() >= kMaxCollectionSize) throw RunTimeError(RunTimeError::kCollectionOverflow);
    const RetiredBlock retired = Reserve(1, OutOfLineBytes(value), false);
    Append(name, value);
    return Count();
}

void TAttributeList::AddAll(const AttributeBatch& batch) {
    const std::span<const AttributeRecord> records = batch.Records();
    // Records beyond this room are added only up to it; the rest lead to the throw below.
    const std::size_t room = static_cast<std::size_t>(kMaxCollectionSize - Count());
    const std::span<const AttributeRecord> fitting = records.first(std::min(room, records.size()));
    if (!fitting.empty()) {
        // The longer values of the fitting records are the start of the
        // batch's text.
        std::size_t bytes = 0;
        // Batch text is appended in record order, so the last out-of-line record ends the used
        // text. For example, offsets 0 (length 10) and 10 (length 5) give 15. With only inline
        // values, bytes stays 0.
        for (auto record = fitting.rbegin(); record != fitting.rend() && bytes == 0; ++record) {
            if (!record->Inline()) bytes = record->Offset() + record->length;
        }
        const RetiredBlock retired = Reserve(fitting.size() + batch.SpareRoom(), bytes, true);
        Record* const added = block_->Records() + block_->count;
        std::memcpy(added, fitting.data(), fitting.size() * sizeof(Record));
        // Batch offsets count from the batch's own text. With 40 bytes already kept, a batch
        // offset of 10 becomes 50.
        if (const std::size_t before = block_->byteCount; before > 0) {
            for (Record& record : std::span(added, fitting.size())) {
                if (!record.Inline()) record.SetOffset(record.Offset() + before);
            }
        }
        std::memcpy(block_->Text() + block_->byteCount, batch.Text().data(), bytes);
        block_->count = static_cast<std::uint16_t>(block_->count + fitting.size());
        block_->byteCount += static_cast<std::uint32_t>(bytes);
    }
    // Batch.Count includes attributes the batch only counted, so this throws after the fitting
    // ones are kept.
    if (fitting.size() < batch.Count()) throw RunTimeError(RunTimeError::kCollectionOverflow);
}

void TAttributeList::BlockDeleter::operator()(Block* block) const { Block::Destroy(block); }

// Only a dimension that is exceeded grows, by an eighth unless Exact. For example, a full 16
// records plus one needs 17 and asks for 19, before Create's rounding. The result is null when
// nothing moves.
TAttributeList::RetiredBlock TAttributeList::Reserve(std::size_t moreRecords, std::size_t moreBytes, bool exact) {
    const std::size_t records = Count() + moreRecords;
    const std::size_t bytes = (block_ != nullptr ? block_->byteCount : 0) + moreBytes;
    const std::size_t recordCapacity = block_ != nullptr ? block_->recordCapacity : 0;
    const std::size_t byteCapacity = block_ != nullptr ? block_->byteCapacity : 0;
    if (records <= recordCapacity && bytes <= byteCapacity) return nullptr;
    const auto grown = [exact](std::size_t needed, std::size_t capacity) {
        if (needed <= capacity) return capacity;
        return exact ? needed : needed + needed / 8;
    };
    Block* const larger = Block::Create(grown(records, recordCapacity), grown(bytes, byteCapacity));
    if (block_ != nullptr) {
        larger->count = block_->count;
        larger->byteCount = block_->byteCount;
        // Only the used records and bytes are copied, and offsets stay valid because the text
        // keeps its layout.
        std::memcpy(larger->Records(), block_->Records(), block_->count * sizeof(Record));
        std::memcpy(larger->Text(), block_->Text(), block_->byteCount);
    }
    // The caller's RetiredBlock frees the old block when it goes out of scope.
    return RetiredBlock(std::exchange(block_, larger));
}

// Reserve must already have made room for one record and the value's out-of-line bytes.
void TAttributeList::Append(std::string_view name, std::string_view value) {
    Record& record = block_->Records()[block_->count];
    record.name = NameTable::Shared().Intern(name);
    record.SetValue(value, block_->Text(), block_->byteCount);
    ++block_->count;
}

int TAttributeList::Compare(const TAttribute& key1, const TAttribute& key2) const {
    const int byName = CompareStrings(key1.NameView(), key2.NameView(), nameCaseSensitive);
    // Values are compared only when names are equal and compareValues is set.
    if (byName != 0 || !compareValues) return byName;
    return CompareStrings(key1.ValueView(), key2.ValueView(), valueCaseSensitive);
}

const TAttributeList::Record& TAttributeList::RecordAt(int index) const {
    // On an empty list every index throws.
    if (index < 0 || index >= Count()) throw RunTimeError(RunTimeError::kRangeError);
    return block_->Records()[index];
}

std::string_view TAttributeList::ValueOf(const AttributeRecord& record) const {
    return record.Value(block_->Text());
}

std::string_view TAttributeList::NameView(int index) const {
    return NameTable::Shared().Spelling(RecordAt(index).name);
}

std::string_view TAttributeList::ValueView(int index) const { return ValueOf(RecordAt(index)); }

int TAttributeList::IndexOf(NameId id, bool folded) const {
    // An unknown number belongs to no interned name, so no attribute can carry it.
    if (id == NameTable::kUnknown) return Count();
    const NameTable& names = NameTable::Shared();
    for (int i = 0; i < Count(); ++i) {
        const NameId name = block_->Records()[i].name;
        if ((folded ? names.Folded(name) : name) == id) return i;
    }
    return Count();
}

bool TAttributeList::FindName(std::string_view name, int& index) const {
    // Equal under the comparison means equal lengths and equal (folded)
    // bytes, that is equal (folded) numbers; an empty name equals only an
    // empty one.
    const NameTable& names = NameTable::Shared();
    // Without case sensitivity the folded number of Name is matched against each record's folded
    // name number.
    index = nameCaseSensitive ? IndexOf(names.Find(name), false) : IndexOf(names.FindFolded(name), true);
    return index < Count();
}

bool TAttributeList::Lookup(std::string_view name, std::string& value) const {
    int index = 0;
    if (!FindName(name, index)) return false;
    value = GetValue(index);
    return true;
}

std::span<const AttributeRecord> TAttributeList::Records() const {
    return block_ != nullptr ? std::span<const Record>(block_->Records(), block_->count)
                             : std::span<const Record>();
}

void TAttributeList::RenumberNames(std::span<const NameId> numbers) {
    for (int i = 0; i < Count(); ++i) {
        NameId& name = block_->Records()[i].name;
        // Numbers must have an entry for every name number the list holds.
        name = numbers[name];
    }
}

std::string_view TAttributeList::FoldedValue(NameId folded) const {
    const int index = IndexOf(folded, true);
    // An absent name and an empty value both give the empty view.
    return index < Count() ? ValueOf(block_->Records()[index]) : std::string_view();
}

}  // namespace vormel
