/*
 * Builds procedure identifiers from list names byte by byte, and falls back to a numbered name for
 * lists without one.
 */
#include "flowchart/ListIdentifier.h"

#include <algorithm>

#include "common/TextUtils.h"

namespace vormel {

namespace {

constexpr std::size_t kMostBytes = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string MakeIdentifier(std::string_view name) {
    std::string identifier;
    // A name such as "3rd" becomes "_3rd", so the identifier never starts with a digit.
    if (!name.empty() && IsDigit(name.front())) identifier += '_';
    // TranslitChar keeps ASCII letters; digits stay too.
    for (const char c : name) identifier += IsDigit(c) ? c : TranslitChar(c, TextCodePage::Windows1251);
    identifier.resize(std::min(identifier.size(), kMostBytes));
    return identifier;
}

std::string ListIdentifier(std::string_view listName, int index) {
    // Index 0 gives "List1".
    if (listName.empty()) return "List" + std::to_string(index + 1);
    return MakeIdentifier(listName);
}

}  // namespace vormel
