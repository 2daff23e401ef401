#include "tree/NameTable.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "common/ByteWords.h"
#include "common/TextUtils.h"

namespace vormel {

namespace {

// Room for a few hundred names per block; a spelling never spans two.
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kFirstSlots = 1024;

// The last 1 to 7 bytes of a text as one word, read in fixed-size pieces
// that may overlap (a library call per name would cost more than the hash).
std::uint64_t TailWord(const char* bytes, std::size_t count) {
    if (count >= 4) return Load32(bytes) | std::uint64_t{Load32(bytes + count - 4)} << 32;
    const auto byte = [bytes](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(bytes[i])}; };
    return byte(0) | byte(count / 2) << 8 | byte(count - 1) << 16;
}

// LowerChar on the eight bytes of a word at once: a byte 'A'..'Z' gets the
// bit 0x20, every other byte stays.
std::uint64_t LowerWord(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    const std::uint64_t low7 = word & (0x7F * kOnes);
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;
    const std::uint64_t aboveZ = low7 + (0x7F - 'Z') * kOnes;
    const std::uint64_t capital = atLeastA & ~aboveZ & ~word & (0x80 * kOnes);
    return word | (capital >> 2);
}

// A text read a word at a time, folded by LowerWord when Fold: a spelling
// looked up with ASCII case ignored is never copied byte by byte (reading
// such a copy in words would wait for every byte's store).
template <bool Fold>
struct Words {
    static std::uint64_t At(const char* bytes) { return Fold ? LowerWord(Load64(bytes)) : Load64(bytes); }
    static std::uint64_t Tail(const char* bytes, std::size_t count) {
        return Fold ? LowerWord(TailWord(bytes, count)) : TailWord(bytes, count);
    }
};

// Names are short: eight bytes at a time, mixed by multiplication, and a
// final mix that brings the high bits down to the low ones the table uses.
// The length is mixed in, so overlapping tail pieces cannot make two texts
// of different lengths collide by construction.
template <bool Fold>
std::uint64_t HashOf(std::string_view text) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
    std::uint64_t hash = (text.size() + 1) * kMultiplier;
    std::size_t position = 0;
    for (; position + 8 <= text.size(); position += 8) {
        hash = (hash ^ Words<Fold>::At(text.data() + position)) * kMultiplier;
    }
    if (position < text.size()) {
        hash = (hash ^ Words<Fold>::Tail(text.data() + position, text.size() - position)) * kMultiplier;
    }
    hash ^= hash >> 32;
    hash *= kMultiplier;
    return hash ^ (hash >> 29);
}

// Whether Text (folded when Fold) equals Stored, a text of the same length.
template <bool Fold>
bool SameText(const char* text, const char* stored, std::size_t count) {
    if (count < 8) return count == 0 || Words<Fold>::Tail(text, count) == TailWord(stored, count);
    for (std::size_t position = 0; position + 8 < count; position += 8) {
        if (Words<Fold>::At(text + position) != Load64(stored + position)) return false;
    }
    return Words<Fold>::At(text + count - 8) == Load64(stored + count - 8);
}

// A spelling's first and last bytes (up to four of each), which are all of
// its bytes when it has at most eight.
std::uint64_t RecentKey(std::string_view spelling) {
    return spelling.empty() ? 0 : TailWord(spelling.data(), spelling.size());
}

// A spelling's length and key mixed, whose high bits (which depend on all
// of the key's) choose its slot among the recently looked up ones.
std::uint64_t RecentHash(std::uint64_t key, std::size_t length) {
    return (key ^ length) * 0x9E3779B97F4A7C15;
}
std::uint64_t RecentHash(std::string_view spelling) {
    return RecentHash(RecentKey(spelling), spelling.size());
}

}  // namespace

NameTable::NameTable() : slots_(kFirstSlots, kUnknown) {
    recent_.fill({0, 0, kUnknown});
    for (std::atomic<NameId>& recent : recentFolded_) recent.store(kUnknown, std::memory_order_relaxed);
    Add({}, kEmpty);
}

NameId NameTable::Intern(std::string_view spelling) {
    spelling = spelling.substr(0, kMaxLength);
    const std::uint64_t key = RecentKey(spelling);
    RecentName& recent = recent_[RecentHash(key, spelling.size()) >> (64 - kRecentSlotBits)];
    // The key holds the whole of a spelling of up to eight bytes.
    if (recent.id != kUnknown && recent.key == key && recent.length == spelling.size() &&
        (spelling.size() <= 8 ||
         SameText<false>(spelling.data(), spellings_[recent.id].data(), spelling.size()))) {
        return recent.id;
    }
    recent = {key, static_cast<std::uint32_t>(spelling.size()), InternAnew(spelling)};
    return recent.id;
}

NameId NameTable::InternAnew(std::string_view spelling) {
    const NameId found = slots_[SlotOf<false>(spelling)];
    if (found != kUnknown) return found;
    if (sealed_) throw std::logic_error("a name was added to a sealed name table: " + std::string(spelling));
    const std::string folded = LowerStr(spelling);
    if (folded == spelling) return Add(Store(spelling), static_cast<NameId>(spellings_.size()));
    // The folded spelling folds to itself, so this goes one level deep only.
    const NameId foldedId = InternAnew(folded);
    return Add(Store(spelling), foldedId);
}

std::vector<NameId> NameTable::NumbersIn(NameTable& other) const {
    std::vector<NameId> numbers;
    numbers.reserve(spellings_.size());
    for (const std::string_view spelling : spellings_) numbers.push_back(other.Intern(spelling));
    return numbers;
}

NameId NameTable::Find(std::string_view spelling) const {
    if (spelling.size() > kMaxLength) return kUnknown;
    return slots_[SlotOf<false>(spelling)];
}

NameId NameTable::FindFolded(std::string_view spelling) const {
    if (spelling.size() > kMaxLength) return kUnknown;
    // The same few names are looked up again and again.
    std::atomic<NameId>& recent = recentFolded_[RecentHash(spelling) >> (64 - kRecentSlotBits)];
    if (const NameId id = recent.load(std::memory_order_relaxed); id != kUnknown) {
        const std::string_view stored = spellings_[id];
        if (stored.size() == spelling.size() && SameText<true>(spelling.data(), stored.data(), spelling.size())) {
            return id;
        }
    }
    // Interning a spelling interns its folded one, which is what this finds.
    const NameId found = slots_[SlotOf<true>(spelling)];
    if (found != kUnknown) recent.store(found, std::memory_order_relaxed);
    return found;
}

template <bool Fold>
std::size_t NameTable::SlotOf(std::string_view spelling) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = HashOf<Fold>(spelling) & mask;; slot = (slot + 1) & mask) {
        const NameId id = slots_[slot];
        if (id == kUnknown) return slot;
        const std::string_view stored = spellings_[id];
        if (stored.size() == spelling.size() && SameText<Fold>(spelling.data(), stored.data(), spelling.size())) {
            return slot;
        }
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
    const auto id = static_cast<NameId>(spellings_.size());
    spellings_.push_back(spelling);
    folded_.push_back(folded);
    slots_[SlotOf<false>(spelling)] = id;
    if (spellings_.size() * 2 > slots_.size()) Grow();
    return id;
}

void NameTable::Grow() {
    slots_.assign(slots_.size() * 2, kUnknown);
    for (NameId id = 0; id < spellings_.size(); ++id) slots_[SlotOf<false>(spellings_[id])] = id;
}

}  // namespace vormel
