#include "flowchart/NumberedAttributes.h"

#include <algorithm>

#include "common/TextUtils.h"

namespace vormel {

namespace {

// Nine digits always fit an int; callers ask for 16-bit numbers only.
constexpr std::size_t kMostDigits = 9;

// The number that Digits spell in the form IntToStr writes, or -1.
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

bool ByNumber(const NumberedAttribute& a, const NumberedAttribute& b) { return a.number < b.number; }

}  // namespace

int AttributeNumber(std::string_view name, std::string_view base) {
    if (name.size() <= base.size() || !EqualFolded(name.substr(0, base.size()), base)) return -1;
    return NumberOf(name.substr(base.size()));
}

void KeepFirstOfEachNumber(std::vector<NumberedAttribute>& items, std::size_t from) {
    const auto begin = items.begin() + static_cast<std::ptrdiff_t>(from);
    // Mostly the numbers come in order, one attribute each, and there is
    // nothing to sort. Otherwise attributes of one number keep their order,
    // so the first of each number comes first and the rest are dropped.
    const auto notAfter = [](const NumberedAttribute& a, const NumberedAttribute& b) { return a.number >= b.number; };
    if (std::adjacent_find(begin, items.end(), notAfter) == items.end()) return;
    std::stable_sort(begin, items.end(), ByNumber);
    const auto sameNumber = [](const auto& a, const auto& b) { return a.number == b.number; };
    items.erase(std::unique(begin, items.end(), sameNumber), items.end());
}

const NumberedAttribute* FindNumbered(std::span<const NumberedAttribute> items, int number) {
    if (number < 0) return nullptr;
    const auto at = static_cast<std::size_t>(number);
    if (at < items.size() && items[at].number == number) return &items[at];
    const auto found = std::lower_bound(items.begin(), items.end(), NumberedAttribute{number, 0}, ByNumber);
    return found != items.end() && found->number == number ? &*found : nullptr;
}

int FindNumber(std::span<const NumberedAttribute> items, int number) {
    const NumberedAttribute* const found = FindNumbered(items, number);
    return found != nullptr ? found->index : -1;
}

}  // namespace vormel
