#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "flowchart/ElementKind.h"
#include "flowchart/NumberedAttributes.h"
#include "flowchart/TagTable.h"
#include "pascal/ElementLines.h"
#include "tree/DataObject.h"
#include "tree/NameMemo.h"

namespace vormel {

// What the generator reads of one child of a list. Attributes are kept as
// indexes (-1: missing), each the first of its name as a lookup by name
// finds it. Of a connector only its tag and TagEnd are read.
struct ElementRow {
    TDataObject* object;
    int tag;
    int tagEnd;
    int name;
    int label;  // "__Label"
    int inputs;                  // the "Inputs" count as StrToInt reads it
    std::int16_t strings;        // the "Strings" count, 16 bits (ShortNumber)
    std::int16_t outputs;        // the "Outputs" count, likewise
    int firstLine, lineCount;    // its String attributes in the row's list
    int firstOutput, outputCount;  // its Output attributes likewise
    TagKey tagEndKey;
    ElementKind kind;
    bool exactType;  // the type is spelled exactly as the vocabulary has it
    bool processed;  // "__Processed" is not empty
};

// The children of one list read once, each in a single pass over its
// attributes, into flat rows in child order, so that the generator never
// searches an element's attributes again. Lookups by tag answer as
// FindChild would: ASCII letter case folded unless the list is case
// sensitive, the first match in child order, a child without "Tag" has the
// empty tag. Views it hands out are valid until an attribute is added to
// their element.
class ListRows {
public:
    // What WayEnd gives for a way whose connector or end is missing.
    static constexpr int kNoConnector = -1;
    static constexpr int kNowhere = -2;

    ListRows() = default;
    explicit ListRows(const TDataObject& list) { Read(list); }

    // Reads the rows of List in place of the ones before, keeping their
    // room.
    void Read(const TDataObject& list);

    int Count() const { return static_cast<int>(rows_.size()); }
    const ElementRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    TDataObject& Object(int row) const { return *Row(row).object; }

    std::string_view Tag(int row) const { return Value(row, Row(row).tag); }
    std::string_view TagEnd(int row) const { return Value(row, Row(row).tagEnd); }
    std::string_view Name(int row) const { return Value(row, Row(row).name); }
    std::string_view Label(int row) const { return Value(row, Row(row).label); }
    ElementLines Lines(int row) const;
    // The tag of output Number (0-based); empty when missing.
    std::string_view Output(int row, int number) const;

    // The first element of type "Entry" (exactly so in a case-sensitive
    // list), or -1.
    int Entry() const { return entry_; }
    // The first connector tagged Tag, or -1.
    int Connector(std::string_view tag) const { return tags_.Connector(tag); }
    // The first element of any type tagged Tag, or -1.
    int Element(std::string_view tag) const { return tags_.Element(tag); }
    // Where output Number of Row leads: the first connector tagged as the
    // output (kNoConnector when there is none), then the first element
    // tagged as that connector's TagEnd (kNowhere when there is none).
    int WayEnd(int row, int number) const;

    // Adds "__Label" = Label to the element; the row's label is still the
    // first one the element has.
    void AttachLabel(int row, std::string_view label);

private:
    // What an element's attribute is to a row, told by its name.
    struct AttributeRole {
        enum class Kind : std::uint8_t {
            None,
            Tag,
            TagEnd,
            Name,
            Inputs,
            Strings,
            Outputs,
            Label,
            Processed,
            Line,
            Output
        };
        Kind kind = Kind::None;
        int number = -1;  // of a line (String<N>) or an output (Output<N>)
        static AttributeRole Of(std::string_view name);
    };
    // What an element is, told by its type.
    struct TypeRole {
        ElementKind kind;
        bool exactType;
        static TypeRole Of(std::string_view type);
    };

    void ReadRow(TDataObject& child, bool caseSensitive);
    std::span<const NumberedAttribute> OutputsOf(const ElementRow& row) const;
    std::string_view Value(int row, int attribute) const;

    std::vector<ElementRow> rows_;
    std::vector<NumberedAttribute> lines_;
    std::vector<NumberedAttribute> outputs_;
    std::vector<TagKey> outputKeys_;  // the keys of the output tags, by output
    TagKey emptyKey_;                 // the key of a missing output's tag
    TagTable tags_;
    int entry_ = -1;
    NameMemo<AttributeRole> attributeRoles_{AttributeRole::Of};
    NameMemo<TypeRole> typeRoles_{TypeRole::Of};
};

}  // namespace vormel
