/*
 * Reads each child of a list into an ElementRow in one pass over its attributes, each attribute's
 * role looked up through a NameMemo. String and Output attributes go into two flat vectors shared
 * by all rows, each row owning one contiguous slice. Output and TagEnd values become TagTable
 * keys, so WayEnd goes from output to connector to element by key alone. Read clears the previous
 * list and comes before any lookup.
 */
#include "pascal/ListRows.h"

#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"
#include "pascal/ElementText.h"

namespace vormel {

namespace {

// Where a row wants an attribute: the first one of each name.
void TakeFirst(int& field, int index) {
    // Later attributes of the same role leave the first index in place, as a lookup by name would.
    if (field < 0) field = index;
}

// The attribute indexes of the counts and the mark, read into numbers once
// the whole element is seen.
struct CountAttributes {
    int strings = -1;
    int inputs = -1;
    int outputs = -1;
    int processed = -1;
};

}  // namespace

void ListRows::Read(const TDataObject& list) {
    const auto children = static_cast<std::size_t>(list.ChildCount());
    rows_.clear();
    rows_.reserve(children);
    lines_.clear();
    outputs_.clear();
    outputKeys_.clear();
    // Reset before emptyKey_ is taken, so that key belongs to the new table.
    tags_.Reset(list.caseSensitive, children);
    emptyKey_ = tags_.KeyOf({});
    entry_ = -1;
    for (int i = 0; i < list.ChildCount(); ++i) ReadRow(*list.Child(i), list.caseSensitive);
}

ListRows::AttributeRole ListRows::AttributeRole::Of(std::string_view name) {
    using enum Kind;
    // Fixed names match with case folded and are tried before the numbered stems.
    for (const auto& [spelling, kind] :
         {std::pair{kTagAttribute, Tag}, std::pair{kTagEndAttribute, TagEnd}, std::pair{kNameAttribute, Name},
          std::pair{kInputsCount, Inputs}, std::pair{kStringsCount, Strings},
          std::pair{kOutputsCount, Outputs}, std::pair{kLabelMark, Label},
          std::pair{kProcessedMark, Processed}}) {
        if (EqualFolded(name, spelling)) return {kind};
    }
    // A name AttributeNumber numbers after the stem, e.g. String3, becomes a line role with that
    // number.
    if (const int number = AttributeNumber(name, kStringStem); number >= 0) return {Line, number};
    if (const int number = AttributeNumber(name, kOutputStem); number >= 0) return {Output, number};
    return {};
}

ListRows::TypeRole ListRows::TypeRole::Of(std::string_view type) {
    const ElementKind kind = KindOfType(type);
    // A known kind whose type is spelled otherwise than TypeNameOf gives exactType false.
    return {kind, kind != ElementKind::Other && type == TypeNameOf(kind)};
}

// One pass over the attributes, each told by the number of its name. A
// connector's pass ends with its tag and TagEnd.
void ListRows::ReadRow(TDataObject& child, bool caseSensitive) {
    const TypeRole type = typeRoles_.Of(child.TypeNumber());
    const int index = Count();
    // Filled where it stands: a row built aside and copied in stalls on
    // its own stores.
    ElementRow& row = rows_.emplace_back(
        ElementRow{&child, -1, -1, -1, -1, 0, 0, 0, static_cast<int>(lines_.size()), 0,
                   static_cast<int>(outputs_.size()), 0, TagKey{}, type.kind, type.exactType, false});
    const bool connector = row.kind == ElementKind::Connector;
    CountAttributes counts;
    const std::span<const AttributeRecord> attributes = child.Attributes().Records();
    const int count = static_cast<int>(attributes.size());
    // A connector stops once its Tag and TagEnd are found; with them at indexes 0 and 1, only two
    // attributes are read.
    for (int i = 0; i < count && !(connector && row.tag >= 0 && row.tagEnd >= 0); ++i) {
        const AttributeRole& role = attributeRoles_.Of(attributes[static_cast<std::size_t>(i)].name);
        switch (role.kind) {
            case AttributeRole::Kind::None: break;
            case AttributeRole::Kind::Tag: TakeFirst(row.tag, i); break;
            case AttributeRole::Kind::TagEnd: TakeFirst(row.tagEnd, i); break;
            case AttributeRole::Kind::Name: TakeFirst(row.name, i); break;
            case AttributeRole::Kind::Inputs: TakeFirst(counts.inputs, i); break;
            case AttributeRole::Kind::Strings: TakeFirst(counts.strings, i); break;
            case AttributeRole::Kind::Outputs: TakeFirst(counts.outputs, i); break;
            case AttributeRole::Kind::Label: TakeFirst(row.label, i); break;
            case AttributeRole::Kind::Processed: TakeFirst(counts.processed, i); break;
            // Numbered attributes are appended in attribute order; duplicates are left to
            // KeepFirstOfEachNumber below.
            case AttributeRole::Kind::Line: lines_.push_back({role.number, i}); break;
            case AttributeRole::Kind::Output: outputs_.push_back({role.number, i}); break;
        }
    }
    const auto value = [&child](int attribute) {
        return attribute >= 0 ? child.AttributeValueView(attribute) : std::string_view();
    };
    // Only this row's slice, from firstLine on, is trimmed, and the counts below measure it
    // afterwards.
    KeepFirstOfEachNumber(lines_, static_cast<std::size_t>(row.firstLine));
    KeepFirstOfEachNumber(outputs_, static_cast<std::size_t>(row.firstOutput));
    row.lineCount = static_cast<int>(lines_.size()) - row.firstLine;
    row.outputCount = static_cast<int>(outputs_.size()) - row.firstOutput;
    // One key per kept output, so outputKeys_ stays parallel to outputs_ and WayEnd can index both
    // by the same position.
    for (const NumberedAttribute& output : OutputsOf(row)) outputKeys_.push_back(tags_.KeyOf(value(output.index)));
    row.tagEndKey = tags_.KeyOf(value(row.tagEnd));
    row.inputs = StrToInt(value(counts.inputs));
    row.strings = ShortNumber(value(counts.strings));
    row.outputs = ShortNumber(value(counts.outputs));
    // Any non-empty value counts, "0" included.
    row.processed = !value(counts.processed).empty();

    // FindChild compares the type exactly in a case-sensitive list.
    const bool typeMatches = row.exactType || !caseSensitive;
    // Only the first Entry whose type matches under the list's case rule.
    if (typeMatches && row.kind == ElementKind::Entry && entry_ < 0) entry_ = index;
    // A child without Tag is added under the empty key; it counts as a connector only when its
    // type matches.
    tags_.Add(child, row.tag, tags_.KeyOf(value(row.tag)), typeMatches && connector);
}

ElementLines ListRows::Lines(int row) const {
    const ElementRow& element = Row(row);
    // Count is the "Strings" count, not lineCount: with Strings = 2 and String0 to String4,
    // Count() gives 2 though five lines are kept.
    return ElementLines(*element.object,
                        std::span(lines_).subspan(static_cast<std::size_t>(element.firstLine),
                                                  static_cast<std::size_t>(element.lineCount)),
                        element.strings, row);
}

std::string_view ListRows::Output(int row, int number) const {
    const NumberedAttribute* const output = FindNumbered(OutputsOf(Row(row)), number);
    return output != nullptr ? Value(row, output->index) : std::string_view();
}

int ListRows::WayEnd(int row, int number) const {
    const NumberedAttribute* const output = FindNumbered(OutputsOf(Row(row)), number);
    // The pointer difference is the output's position in outputs_, the same in outputKeys_; a
    // missing output looks up the empty tag.
    const TagKey& key = output != nullptr ? outputKeys_[static_cast<std::size_t>(output - outputs_.data())] : emptyKey_;
    const int connector = tags_.Connector(key, [&] { return Output(row, number); });
    if (connector < 0) return kNoConnector;
    // A connector without TagEnd looks up the empty key.
    const int end = tags_.Element(Row(connector).tagEndKey, [&] { return TagEnd(connector); });
    return end >= 0 ? end : kNowhere;
}

std::span<const NumberedAttribute> ListRows::OutputsOf(const ElementRow& row) const {
    return std::span(outputs_).subspan(static_cast<std::size_t>(row.firstOutput),
                                       static_cast<std::size_t>(row.outputCount));
}

void ListRows::AttachLabel(int row, std::string_view label) {
    ElementRow& element = rows_[static_cast<std::size_t>(row)];
    element.object->AddAttribute(kLabelMark, label);
    // The new attribute is taken as the last one; TakeFirst keeps an existing label, so e.g. a
    // label already at index 2 stays.
    TakeFirst(element.label, element.object->AttributeCount() - 1);
}

std::string_view ListRows::Value(int row, int attribute) const {
    return attribute >= 0 ? Object(row).AttributeValueView(attribute) : std::string_view();
}

}  // namespace vormel
