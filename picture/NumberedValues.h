#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "flowchart/NumberedAttributes.h"
#include "tree/DataObject.h"
#include "tree/NameMemo.h"

namespace vormel {

// The values of the numbered attributes of a few stems ("Left0", "Top0",
// ...) of one data object at a time, read as GetAttribute(Stem + number)
// reads them: ASCII letter case ignored in the stem, the first attribute of
// a name wins, a missing one reads as empty. One reader serves object after
// object without allocating again.
class NumberedValues {
public:
    // Stems must not be empty.
    explicit NumberedValues(std::initializer_list<std::string_view> stems);

    // Finds the numbered attributes of Object, which must outlive the
    // lookups.
    void Read(const TDataObject& object);
    // The value of Stems[Stem] followed by Number; a view good until the
    // object changes.
    std::string_view Value(std::size_t stem, int number) const;

private:
    // A numbered attribute of one stem: the stem's index and the number.
    struct StemNumber {
        std::size_t stem;
        int number;
    };
    using StemNumbers = std::vector<StemNumber>;

    // For each name, what it numbers of every stem; worked out once per
    // spelling.
    NameMemo<StemNumbers> numbersByName_;
    const TDataObject* object_ = nullptr;
    // The attributes of each stem, sorted by number.
    std::vector<std::vector<NumberedAttribute>> itemsByStem_;
};

}  // namespace vormel
