/*
 * Reads one object's numbered attributes of several stems. The constructor builds a memo that
 * turns a name into its stem and number pairs once per spelling. Read then gathers, for each stem,
 * the attribute indexes sorted by number, and Value looks one up by number.
 */
#include "picture/NumberedValues.h"

#include "common/TextUtils.h"

namespace vormel {

NumberedValues::NumberedValues(std::initializer_list<std::string_view> stems)
    : numbersByName_([stems = std::vector<std::string_view>(stems)](std::string_view name) {
          StemNumbers numbers;
          for (std::size_t stem = 0; stem < stems.size(); ++stem) {
              if (const int number = AttributeNumber(name, stems[stem]); number >= 0)
                  numbers.push_back({stem, number});
          }
          return numbers;
      }),
      itemsByStem_(stems.size()) {}

void NumberedValues::Read(const TDataObject& object) {
    object_ = &object;
    for (std::vector<NumberedAttribute>& items : itemsByStem_) items.clear();
    // One pass over the names, each told by its number.
    const std::span<const AttributeRecord> attributes = object.Attributes().Records();
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        for (const StemNumber& numbered : numbersByName_.Of(attributes[i].name)) {
            // The attribute's index is kept rather than its value, so Value reads the text from
            // object_ when asked.
            itemsByStem_[numbered.stem].push_back({numbered.number, static_cast<int>(i)});
        }
    }
    // Only one entry is left for each number, so a name that repeats reads as its first attribute.
    for (std::vector<NumberedAttribute>& items : itemsByStem_) KeepFirstOfEachNumber(items, 0);
}

std::string_view NumberedValues::Value(std::size_t stem, int number) const {
    const int index = FindNumber(itemsByStem_[stem], number);
    return index >= 0 ? object_->AttributeValueView(index) : std::string_view();
}

}  // namespace vormel
