/*
 * Start turns to an object and its place. Gather sorts each attribute record into fixed_ by field,
 * or into items_ by stem and number, and refuses fields that are not allowed or are given twice.
 * The accessors then read values by field, checking length, form and range. Each failed check ends
 * in Refuse, which throws FatalError with a line that Where begins by naming the page and element.
 * Calls go Start, Gather, then accessors. Item indexes items_ directly, so an item is read only
 * for a k below a count that Count has checked for that stem.
 */
#include "project/ObjectFields.h"

#include <algorithm>
#include <limits>

#include "common/FatalError.h"
#include "flowchart/FlowchartVocabulary.h"

namespace vormel {

namespace {

// The long fields' 32-bit range is held as int64, so it compares directly with parsed values.
constexpr std::int64_t kLeastLong = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMostLong = std::numeric_limits<std::int32_t>::max();

// A number of more digits than this (leading zeros aside) is beyond every
// field's range.
constexpr std::size_t kMostDigits = 18;

// Value is meaningful only when numeric is set and tooLarge is not. tooLarge with numeric still
// lets a refusal say "out of range" rather than "not a number".
struct DecimalText {
    bool numeric = false;
    bool tooLarge = false;
    std::int64_t value = 0;
};

// An optional minus sign and at least one digit, nothing else. Leading
// zeros count only where they make a number too long for the quick way.
DecimalText ReadDecimal(std::string_view text) {
    // "" and "-" give no digits and so are not numeric. "+5" fails the digit check at '+'.
    const bool negative = !text.empty() && text[0] == '-';
    std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty()) return {};
    if (digits.size() > kMostDigits) {
        // Taking the minimum with size-1 keeps one digit of an all-zero text. A 22-character
        // "0000000000000000000042" has firstNonZero 20, leaves "42" and parses as 42.
        const std::size_t firstNonZero = std::min(digits.find_first_not_of('0'), digits.size() - 1);
        if (digits.size() - firstNonZero > kMostDigits) {
            // The text is still scanned for non-digits so that the refusal can tell a long number
            // from something that is not a number.
            return {.numeric = digits.find_first_not_of("0123456789") == std::string_view::npos,
                    .tooLarge = true};
        }
        digits.remove_prefix(firstNonZero);
    }
    std::int64_t value = 0;
    for (char digit : digits) {
        // Casting to unsigned makes characters below '0' wrap to large values, so the single test
        // against 9 rejects both sides of the digit range.
        const auto figure = static_cast<unsigned>(digit - '0');
        if (figure > 9) return {};
        // At most 18 digits stay below 10^18, under the int64 maximum, so this cannot overflow.
        value = value * 10 + figure;
    }
    return {.numeric = true, .value = negative ? -value : value};
}

}  // namespace

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

void ObjectFields::Start(const TDataObject& object, const ObjectPlace& place) {
    object_ = &object;
    place_ = place;
    // Only the fixed fields are cleared here; Gather resets the item lists.
    fixed_.fill(nullptr);
}

// Every list of the object has room for as many items as it has attributes.
void ObjectFields::Gather(FieldSet allowed) {
    const std::span<const AttributeRecord> records = object_->Attributes().Records();
    strayItems_.fill(nullptr);
    itemCounts_.fill(0);
    itemExtents_.fill(0);
    for (std::size_t stem = 0; stem < kStemCount; ++stem) {
        // Stems that Allowed lacks get empty vectors. Take refuses their items before TakeItem is
        // reached.
        const bool listed = (allowed & FieldBit(static_cast<Field>(Index(kFirstNumbered) + stem))) != 0;
        if (listed) {
            // An object with n attributes can hold a complete list of at most n items per stem.
            // With 3 attributes, "String5" goes to strayItems_.
            items_[stem].assign(records.size(), nullptr);
        } else {
            items_[stem].clear();
        }
    }
    for (const AttributeRecord& record : records) Take(record, allowed);
}

void ObjectFields::Take(const AttributeRecord& record, FieldSet allowed) {
    const NamedField named = names_.Of(record.name);
    // A name no field spells classifies as Unknown and is refused here unless Allowed carries that
    // bit. RefuseAttribute does not return.
    if ((allowed & FieldBit(named.field)) == 0) {
        RefuseAttribute(NameOf(record), "does not belong to a " + object_->GetType());
    }
    if (IsNumbered(named.field)) {
        TakeItem(record, named);
        return;
    }
    const AttributeRecord*& slot = fixed_[Index(named.field)];
    // Records are taken in stored order, so the second of two equal fields is the one named.
    if (slot != nullptr) RefuseAttribute(NameOf(record), "is given twice");
    slot = &record;
}

void ObjectFields::TakeItem(const AttributeRecord& record, NamedField named) {
    const std::size_t stem = StemIndex(named.field);
    const auto number = static_cast<std::size_t>(named.number);
    std::vector<const AttributeRecord*>& items = items_[stem];
    if (number >= items.size()) {
        // Only the first stray of each stem is kept; it is the one CheckItems names.
        if (strayItems_[stem] == nullptr) strayItems_[stem] = &record;
        return;
    }
    if (items[number] != nullptr) RefuseAttribute(NameOf(record), "is given twice");
    items[number] = &record;
    ++itemCounts_[stem];
    // With items 0 and 2 present, the count is 2 and the extent 3, so the fast path in CheckItems
    // fails.
    itemExtents_[stem] = std::max(itemExtents_[stem], number + 1);
}

void ObjectFields::RefuseMissing(Field field) const {
    RefuseAttribute(FieldNames::Spelling(field), "is missing");
}

