#pragma once

#include <string>
#include <string_view>

#include "common/PackedString.h"
#include "tree/NameTable.h"

namespace vormel {

// One owned name/value pair on its own, as a key to compare attributes by.
// An empty name or value is an absent one; the value accessors cannot tell
// the two apart. The name lives in the shared name table, so its view stays
// valid for the whole run.
class TAttribute {
public:
    TAttribute(std::string_view name, std::string_view value)
        : name_(NameTable::Shared().Intern(name)), value_(value) {}

    std::string GetName() const { return std::string(NameView()); }
    std::string GetValue() const { return value_.Str(); }
    std::string_view NameView() const { return NameTable::Shared().Spelling(name_); }
    std::string_view ValueView() const { return value_.View(); }

private:
    NameId name_;
    PackedString value_;
};

}  // namespace vormel
