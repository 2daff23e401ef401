#include "flowchart/ListIdentifier.h"

#include <algorithm>

#include "common/TextUtils.h"

namespace vormel {

namespace {

constexpr std::size_t kMostBytes = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ListIdentifier(std::string_view listName, int index) {
    if (listName.empty()) return "List" + std::to_string(index + 1);
    std::string identifier;
    if (IsDigit(listName.front())) identifier += '_';
    for (const char c : listName) identifier += IsDigit(c) ? c : TranslitChar(c, TextCodePage::Windows1251);
    identifier.resize(std::min(identifier.size(), kMostBytes));
    return identifier;
}

}  // namespace vormel
