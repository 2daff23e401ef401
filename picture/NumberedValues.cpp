#include "picture/NumberedValues.h"

#include "common/TextUtils.h"

namespace vormel {

void NumberedValues::Read(const TDataObject& object) {
    object_ = &object;
    for (std::vector<NumberedAttribute>& items : itemsByStem_) items.clear();
    // One pass over the names; most of them are passed over at their first
    // letter.
    for (int i = 0; i < object.AttributeCount(); ++i) {
        const std::string_view name = object.AttributeNameView(i);
        if (name.empty()) continue;
        const char first = LowerChar(name.front());
        for (std::size_t stem = 0; stem < stems_.size(); ++stem) {
            if (LowerChar(stems_[stem].front()) != first) continue;
            const int number = AttributeNumber(name, stems_[stem]);
            if (number >= 0) itemsByStem_[stem].push_back({number, i});
        }
    }
    for (std::vector<NumberedAttribute>& items : itemsByStem_) KeepFirstOfEachNumber(items, 0);
}

std::string_view NumberedValues::Value(std::size_t stem, int number) const {
    const int index = FindNumber(itemsByStem_[stem], number);
    return index >= 0 ? object_->AttributeValueView(index) : std::string_view();
}

}  // namespace vormel
