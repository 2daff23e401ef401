#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tree/NameTable.h"

namespace vormel {

// The attributes that the objects of a project tree hold, one per field of
// the project file (and Version and Date, which the file does not keep).
// The numbered ones are items of a list: a stem and a number, "String7".
enum class Field : std::uint8_t {
    Version,
    Name,
    Date,
    File,
    Pages,
    Author,
    Code,
    Visible,
    Position,
    Tag,
    Top,
    Left,
    Height,
    Width,
    ArrowX,
    ArrowY,
    TopLeft,
    TagStart,
    TagEnd,
    TopStart,
    TopEnd,
    Knees,
    Strings,
    Inputs,
    Outputs,
    // The numbered attributes, from here on.
    String,
    Input,
    Output,
    KneeLeft,
    KneeTop,
    KneeRight,
    KneeBottom,
    KneeType,
    Unknown,  // no field of any object
};

inline constexpr int kFieldCount = static_cast<int>(Field::Unknown);
inline constexpr Field kFirstNumbered = Field::String;

constexpr bool IsNumbered(Field field) { return field >= kFirstNumbered && field != Field::Unknown; }

// A set of fields: those that an object of one kind holds.
using FieldSet = std::uint64_t;
constexpr FieldSet FieldBit(Field field) { return FieldSet{1} << static_cast<int>(field); }

// What an attribute name stands for: its field and, for a numbered one, the
// item's number (in decimal without leading zeros, as the converter names
// items; "String01" is no item).
struct NamedField {
    Field field = Field::Unknown;
    std::int32_t number = 0;
};

// Tells the field of an attribute name, ASCII letter case ignored, by the
// name's number in NameTable::Shared; each name is looked at once.
class FieldNames {
public:
    NamedField Of(NameId name) {
        if (name >= known_.size()) Learn();
        return name < known_.size() ? known_[name] : NamedField{};
    }

    // The name that stands for Field (and the stem of a numbered one).
    static std::string_view Spelling(Field field);

private:
    void Learn();

    std::vector<NamedField> known_;  // by name number
};

}  // namespace vormel