std::string_view ObjectFields::ShortText(Field field, std::size_t room) const {
    const AttributeRecord& record = Required(field);
    const std::string_view text = ValueOf(record);
    // Room counts bytes. With room 8, "ABCDEFGHIJ" gives "has 10 characters, at most 8 fit".
    if (text.size() > room) RefuseLength(record, "at most " + std::to_string(room) + " fit");
    return text;
}

std::int32_t ObjectFields::Long(Field field) const {
    return static_cast<std::int32_t>(Number(field, kLeastLong, kMostLong));
}

std::int32_t ObjectFields::Count(Field field, std::initializer_list<Field> stems, bool nonNegative) const {
    const AttributeRecord& record = Required(field);
    // With NonNegative set, the lower bound is 0 instead of the least long.
    const auto count = static_cast<std::int32_t>(NumberOf(record, nonNegative ? 0 : kLeastLong, kMostLong));
    for (Field stem : stems) CheckItems(stem, count, record);
    return count;
}

// A list whose items are all there and none beyond passes at once; else
// the first item missing, or the first one beyond the count, is refused.
void ObjectFields::CheckItems(Field stem, std::int32_t count, const AttributeRecord& countRecord) const {
    // A negative count lists no items, so any item present is beyond it.
    const std::size_t listed = static_cast<std::size_t>(std::max(count, 0));
    const std::size_t index = StemIndex(stem);
    // Duplicates were already refused. So no stray, Count items and an extent of Count mean items
    // 0 to Count-1 each appear once: count 3 with items 0, 1, 2 passes.
    if (strayItems_[index] == nullptr && itemCounts_[index] == listed && itemExtents_[index] == listed)
        return;
    const std::vector<const AttributeRecord*>& items = items_[index];
    // Missing items are refused before extra ones. The name is the stem's own spelling plus k, not
    // the spelling the file used.
    for (std::size_t k = 0; k < listed; ++k) {
        if (k >= items.size() || items[k] == nullptr) {
            RefuseAttribute(std::string(FieldNames::Spelling(stem)) + std::to_string(k), "is missing");
        }
    }
    const AttributeRecord* beyond = strayItems_[index];
    // A stray is named first. Otherwise the lowest item at or above the count is named.
    for (std::size_t k = listed; k < items.size() && beyond == nullptr; ++k) beyond = items[k];
    if (beyond != nullptr) {
        RefuseAttribute(NameOf(*beyond), "is beyond the count " + std::string(NameOf(countRecord)) + " = " +
                                             Quoted(ValueOf(countRecord)));
    }
}

std::int32_t ObjectFields::ItemLong(Field stem, std::int32_t k) const {
    return static_cast<std::int32_t>(NumberOf(*Item(stem, k), kLeastLong, kMostLong));
}

std::uint8_t ObjectFields::CharacterOf(const AttributeRecord& record) const {
    const std::string_view text = ValueOf(record);
    // A character taking more than one byte is refused as a length.
    if (text.size() != 1) RefuseLength(record, "it must have exactly 1");
    return static_cast<std::uint8_t>(text[0]);
}

// Decimal digits with an optional minus sign, nothing else.
std::int64_t ObjectFields::NumberOf(const AttributeRecord& record, std::int64_t least,
                                    std::int64_t most) const {
    const DecimalText decimal = ReadDecimal(ValueOf(record));
    if (!decimal.numeric || decimal.tooLarge || decimal.value < least || decimal.value > most) {
        // RefuseNumber does not return, so a value is returned only when it is well formed and in
        // range.
        RefuseNumber(record, decimal.numeric, least, most);
    }
    return decimal.value;
}

void ObjectFields::RefuseNumber(const AttributeRecord& record, bool numeric, std::int64_t least,
                                std::int64_t most) const {
    const std::string text = Quoted(ValueOf(record));
    // Numeric text that is too long falls through to the range message, since the first refusal
    // throws only for non-numbers.
    if (!numeric) RefuseAttribute(NameOf(record), "is not a number: " + text);
    RefuseAttribute(NameOf(record),
                    "is out of range " + std::to_string(least) + ".." + std::to_string(most) + ": " + text);
}

void ObjectFields::RefuseLength(const AttributeRecord& record, const std::string& limit) const {
    RefuseAttribute(NameOf(record),
                    "has " + std::to_string(ValueOf(record).size()) + " characters, " + limit);
}

void ObjectFields::RefuseAttribute(std::string_view name, const std::string& what) const {
    Refuse("attribute " + std::string(name) + " " + what);
}

void ObjectFields::Refuse(const std::string& what) const {
    // An example line is "Fatal: project: attribute Pages is missing".
    throw FatalError(kRefusalExitCode, "Fatal: " + Where() + ": " + what);
}

std::string ObjectFields::Where() const {
    // Refusals about the project object itself have no page.
    if (place_.page == nullptr) return "project";
    std::string where = "page " + std::to_string(place_.pageNumber);
    const std::string_view pageName = place_.page->AttributeView(kNameAttribute);
    // The page name is shown only when the page has a non-empty one.
    if (!pageName.empty()) where.append(" ").append(Quoted(pageName));
    if (place_.element == nullptr) return where;
    where.append(", element ").append(std::to_string(place_.elementNumber));
    where.append(" (").append(place_.element->TypeView()).append(", ");
    const std::string_view tag = place_.element->AttributeView(kTagAttribute);
    where.append(tag.empty() ? "no tag" : "tag " + Quoted(tag));
    return where.append(")");
}

}  // namespace vormel
