#include "picture/NumberedValues.h"

#include <span>

#include "common/TextUtils.h"

namespace vormel {

void NumberedValues::Read(const TDataObject& object) {
    object_ = &object;
    items_.clear();
    starts_.clear();
    for (const std::string_view stem : stems_) {
        starts_.push_back(items_.size());
        const char first = LowerChar(stem.front());
        for (int i = 0; i < object.AttributeCount(); ++i) {
            // Most names are passed over at their first letter.
            const std::string_view name = object.AttributeNameView(i);
            if (name.empty() || LowerChar(name.front()) != first) continue;
            const int number = AttributeNumber(name, stem);
            if (number >= 0) items_.push_back({number, i});
        }
        KeepFirstOfEachNumber(items_, starts_.back());
    }
    starts_.push_back(items_.size());
}

std::string_view NumberedValues::Value(std::size_t stem, int number) const {
    const std::span<const NumberedAttribute> items(items_.data() + starts_[stem], starts_[stem + 1] - starts_[stem]);
    const int index = FindNumber(items, number);
    return index >= 0 ? object_->AttributeValueView(index) : std::string_view();
}

}  // namespace vormel
