/*
 * Reset sizes the table, KeyOf turns a tag into hash, length and prefix, Add records elements in
 * list order, and Grow doubles the slots past two thirds full. Each slot keeps only the first
 * element and first connector of its tag, so later duplicates leave it unchanged.
 */
#include "flowchart/TagTable.h"

#include <bit>

#include "common/TextUtils.h"

namespace vormel {

namespace {

// Slots for Elements tags, at most two thirds of them used.
std::size_t SlotCount(std::size_t elements) { return std::bit_ceil(elements + elements / 2 + 2); }

}  // namespace

void TagTable::Reset(bool caseSensitive, std::size_t expected) {
    caseSensitive_ = caseSensitive;
    keys_.clear();
    keys_.reserve(expected);
    // For 4 expected tags SlotCount gives bit_ceil(4 + 2 + 2) = 8 slots; a power of two lets
    // probes wrap with a mask.
    slots_.assign(SlotCount(expected), Slot{});
    used_ = 0;
}

// FNV-1a over the bytes as they are compared; the first eight of them also
// make the prefix.
TagKey TagTable::KeyOf(std::string_view tag) const {
    TagKey key;
    key.hash = 2166136261u;
    key.length = static_cast<std::uint32_t>(tag.size());
    for (std::size_t i = 0; i < tag.size(); ++i) {
        const auto byte = static_cast<unsigned char>(caseSensitive_ ? tag[i] : LowerChar(tag[i]));
        key.hash = (key.hash ^ byte) * 16777619u;
        // Bytes past the eighth reach only the hash; byte i fills bits 8i to 8i+7 of the prefix.
        if (i < kPrefixLength) key.prefix |= std::uint64_t{byte} << (8 * i);
    }
    return key;
}

void TagTable::Add(const TDataObject& object, int tagIndex, const TagKey& key, bool connector) {
    const int element = static_cast<int>(keys_.size());
    keys_.push_back({&object, tagIndex});
    // The element is pushed first, so that when a long tag must be compared, the probe can read
    // the new element's own tag through TagOf.
    Slot& slot = slots_[SlotOf(key, [this, element] { return TagOf(element); })];
    if (slot.element < 0) {
        slot.key = key;
        slot.element = element;
        ++used_;
    }
    if (connector && slot.connector < 0) slot.connector = element;
    // Growing right after the insert keeps the table at most two thirds full.
    if (3 * used_ > 2 * slots_.size()) Grow();
}

std::string_view TagTable::TagOf(int element) const {
    const Key& key = keys_[static_cast<std::size_t>(element)];
    return key.tagIndex >= 0 ? key.object->AttributeValueView(key.tagIndex) : std::string_view();
}

bool TagTable::SameTag(std::string_view a, std::string_view b) const {
    return caseSensitive_ ? a == b : EqualFolded(a, b);
}

void TagTable::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& moved : old) {
        if (moved.element < 0) continue;
        std::size_t at = moved.key.hash & mask;
        while (slots_[at].element >= 0) at = (at + 1) & mask;
        slots_[at] = moved;
    }
}

}  // namespace vormel
