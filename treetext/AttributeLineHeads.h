#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodeGenerator.h"
#include "tree/NameTable.h"

namespace vormel {

// The start of an attribute line up to its value, by the number of its
// name and its depth: the indentation, the name and " = " with the opening
// quote. A tree names millions of attributes with a few hundred spellings
// at a few depths, so each head is made once and then copied whole.
class AttributeLineHeads {
public:
    // Depths from this on are made anew for every line.
    static constexpr int kKeptDepths = 16;

    // Good until the next call.
    std::string_view Head(NameId name, int depth) {
        if (depth < 0 || depth >= kKeptDepths) return Make(scratch_, name, depth);
        std::vector<std::string>& byName = kept_[static_cast<std::size_t>(depth)];
        if (name >= byName.size()) byName.resize(name + std::size_t{1});
        std::string& head = byName[name];
        // A made head is never empty: it ends with the quote.
        return head.empty() ? Make(head, name, depth) : head;
    }

private:
    static std::string_view Make(std::string& head, NameId name, int depth) {
        head.assign(TCodeGenerator::Indentation(depth));
        head.append("  ");
        head.append(NameTable::Shared().Spelling(name));
        head.append(" = \"");
        return head;
    }

    std::vector<std::string> kept_[kKeptDepths];
    std::string scratch_;
};

}  // namespace vormel
