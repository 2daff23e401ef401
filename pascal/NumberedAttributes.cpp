#include "pascal/NumberedAttributes.h"

#include <algorithm>
#include <functional>

#include "common/TextUtils.h"

namespace vormel {

namespace {

// Nine digits always fit an int; callers ask for 16-bit numbers only.
constexpr std::size_t kMostDigits = 9;

// The number that Digits spell in the form IntToStr writes (no sign, no
// leading zero), or -1 when they spell none.
int NumberOf(std::string_view digits) {
    if (digits.empty() || digits.size() > kMostDigits) return -1;
    if (digits.size() > 1 && digits.front() == '0') return -1;
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

bool ByNumber(const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; }

}  // namespace

NumberedAttributes::NumberedAttributes(const TDataObject& object, std::string_view base)
    : object_(&object) {
    for (int i = 0; i < object.AttributeCount(); ++i) {
        const std::string_view name = object.AttributeNameView(i);
        if (name.size() <= base.size() || !EqualFolded(name.substr(0, base.size()), base)) continue;
        const int number = NumberOf(name.substr(base.size()));
        if (number >= 0) firstIndex_.emplace_back(number, i);
    }
    // Mostly the numbers come in order, one attribute each, and there is
    // nothing to sort. Otherwise pairs of one number keep their attribute
    // order, so the first attribute of each number comes first and the
    // rest are dropped.
    if (std::adjacent_find(firstIndex_.begin(), firstIndex_.end(), std::not_fn(ByNumber)) == firstIndex_.end()) return;
    std::stable_sort(firstIndex_.begin(), firstIndex_.end(), ByNumber);
    const auto sameNumber = [](const auto& a, const auto& b) { return a.first == b.first; };
    firstIndex_.erase(std::unique(firstIndex_.begin(), firstIndex_.end(), sameNumber), firstIndex_.end());
}

std::string NumberedAttributes::Value(int number) const {
    const auto found = std::lower_bound(firstIndex_.begin(), firstIndex_.end(), std::pair(number, 0), ByNumber);
    if (found == firstIndex_.end() || found->first != number) return {};
    return object_->AttributeValue(found->second);
}

}  // namespace vormel
