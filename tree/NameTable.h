#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace vormel {

// The number of one spelling in the name table.
using NameId = std::uint32_t;

// The spellings of type and attribute names, each kept once with a number,
// so that an object tree holds a name as four bytes and a lookup with ASCII
// letter case ignored compares numbers instead of texts. Every spelling also
// knows the number of its folded spelling ('A'..'Z' lowered, every other
// byte kept); two spellings equal with ASCII case ignored exactly when their
// folded numbers are equal.
//
// There is one table for the whole process (Shared) and it only grows: the
// programs read one tree, which has a few hundred distinct names however
// large it is (a spelling costs its bytes and some 30 more, never more than
// the input that brought it); so no spelling need ever be counted or
// released, a name costs nothing to copy and its view stays valid for the
// whole run. A process that reads many trees (the tests, the fuzzers) keeps
// the names of all of them.
//
// Threads may look names up in one table at once (Find, FindFolded,
// Spelling, Folded) while none adds to it; adding is for one thread only.
// Whoever lets other threads read a table seals it first (a Seal), having
// interned every name that may be added while they read: while sealed, a
// new spelling is refused with std::logic_error instead of moving what the
// readers see, so such a change fails loudly on every run rather than
// racing now and then. A thread that builds objects beside the main one (a
// reader of the second half of a text) puts a table of its own in place
// with a ThreadScope; the numbers in its objects are then those of that
// table until they are renumbered (NumbersIn).
class NameTable {
public:
    // Answer of Find for a spelling that is not in the table; no stored name
    // has this number.
    static constexpr NameId kUnknown = 0xFFFFFFFF;
    // The empty spelling, present from the start.
    static constexpr NameId kEmpty = 0;
    static constexpr std::size_t kMaxLength = 255;

    NameTable();
    NameTable(const NameTable&) = delete;
    NameTable& operator=(const NameTable&) = delete;

    // The table of the calling thread: the process's, unless a ThreadScope
    // has put another in place.
    static NameTable& Shared() {
        NameTable* const own = threadTable_;
        return own != nullptr ? *own : ProcessTable();
    }

    // While it lasts, Shared answers Table on the thread that made it.
    class ThreadScope {
    public:
        explicit ThreadScope(NameTable& table) : previous_(std::exchange(threadTable_, &table)) {}
        ThreadScope(const ThreadScope&) = delete;
        ThreadScope& operator=(const ThreadScope&) = delete;
        ~ThreadScope() { threadTable_ = previous_; }

    private:
        NameTable* previous_;
    };

    // While it lasts, Table takes no new spelling.
    class Seal {
    public:
        explicit Seal(NameTable& table) : table_(table), wasSealed_(std::exchange(table.sealed_, true)) {}
        Seal(const Seal&) = delete;
        Seal& operator=(const Seal&) = delete;
        ~Seal() { table_.sealed_ = wasSealed_; }

    private:
        NameTable& table_;
        bool wasSealed_;
    };

    // For every number of this table, the number of the same spelling in
    // Other, which gets the spellings it lacks.
    std::vector<NameId> NumbersIn(NameTable& other) const;

    // The number of Spelling (cut to its first kMaxLength bytes), added to
    // the table when it is new (std::logic_error while the table is
    // sealed); the same spelling always gets the same one.
    NameId Intern(std::string_view spelling);
    // The number of Spelling if present, else kUnknown (also for a spelling
    // longer than any stored one).
    NameId Find(std::string_view spelling) const;
    // The folded number shared by every present spelling that equals
    // Spelling with ASCII case ignored, or kUnknown when there is none.
    NameId FindFolded(std::string_view spelling) const;

    std::string_view Spelling(NameId id) const { return spellings_[id]; }
    NameId Folded(NameId id) const { return folded_[id]; }
    std::size_t Count() const { return spellings_.size(); }

private:
    static NameTable& ProcessTable() {
        static NameTable table;
        return table;
    }
    static inline thread_local NameTable* threadTable_ = nullptr;

    // Intern without the recent numbers.
    NameId InternAnew(std::string_view spelling);
    // Copies Spelling where it stays until the process ends.
    std::string_view Store(std::string_view spelling);
    NameId Add(std::string_view spelling, NameId folded);
    // The slot of Spelling (folded when Fold) in slots_, or the empty slot
    // where it would go.
    template <bool Fold>
    std::size_t SlotOf(std::string_view spelling) const;
    // Doubles the slots once they are half full.
    void Grow();

    // Blocks of spellings; a block is never moved or freed while the table
    // lives, so the views in spellings_ stay valid.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = 0;
    // By number: the spelling, and the number of its folded spelling (apart,
    // so that lookups scan a dense array of numbers).
    std::vector<std::string_view> spellings_;
    std::vector<NameId> folded_;
    // An open-addressing hash index of spellings_: each slot holds a number
    // or kUnknown; its size is a power of two.
    std::vector<NameId> slots_;
    // The numbers that Intern answered last, by a key made of the length
    // and the first and last bytes (RecentHash): a tree names its
    // attributes with the same few spellings again and again, and a hit
    // spares the hash and the probe (and for a spelling of up to eight
    // bytes, which its key holds whole, the comparison too).
    static constexpr unsigned kRecentSlotBits = 8;
    static constexpr std::size_t kRecentSlots = std::size_t{1} << kRecentSlotBits;
    struct RecentName {
        std::uint64_t key;  // RecentKey of its spelling
        std::uint32_t length;
        NameId id;
    };
    std::array<RecentName, kRecentSlots> recent_;
    bool sealed_ = false;
    // The same for FindFolded: folded numbers, whose spellings are folded.
    // Lookups on several threads share them, and each number found is
    // checked against its spelling before it is used.
    mutable std::array<std::atomic<NameId>, kRecentSlots> recentFolded_;
};

}  // namespace vormel
