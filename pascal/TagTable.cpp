/*
 * Keeps an open-addressing hash table from tag to first element and first connector. Add records
 * each element's object and attribute index, hashes its tag with Probe, and claims a free slot or
 * reuses the slot already found for an equal tag. Element and Connector hash the query the same
 * way and read the slot SlotOf lands on. Slots store hash, length and an eight-byte prefix, so
 * most mismatches are rejected without reading the tag back. Grow doubles the slots once more than
 * two thirds are used.
 */
#include "pascal/TagTable.h"

#include <bit>

#include "common/TextUtils.h"

namespace vormel {

namespace {

constexpr std::size_t kPrefixLength = sizeof(std::uint64_t);

// Slots for Elements tags, at most two thirds of them used.
std::size_t SlotCount(std::size_t elements) { return std::bit_ceil(elements + elements / 2 + 2); }

}  // namespace

// Slots are sized once for the expected count and keys_ is reserved to match: for example, 10
// expected gives bit_ceil(17) = 32 slots.
TagTable::TagTable(bool caseSensitive, std::size_t expected)
    : caseSensitive_(caseSensitive), slots_(SlotCount(expected)) {
    keys_.reserve(expected);
}

void TagTable::Add(const TDataObject& object, int tagIndex, bool connector) {
    const int element = static_cast<int>(keys_.size());
    keys_.push_back({&object, tagIndex});
    const std::string_view tag = TagOf(element);
    const Slot probe = Probe(tag);
    Slot& slot = slots_[SlotOf(probe, tag)];
    // A free slot means the tag is new, so the probe's hash, length and prefix are stored with
    // this element; otherwise the slot keeps its first element and only a missing connector is
    // filled in.
    if (slot.element < 0) {
        slot = probe;
        slot.element = element;
        ++used_;
    }
    if (connector && slot.connector < 0) slot.connector = element;
    // With 32 slots, the 22nd distinct tag (66 > 64) doubles the table to 64, so a third of the
    // slots stay free for probing.
    if (3 * used_ > 2 * slots_.size()) Grow();
}

// A tag not in the table ends at a free slot, whose element and connector are both -1.
int TagTable::Element(std::string_view tag) const { return slots_[SlotOf(Probe(tag), tag)].element; }

int TagTable::Connector(std::string_view tag) const { return slots_[SlotOf(Probe(tag), tag)].connector; }

std::string_view TagTable::TagOf(int element) const {
    const Key& key = keys_[static_cast<std::size_t>(element)];
    return key.tagIndex >= 0 ? key.object->AttributeValueView(key.tagIndex) : std::string_view();
}

// FNV-1a over the bytes as they are compared; the first eight of them also
// make the prefix.
TagTable::Slot TagTable::Probe(std::string_view tag) const {
    Slot probe;
    probe.hash = 2166136261u;
    probe.length = static_cast<std::uint32_t>(tag.size());
    for (std::size_t i = 0; i < tag.size(); ++i) {
        // Folding before hashing gives tags that differ only in letter case the same hash and
        // prefix in a case-insensitive table.
        const auto byte = static_cast<unsigned char>(caseSensitive_ ? tag[i] : LowerChar(tag[i]));
        probe.hash = (probe.hash ^ byte) * 16777619u;
        // Byte i fills bits 8i to 8i+7, so a tag shorter than eight bytes leaves the high bytes
        // zero.
        if (i < kPrefixLength) probe.prefix |= std::uint64_t{byte} << (8 * i);
    }
    return probe;
}

std::size_t TagTable::SlotOf(const Slot& probe, std::string_view tag) const {
    const std::size_t mask = slots_.size() - 1;
    // Linear probing starts from the hash's low bits; the loop always ends because Grow keeps free
    // slots.
    for (std::size_t at = probe.hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.element < 0) return at;
        if (slot.hash != probe.hash || slot.length != probe.length || slot.prefix != probe.prefix) continue;
        // Equal length and prefix already cover every byte of a tag of at most eight bytes.
        if (tag.size() <= kPrefixLength) return at;
        const std::string_view other = TagOf(slot.element);
        if (caseSensitive_ ? other == tag : EqualFolded(other, tag)) return at;
    }
}

void TagTable::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& moved : old) {
        if (moved.element < 0) continue;
        // Stored hashes are reused, so no tag is read again while entries move.
        std::size_t at = moved.hash & mask;
        while (slots_[at].element >= 0) at = (at + 1) & mask;
        slots_[at] = moved;
    }
}

}  // namespace vormel
