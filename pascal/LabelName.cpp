/*
 * Turns a tag into an identifier: letters and digits kept, every other byte "_" plus two hex
 * digits.
 */
#include "pascal/LabelName.h"

namespace vormel {

namespace {

bool IsPlain(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string LabelName(std::string_view tag) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string label = "Label";
    for (char c : tag) {
        if (IsPlain(c)) {
            label += c;
        } else {
            // Unsigned, so a byte above 127 splits into two digits 0-15; a space gives "_20".
            const auto byte = static_cast<unsigned char>(c);
            label += '_';
            label += kHexDigits[byte >> 4];
            label += kHexDigits[byte & 15];
        }
    }
    return label;
}

}  // namespace vormel
