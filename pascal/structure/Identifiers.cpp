/*
 * Gathers from every line of every row of a list each run of letters, digits and underscores into
 * one set, lowercased, so repeated words are kept once.
 */
#include "pascal/structure/Identifiers.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace vormel {

namespace {

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Skips characters outside words one at a time, then reads a whole run into one word; for
// "Foo_1+bar" the set gets "foo_1" and "bar".
void AddWords(std::string_view text, std::unordered_set<std::string>& words) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsWordCharacter(text[i])) {
            ++i;
            continue;
        }
        std::string word;
        for (; i < text.size() && IsWordCharacter(text[i]); ++i) {
            // The cast to unsigned char keeps tolower defined for bytes above 127.
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        }
        words.insert(std::move(word));
    }
}

}  // namespace

std::unordered_set<std::string> IdentifiersIn(const ListRows& rows) {
    std::unordered_set<std::string> words;
    for (int row = 0; row < rows.Count(); ++row) {
        const ElementLines lines = rows.Lines(row);
        // A process writes its first line even where its count says none.
        for (int line = 0; line < std::max(lines.Count(), 1); ++line) AddWords(lines.Line(line), words);
    }
    return words;
}

}  // namespace vormel
