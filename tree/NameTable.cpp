#include "tree/NameTable.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/TextUtils.h"

namespace vormel {

namespace {

// Room for a few hundred names per block; a spelling never spans two.
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kFirstSlots = 1024;

std::uint64_t Load64(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint32_t Load32(const char* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The last 1 to 7 bytes of a text as one word, read in fixed-size pieces
// that may overlap (a library call per name would cost more than the hash).
std::uint64_t TailWord(const char* bytes, std::size_t count) {
    if (count >= 4) return Load32(bytes) | std::uint64_t{Load32(bytes + count - 4)} << 32;
    const auto byte = [bytes](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(bytes[i])}; };
    return byte(0) | byte(count / 2) << 8 | byte(count - 1) << 16;
}

// Names are short: eight bytes at a time, mixed by multiplication, and a
// final mix that brings the high bits down to the low ones the table uses.
// The length is mixed in, so overlapping tail pieces cannot make two texts
// of different lengths collide by construction.
std::uint64_t HashOf(std::string_view text) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
    std::uint64_t hash = (text.size() + 1) * kMultiplier;
    std::size_t position = 0;
    for (; position + 8 <= text.size(); position += 8) hash = (hash ^ Load64(text.data() + position)) * kMultiplier;
    if (position < text.size()) hash = (hash ^ TailWord(text.data() + position, text.size() - position)) * kMultiplier;
    hash ^= hash >> 32;
    hash *= kMultiplier;
    return hash ^ (hash >> 29);
}

// Equality of two texts of the same length, with fixed-size loads for the
// short ones.
bool SameBytes(const char* a, const char* b, std::size_t count) {
    if (count > 16) return std::memcmp(a, b, count) == 0;
    if (count >= 8) return Load64(a) == Load64(b) && Load64(a + count - 8) == Load64(b + count - 8);
    if (count == 0) return true;
    return TailWord(a, count) == TailWord(b, count);
}

}  // namespace

NameTable::NameTable() : slots_(kFirstSlots, kUnknown) { Add({}, kEmpty); }

NameId NameTable::Intern(std::string_view spelling) {
    spelling = spelling.substr(0, kMaxLength);
    const NameId found = slots_[SlotOf(spelling)];
    if (found != kUnknown) return found;
    const std::string folded = LowerStr(spelling);
    if (folded == spelling) return Add(Store(spelling), static_cast<NameId>(entries_.size()));
    // The folded spelling folds to itself, so this goes one level deep only.
    const NameId foldedId = Intern(folded);
    return Add(Store(spelling), foldedId);
}

NameId NameTable::Find(std::string_view spelling) const {
    if (spelling.size() > kMaxLength) return kUnknown;
    return slots_[SlotOf(spelling)];
}

NameId NameTable::FindFolded(std::string_view spelling) const {
    if (spelling.size() > kMaxLength) return kUnknown;
    std::array<char, kMaxLength> folded;
    std::transform(spelling.begin(), spelling.end(), folded.begin(), LowerChar);
    // Interning a spelling interns its folded one, so this finds it.
    return Find(std::string_view(folded.data(), spelling.size()));
}

std::size_t NameTable::SlotOf(std::string_view spelling) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = HashOf(spelling) & mask;; slot = (slot + 1) & mask) {
        const NameId id = slots_[slot];
        if (id == kUnknown) return slot;
        const std::string_view stored = entries_[id].spelling;
        if (stored.size() == spelling.size() && SameBytes(stored.data(), spelling.data(), spelling.size())) return slot;
    }
}

std::string_view NameTable::Store(std::string_view spelling) {
    if (spelling.empty()) return {};
    if (blocks_.empty() || blockUsed_ + spelling.size() > kBlockSize) {
        blocks_.push_back(std::make_unique<char[]>(kBlockSize));
        blockUsed_ = 0;
    }
    char* const copy = blocks_.back().get() + blockUsed_;
    std::memcpy(copy, spelling.data(), spelling.size());
    blockUsed_ += spelling.size();
    return {copy, spelling.size()};
}

NameId NameTable::Add(std::string_view spelling, NameId folded) {
    const auto id = static_cast<NameId>(entries_.size());
    entries_.push_back({spelling, folded});
    slots_[SlotOf(spelling)] = id;
    if (entries_.size() * 2 > slots_.size()) Grow();
    return id;
}

void NameTable::Grow() {
    slots_.assign(slots_.size() * 2, kUnknown);
    for (NameId id = 0; id < entries_.size(); ++id) slots_[SlotOf(entries_[id].spelling)] = id;
}

}  // namespace vormel
