/*
 * Reads each child of a list once into a row of attribute indexes rather than values, so a later
 * lookup is just an index into that child's attributes. Attribute names are classified through a
 * memo of roles. The numbered attributes of every child are gathered into one shared array cut by
 * per-row ranges, and each child's tag enters the tag table as its row is read.
 */
#include "picture/ListSheet.h"

#include <algorithm>
#include <utility>

#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"
#include "flowchart/ListIndex.h"

namespace vormel {

ListSheet::ListSheet(const TDataObject& list) {
    const auto children = static_cast<std::size_t>(list.ChildCount());
    rows_.reserve(children);
    // Sized for every child and keyed by the list's case sensitivity before any row adds a tag.
    tags_.Reset(list.caseSensitive, children);
    for (int i = 0; i < list.ChildCount(); ++i) ReadRow(*list.Child(i), list.caseSensitive);
}

ListSheet::Role ListSheet::Role::Of(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, Field>, kFields> kFieldNames = {{
        {kTagAttribute, Field::Tag},
        {kTagStartAttribute, Field::TagStart},
        {kTagEndAttribute, Field::TagEnd},
        {kNameAttribute, Field::Name},
        {kStringsCount, Field::Strings},
        {kOutputsCount, Field::Outputs},
        {kKneesAttribute, Field::Knees},
        {kLeftAttribute, Field::Left},
        {kTopAttribute, Field::Top},
        {kWidthAttribute, Field::Width},
        {kHeightAttribute, Field::Height},
        {kArrowXAttribute, Field::ArrowX},
        {kArrowYAttribute, Field::ArrowY},
    }};
    constexpr std::array<std::pair<std::string_view, Series>, kSeries> kSeriesStems = {{
        {kStringStem, Series::Line},
        {kOutputStem, Series::Output},
        {kKneeLeftStem, Series::KneeLeft},
        {kKneeTopStem, Series::KneeTop},
        {kKneeRightStem, Series::KneeRight},
        {kKneeBottomStem, Series::KneeBottom},
    }};
    // Exact field names are tried before series stems, so a name that is a field is never taken as
    // a numbered attribute.
    for (const auto& [spelling, field] : kFieldNames) {
        if (EqualFolded(name, spelling)) return {Kind::Field, static_cast<std::uint8_t>(field)};
    }
    for (const auto& [stem, series] : kSeriesStems) {
        // A name counts as numbered when AttributeNumber finds a number after the stem; "String3",
        // for instance, gives Line, 3.
        if (const int number = AttributeNumber(name, stem); number >= 0)
            return {Kind::Series, static_cast<std::uint8_t>(series), number};
    }
    // Any other name plays no part in the drawing.
    return {};
}

void ListSheet::ReadRow(const TDataObject& child, bool caseSensitive) {
    Row& row = rows_.emplace_back();
    row.object = &child;
    row.fields.fill(-1);
    const std::span<const AttributeRecord> attributes = child.Attributes().Records();
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        // Memoised by name, so each distinct attribute name is classified once across all
        // children.
        const Role& role = roles_.Of(attributes[i].name);
        const int index = static_cast<int>(i);
        if (role.kind == Role::Kind::Field) {
            int& field = row.fields[role.which];
            // A later attribute of the same field leaves the first index in place.
            if (field < 0) field = index;
        } else if (role.kind == Role::Kind::Series) {
            pending_[role.which].push_back({role.number, index});
        }
    }
    for (std::size_t series = 0; series < kSeries; ++series) {
        // pending_ holds one child's numbered attributes at a time; clearing it after each series
        // lets the next row start empty while its storage is reused.
        std::vector<NumberedAttribute>& items = pending_[series];
        // Set even for an empty series, so every series has a range, possibly empty.
        row.seriesStart[series] = static_cast<int>(numbered_.size());
        if (items.empty()) continue;
        KeepFirstOfEachNumber(items, 0);
        numbered_.insert(numbered_.end(), items.begin(), items.end());
        items.clear();
    }
    // Closes the last series' range.
    row.seriesStart[kSeries] = static_cast<int>(numbered_.size());

    const int tag = row.fields[static_cast<std::size_t>(Field::Tag)];
    // The row is already in rows_, so Count() - 1 is this child and ValueAt can read its tag; a
    // missing tag reads as empty.
    tags_.Add(child, tag, tags_.KeyOf(ValueAt(Count() - 1, tag)), FoundAsConnector(child, caseSensitive));
}

std::string_view ListSheet::ValueAt(int child, int attribute) const {
    return attribute >= 0 ? rows_[static_cast<std::size_t>(child)].object->AttributeValueView(attribute)
                          : std::string_view();
}

std::string_view ListSheet::Value(int child, Field field) const {
    return ValueAt(child, rows_[static_cast<std::size_t>(child)].fields[static_cast<std::size_t>(field)]);
}

std::string_view ListSheet::Numbered(int child, Series series, int number) const {
    const Row& row = rows_[static_cast<std::size_t>(child)];
    const auto which = static_cast<std::size_t>(series);
    const auto start = static_cast<std::size_t>(row.seriesStart[which]);
    const auto end = static_cast<std::size_t>(row.seriesStart[which + 1]);
    // Searches only this child's slice of the series for the number.
    return ValueAt(child, FindNumber(std::span(numbered_).subspan(start, end - start), number));
}

void ListSheet::ReadLines(int child, std::vector<std::string_view>& lines) const {
    lines.clear();
    // Example: "Strings" of 1000 on a child with 6 attributes reads 6 lines; any line the child
    // lacks is read as empty.
    const int count = std::min(StrToInt(Value(child, Field::Strings)), AttributeCount(child));
    for (int k = 0; k < count; ++k) lines.push_back(Numbered(child, Series::Line, k));
}

}  // namespace vormel
