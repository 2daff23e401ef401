/*
 * kSpellings holds the spelling of each Field in enum order, so a Field's value is its index.
 * Classify tries the whole name against the unnumbered spellings first. Failing that, it splits
 * off the trailing digits as an item number and matches the rest against the stems. Learn
 * classifies only the names added to the shared NameTable since its last call, so Of pays for each
 * name once.
 */
#include "project/FieldNames.h"

#include <array>

#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"

namespace vormel {

namespace {

// The order must follow enum Field, since Classify and Spelling index this array by the field's
// value; the array size checks only the count.
constexpr std::array<std::string_view, kFieldCount> kSpellings = {
    kVersionAttribute, kNameAttribute,    kDateAttribute,     kFileAttribute,     kPagesAttribute,
    kAuthorAttribute,  kCodeAttribute,    kVisibleAttribute,  kPositionAttribute, kTagAttribute,
    kTopAttribute,     kLeftAttribute,    kHeightAttribute,   kWidthAttribute,    kArrowXAttribute,
    kArrowYAttribute,  kTopLeftAttribute, kTagStartAttribute, kTagEndAttribute,   kTopStartAttribute,
    kTopEndAttribute,  kKneesAttribute,   kStringsCount,      kInputsCount,       kOutputsCount,
    kStringStem,       kInputStem,        kOutputStem,        kKneeLeftStem,      kKneeTopStem,
    kKneeRightStem,    kKneeBottomStem,   kKneeTypeStem,
};

// Item numbers have no leading zeros and stay far below this many digits.
constexpr std::size_t kMaxNumberDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The item number that Digits spell, or -1 when they spell none.
std::int32_t ItemNumber(std::string_view digits) {
    // "0" is item 0, but "07" and "00" spell no item. Nine digits at most keep the value below
    // 1,000,000,000, within int32.
    const bool wellFormed =
        !digits.empty() && digits.size() <= kMaxNumberDigits && (digits[0] != '0' || digits.size() == 1);
    if (!wellFormed) return -1;
    std::int32_t number = 0;
    for (char digit : digits) number = number * 10 + (digit - '0');
    return number;
}

NamedField Classify(std::string_view spelling) {
    // A whole-name match is tried first, so a fixed field's spelling is never read as a stem
    // followed by a number.
    for (int i = 0; i < static_cast<int>(kFirstNumbered); ++i) {
        if (EqualFolded(spelling, kSpellings[static_cast<std::size_t>(i)])) return {static_cast<Field>(i), 0};
    }
    std::size_t stemLength = spelling.size();
    while (stemLength > 0 && IsDigit(spelling[stemLength - 1])) --stemLength;
    const std::int32_t number = ItemNumber(spelling.substr(stemLength));
    if (number < 0) return {};
    const std::string_view stem = spelling.substr(0, stemLength);
    for (int i = static_cast<int>(kFirstNumbered); i < kFieldCount; ++i) {
        if (EqualFolded(stem, kSpellings[static_cast<std::size_t>(i)])) {
            return {static_cast<Field>(i), number};
        }
    }
    return {};
}

}  // namespace

std::string_view FieldNames::Spelling(Field field) {
    // Unknown has no entry, since it equals kFieldCount, one past the end of the array; it gets an
    // empty view.
    return field == Field::Unknown ? std::string_view{} : kSpellings[static_cast<std::size_t>(field)];
}

// Every name the table has come to hold since the last call.
void FieldNames::Learn() {
    const NameTable& table = NameTable::Shared();
    // Name ids are dense from 0 and known_ grows in id order, so known_[id] always classifies name
    // id.
    for (std::size_t id = known_.size(); id < table.Count(); ++id) {
        known_.push_back(Classify(table.Spelling(static_cast<NameId>(id))));
    }
}

}  // namespace vormel
