#pragma once

#include <vector>
#include <utility>

#include "common/RunTimeError.h"

namespace vormel {

// Most entries one list may hold; one more is run-time error 214.
inline constexpr int kMaxCollectionSize = 16380;

// A list that keeps its entries in the order of addition and finds them by a
// linear search with an overridable three-way comparison. The entries are
// values that own what they hold (a moved-in object, a unique_ptr), so
// destroying the list releases every entry. The base comparison is abstract:
// a plain collection is only appended to and read by index.
template <class Item>
class TKeyedCollection {
public:
    TKeyedCollection() = default;
    TKeyedCollection(const TKeyedCollection&) = delete;
    TKeyedCollection& operator=(const TKeyedCollection&) = delete;
    TKeyedCollection(TKeyedCollection&&) noexcept = default;
    TKeyedCollection& operator=(TKeyedCollection&&) noexcept = default;
    virtual ~TKeyedCollection() = default;

    // When True, Insert stores an item even if an equal one is present.
    bool allowDuplicates = false;

    int Count() const { return static_cast<int>(items_.size()); }

    // Index outside 0..Count-1 is run-time error 213.
    const Item& ItemAt(int index) const {
        CheckIndex(index, Count() - 1);
        return items_[static_cast<std::size_t>(index)];
    }
    Item& ItemAt(int index) {
        CheckIndex(index, Count() - 1);
        return items_[static_cast<std::size_t>(index)];
    }

    // Stores the item at Index, shifting the later entries up. Index outside
    // 0..Count is run-time error 213, a full list 214.
    void AtInsert(int index, Item item) {
        CheckIndex(index, Count());
        if (Count() >= kMaxCollectionSize) throw RunTimeError(RunTimeError::kCollectionOverflow);
        items_.insert(items_.begin() + index, std::move(item));
    }

    // Appends without any comparison; the result is Count after the addition.
    int Append(Item item) { return Emplace(std::move(item)); }

    // Appends an item made from Arguments; the result is Count after the
    // addition. A full list is run-time error 214.
    template <class... Arguments>
    int Emplace(Arguments&&... arguments) {
        if (Count() >= kMaxCollectionSize) throw RunTimeError(RunTimeError::kCollectionOverflow);
        items_.emplace_back(std::forward<Arguments>(arguments)...);
        return Count();
    }

    // The first entry, in insertion order, that compares equal to Key gives
    // Index and True; otherwise Index is Count and the answer False.
    bool Search(const Item& key, int& index) const {
        for (int i = 0; i < Count(); ++i) {
            if (Compare(items_[static_cast<std::size_t>(i)], key) == 0) {
                index = i;
                return true;
            }
        }
        index = Count();
        return false;
    }

    // Appends the item unless an equal one is present and duplicates are not
    // allowed; then nothing is stored, the item stays with the caller and the
    // answer is False.
    bool Insert(Item& item) {
        int index = 0;
        if (Search(item, index) && !allowDuplicates) return false;
        Append(std::move(item));
        return true;
    }

    // Negative, 0 or positive; abstract here (run-time error 211). Not a pure
    // virtual function: a plain collection must be buildable, and a search on
    // it must end with that run-time error.
    virtual int Compare(const Item& /*key1*/, const Item& /*key2*/) const {
        throw RunTimeError(RunTimeError::kAbstractCall);
    }

protected:
    std::vector<Item>& Items() { return items_; }
    const std::vector<Item>& Items() const { return items_; }

private:
    static void CheckIndex(int index, int highest) {
        if (index < 0 || index > highest) throw RunTimeError(RunTimeError::kRangeError);
    }

    std::vector<Item> items_;
};

}  // namespace vormel
