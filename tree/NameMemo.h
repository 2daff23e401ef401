#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "tree/NameTable.h"

namespace vormel {

// A value for each name number of NameTable::Shared, worked out from the
// spelling the first time it is asked for: a reader that tells many
// attributes or types apart by their names compares each spelling once.
template <class Value>
class NameMemo {
public:
    using Learn = std::function<Value(std::string_view spelling)>;
    explicit NameMemo(Learn learn) : learn_(std::move(learn)) {}

    const Value& Of(NameId name) {
        if (name >= values_.size()) values_.resize(name + 1);
        std::optional<Value>& value = values_[name];
        if (!value) value = learn_(NameTable::Shared().Spelling(name));
        return *value;
    }

private:
    Learn learn_;
    std::vector<std::optional<Value>> values_;
};

}  // namespace vormel
