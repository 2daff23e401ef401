#include "pascal/ListRows.h"

#include "common/TextUtils.h"
#include "pascal/ElementText.h"
#include "tree/FlowchartVocabulary.h"

namespace vormel {

namespace {

// Where a row wants an attribute: the first one of each name.
void TakeFirst(int& field, int index) {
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
    tags_.Reset(list.caseSensitive, children);
    emptyKey_ = tags_.KeyOf({});
    entry_ = -1;
    for (int i = 0; i < list.ChildCount(); ++i) ReadRow(*list.Child(i), list.caseSensitive);
}

// One pass over the attributes; a name is told by its first letter before
// it is compared whole. A connector's pass ends with its tag and TagEnd.
void ListRows::ReadRow(TDataObject& child, bool caseSensitive) {
    const ElementKind kind = KindOfType(child.TypeView());
    const int index = Count();
    // Filled where it stands: a row built aside and copied in stalls on
    // its own stores.
    ElementRow& row = rows_.emplace_back(ElementRow{&child, -1, -1, -1, -1, 0, 0, 0, static_cast<int>(lines_.size()), 0,
                                                    static_cast<int>(outputs_.size()), 0, TagKey{},
                                                    kind, kind != ElementKind::Other && child.TypeView() == TypeNameOf(kind),
                                                    false});
    const bool connector = row.kind == ElementKind::Connector;
    CountAttributes counts;
    for (int i = 0; i < child.AttributeCount() && !(connector && row.tag >= 0 && row.tagEnd >= 0); ++i) {
        const std::string_view name = child.AttributeNameView(i);
        if (name.empty()) continue;
        switch (LowerChar(name.front())) {
        case 't':
            if (EqualFolded(name, kTagAttribute)) TakeFirst(row.tag, i);
            if (EqualFolded(name, kTagEndAttribute)) TakeFirst(row.tagEnd, i);
            break;
        case 'n':
            if (EqualFolded(name, kNameAttribute)) TakeFirst(row.name, i);
            break;
        case 'i':
            if (EqualFolded(name, kInputsCount)) TakeFirst(counts.inputs, i);
            break;
        case 's':
            if (EqualFolded(name, kStringsCount)) TakeFirst(counts.strings, i);
            if (const int number = AttributeNumber(name, kStringStem); number >= 0) lines_.push_back({number, i});
            break;
        case 'o':
            if (EqualFolded(name, kOutputsCount)) TakeFirst(counts.outputs, i);
            if (const int number = AttributeNumber(name, kOutputStem); number >= 0) outputs_.push_back({number, i});
            break;
        case '_':
            if (EqualFolded(name, kLabelMark)) TakeFirst(row.label, i);
            if (EqualFolded(name, kProcessedMark)) TakeFirst(counts.processed, i);
            break;
        default: break;
        }
    }
    const auto value = [&child](int attribute) {
        return attribute >= 0 ? child.AttributeValueView(attribute) : std::string_view();
    };
    KeepFirstOfEachNumber(lines_, static_cast<std::size_t>(row.firstLine));
    KeepFirstOfEachNumber(outputs_, static_cast<std::size_t>(row.firstOutput));
    row.lineCount = static_cast<int>(lines_.size()) - row.firstLine;
    row.outputCount = static_cast<int>(outputs_.size()) - row.firstOutput;
    for (const NumberedAttribute& output : OutputsOf(row)) outputKeys_.push_back(tags_.KeyOf(value(output.index)));
    row.tagEndKey = tags_.KeyOf(value(row.tagEnd));
    row.inputs = StrToInt(value(counts.inputs));
    row.strings = ShortNumber(value(counts.strings));
    row.outputs = ShortNumber(value(counts.outputs));
    row.processed = !value(counts.processed).empty();

    // FindChild compares the type exactly in a case-sensitive list.
    const bool typeMatches = row.exactType || !caseSensitive;
    if (typeMatches && row.kind == ElementKind::Entry && entry_ < 0) entry_ = index;
    tags_.Add(child, row.tag, tags_.KeyOf(value(row.tag)), typeMatches && connector);
}

ElementLines ListRows::Lines(int row) const {
    const ElementRow& element = Row(row);
    return ElementLines(*element.object,
                        std::span(lines_).subspan(static_cast<std::size_t>(element.firstLine),
                                                  static_cast<std::size_t>(element.lineCount)),
                        element.strings);
}

std::string_view ListRows::Output(int row, int number) const {
    const NumberedAttribute* const output = FindNumbered(OutputsOf(Row(row)), number);
    return output != nullptr ? Value(row, output->index) : std::string_view();
}

int ListRows::WayEnd(int row, int number) const {
    const NumberedAttribute* const output = FindNumbered(OutputsOf(Row(row)), number);
    const TagKey& key = output != nullptr ? outputKeys_[static_cast<std::size_t>(output - outputs_.data())] : emptyKey_;
    const int connector = tags_.Connector(key, [&] { return Output(row, number); });
    if (connector < 0) return kNoConnector;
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
    TakeFirst(element.label, element.object->AttributeCount() - 1);
}

std::string_view ListRows::Value(int row, int attribute) const {
    return attribute >= 0 ? Object(row).AttributeValueView(attribute) : std::string_view();
}

}  // namespace vormel
