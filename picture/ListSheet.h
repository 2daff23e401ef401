#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "flowchart/NumberedAttributes.h"
#include "flowchart/TagTable.h"
#include "tree/DataObject.h"
#include "tree/NameMemo.h"

namespace vormel {

// What the drawing reads of the children of one list, each child in a single
// pass over its attributes: the attributes it reads by name, the numbered
// ones ("String0", "Output0", a knee's "Left0" ...), and the tags, in a
// table that finds children as the generator finds them. Every attribute
// read is the first of its name, ASCII letter case ignored, as GetAttribute
// finds it; a missing one reads as empty. Values are read from the children
// when asked for, so attributes added later do not disturb them; the list
// itself must not change.
class ListSheet {
public:
    enum class Field : std::uint8_t {
        Tag,
        TagStart,
        TagEnd,
        Name,
        Strings,
        Outputs,
        Knees,
        Left,
        Top,
        Width,
        Height,
        ArrowX,
        ArrowY,
    };
    // The numbered attributes: a text line, an output, the four ends of a
    // knee.
    enum class Series : std::uint8_t { Line, Output, KneeLeft, KneeTop, KneeRight, KneeBottom };

    explicit ListSheet(const TDataObject& list);
    ListSheet(const ListSheet&) = delete;
    ListSheet& operator=(const ListSheet&) = delete;

    int Count() const { return static_cast<int>(rows_.size()); }
    int AttributeCount(int child) const {
        return rows_[static_cast<std::size_t>(child)].object->AttributeCount();
    }
    std::string_view Value(int child, Field field) const;
    // The value of attribute Number of Series: ("String3") is Line, 3.
    std::string_view Numbered(int child, Series series, int number) const;
    // The text lines of Child, "String0" on, as many as "Strings" counts but
    // no more than the child has attributes, into Lines.
    void ReadLines(int child, std::vector<std::string_view>& lines) const;

    // The first child, or the first connector, tagged Tag; -1 when there is
    // none.
    int Element(std::string_view tag) const { return tags_.Element(tag); }
    int Connector(std::string_view tag) const { return tags_.Connector(tag); }

private:
    static constexpr std::size_t kFields = static_cast<std::size_t>(Field::ArrowY) + 1;
    static constexpr std::size_t kSeries = static_cast<std::size_t>(Series::KneeBottom) + 1;

    // What an attribute is to the drawing, told by its name: a field, a
    // numbered attribute of a series, or nothing.
    struct Role {
        enum class Kind : std::uint8_t { None, Field, Series } kind = Kind::None;
        std::uint8_t which = 0;  // the field or the series
        int number = -1;         // of a numbered attribute
        static Role Of(std::string_view name);
    };
    struct Row {
        const TDataObject* object;
        std::array<int, kFields> fields;           // attribute indexes, -1: missing
        std::array<int, kSeries + 1> seriesStart;  // series s owns numbered_[start[s] .. start[s + 1])
    };

    void ReadRow(const TDataObject& child, bool caseSensitive);
    std::string_view ValueAt(int child, int attribute) const;

    std::vector<Row> rows_;
    std::vector<NumberedAttribute> numbered_;  // of every series of every child, sorted by number
    std::array<std::vector<NumberedAttribute>, kSeries> pending_;  // one child's, as they come
    NameMemo<Role> roles_{Role::Of};
    TagTable tags_;
};

}  // namespace vormel
