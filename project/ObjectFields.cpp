#include "project/ObjectFields.h"

#include <charconv>
#include <limits>

#include "common/FatalError.h"
#include "tree/FlowchartVocabulary.h"

namespace vormel {

namespace {

constexpr std::int64_t kLeastLong = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMostLong = std::numeric_limits<std::int32_t>::max();

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

void ObjectFields::Start(const TDataObject& object, const ObjectPlace& place) {
    object_ = &object;
    place_ = place;
    fixed_.fill(nullptr);
    strayItems_.fill(nullptr);
    for (std::vector<const AttributeRecord*>& items : items_) items.clear();
}

void ObjectFields::Gather(FieldSet allowed) {
    for (const AttributeRecord& record : object_->Attributes().Records()) Take(record, allowed);
}

void ObjectFields::Take(const AttributeRecord& record, FieldSet allowed) {
    const NamedField named = names_.Of(record.name);
    if ((allowed & FieldBit(named.field)) == 0) {
        Refuse("attribute " + std::string(NameOf(record)) + " does not belong to a " + object_->GetType());
    }
    if (IsNumbered(named.field)) {
        TakeItem(record, named);
        return;
    }
    const AttributeRecord*& slot = fixed_[Index(named.field)];
    if (slot != nullptr) Refuse("attribute " + std::string(NameOf(record)) + " is given twice");
    slot = &record;
}

void ObjectFields::TakeItem(const AttributeRecord& record, NamedField named) {
    const std::size_t stem = StemIndex(named.field);
    const auto number = static_cast<std::size_t>(named.number);
    if (number >= static_cast<std::size_t>(object_->AttributeCount())) {
        if (strayItems_[stem] == nullptr) strayItems_[stem] = &record;
        return;
    }
    std::vector<const AttributeRecord*>& items = items_[stem];
    if (number >= items.size()) items.resize(number + 1, nullptr);
    if (items[number] != nullptr) Refuse("attribute " + std::string(NameOf(record)) + " is given twice");
    items[number] = &record;
}

const AttributeRecord& ObjectFields::Required(Field field) const {
    const AttributeRecord* record = fixed_[Index(field)];
    if (record == nullptr) Refuse("attribute " + std::string(FieldNames::Spelling(field)) + " is missing");
    return *record;
}

std::string_view ObjectFields::ShortText(Field field, std::size_t room) const {
    const AttributeRecord& record = Required(field);
    const std::string_view text = ValueOf(record);
    if (text.size() > room) {
        Refuse("attribute " + std::string(NameOf(record)) + " has " + std::to_string(text.size()) +
               " characters, at most " + std::to_string(room) + " fit");
    }
    return text;
}

std::int32_t ObjectFields::Long(Field field) const {
    return static_cast<std::int32_t>(Number(field, kLeastLong, kMostLong));
}

std::int32_t ObjectFields::Count(Field field, std::initializer_list<Field> stems, bool nonNegative) const {
    const AttributeRecord& record = Required(field);
    const auto count = static_cast<std::int32_t>(NumberOf(record, nonNegative ? 0 : kLeastLong, kMostLong));
    for (Field stem : stems) CheckItems(stem, count, record);
    return count;
}

// The first item missing, else the first one beyond the count, is refused.
void ObjectFields::CheckItems(Field stem, std::int32_t count, const AttributeRecord& countRecord) const {
    const std::vector<const AttributeRecord*>& items = items_[StemIndex(stem)];
    for (std::int32_t k = 0; k < count; ++k) {
        if (static_cast<std::size_t>(k) >= items.size() || items[static_cast<std::size_t>(k)] == nullptr) {
            Refuse("attribute " + std::string(FieldNames::Spelling(stem)) + std::to_string(k) + " is missing");
        }
    }
    const AttributeRecord* beyond = strayItems_[StemIndex(stem)];
    for (std::size_t k = static_cast<std::size_t>(std::max(count, 0)); k < items.size() && beyond == nullptr; ++k) {
        beyond = items[k];
    }
    if (beyond != nullptr) {
        Refuse("attribute " + std::string(NameOf(*beyond)) + " is beyond the count " +
               std::string(NameOf(countRecord)) + " = " + Quoted(ValueOf(countRecord)));
    }
}

std::int32_t ObjectFields::ItemLong(Field stem, std::int32_t k) const {
    return static_cast<std::int32_t>(NumberOf(*Item(stem, k), kLeastLong, kMostLong));
}

std::uint8_t ObjectFields::CharacterOf(const AttributeRecord& record) const {
    const std::string_view text = ValueOf(record);
    if (text.size() != 1) {
        Refuse("attribute " + std::string(NameOf(record)) + " has " + std::to_string(text.size()) +
               " characters, it must have exactly 1");
    }
    return static_cast<std::uint8_t>(text[0]);
}

// Decimal digits with an optional minus sign, nothing else.
std::int64_t ObjectFields::NumberOf(const AttributeRecord& record, std::int64_t least, std::int64_t most) const {
    const std::string_view text = ValueOf(record);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool numeric = !text.empty() && end == text.data() + text.size() && error != std::errc::invalid_argument;
    const std::string name(NameOf(record));
    if (!numeric) Refuse("attribute " + name + " is not a number: " + Quoted(text));
    if (error == std::errc::result_out_of_range || value < least || value > most) {
        Refuse("attribute " + name + " is out of range " + std::to_string(least) + ".." + std::to_string(most) +
               ": " + Quoted(text));
    }
    return value;
}

void ObjectFields::Refuse(const std::string& what) const {
    throw FatalError(kRefusalExitCode, "Fatal: " + Where() + ": " + what);
}

std::string ObjectFields::Where() const {
    if (place_.page == nullptr) return "project";
    std::string where = "page " + std::to_string(place_.pageNumber);
    const std::string_view pageName = place_.page->AttributeView(kNameAttribute);
    if (!pageName.empty()) where += " " + Quoted(pageName);
    if (place_.element == nullptr) return where;
    where += ", element " + std::to_string(place_.elementNumber) + " (" + place_.element->GetType() + ", ";
    const std::string_view tag = place_.element->AttributeView(kTagAttribute);
    return where + (tag.empty() ? "no tag" : "tag " + Quoted(tag)) + ")";
}

}  // namespace vormel
