#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "project/FieldNames.h"
#include "tree/AttributeRecord.h"
#include "tree/DataObject.h"

namespace vormel {

// Where an object stands in a project tree, as refusals name it: the page
// (counted from 1; none for the project itself) and the element on it
// (counted from 1; none for the page).
struct ObjectPlace {
    int pageNumber = 0;
    const TDataObject* page = nullptr;
    int elementNumber = 0;
    const TDataObject* element = nullptr;
};

// Text between double quotes, as refusals show values and types.
std::string Quoted(std::string_view text);

// The attributes of one object of a project tree, taken by field, with the
// checks that a field of the project file makes: a value that the field
// cannot hold ends the run with FatalError(255) and a line that names the
// object, the attribute and what is wrong with it:
//
//   Fatal: page 1 "Main", element 3 (Process, tag "12"): attribute Top is out of range 0..65535: "70000"
//
// The attributes may stand in any order; a name is matched with ASCII
// letter case ignored. Views of values stay valid as long as the tree does.
class ObjectFields {
public:
    static constexpr int kRefusalExitCode = 255;

    // Turns to Object, which Place names in refusals; it has no fields yet.
    void Start(const TDataObject& object, const ObjectPlace& place);
    // Takes the object's attributes, which may hold the fields of Allowed
    // and no others, each once.
    void Gather(FieldSet allowed);

    // The value of a field that must be there.
    std::string_view Text(Field field) const { return ValueOf(Required(field)); }
    // A text of at most Room bytes.
    std::string_view ShortText(Field field, std::size_t room) const;
    // A text of exactly one byte.
    std::uint8_t Character(Field field) const { return CharacterOf(Required(field)); }
    // A decimal number from Least to Most.
    std::int64_t Number(Field field, std::int64_t least, std::int64_t most) const {
        return NumberOf(Required(field), least, most);
    }
    std::int32_t Long(Field field) const;

    // The count of a list, a long in Field (at least 0 when NonNegative),
    // whose items are the numbered attributes of each of Stems: item k of
    // every stem is there for each k below the count, none beyond it. A
    // count below 0 has no items.
    std::int32_t Count(Field field, std::initializer_list<Field> stems, bool nonNegative = false) const;
    std::string_view ItemText(Field stem, std::int32_t k) const { return ValueOf(*Item(stem, k)); }
    std::uint8_t ItemCharacter(Field stem, std::int32_t k) const { return CharacterOf(*Item(stem, k)); }
    std::int32_t ItemLong(Field stem, std::int32_t k) const;

    [[noreturn]] void Refuse(const std::string& what) const;

private:
    static constexpr std::size_t kStemCount =
        static_cast<std::size_t>(kFieldCount - static_cast<int>(kFirstNumbered));
    static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }
    static std::size_t StemIndex(Field stem) { return Index(stem) - Index(kFirstNumbered); }

    void Take(const AttributeRecord& record, FieldSet allowed);
    void TakeItem(const AttributeRecord& record, NamedField named);
    const AttributeRecord& Required(Field field) const {
        const AttributeRecord* record = fixed_[Index(field)];
        if (record == nullptr) RefuseMissing(field);
        return *record;
    }
    const AttributeRecord* Item(Field stem, std::int32_t k) const {
        return items_[StemIndex(stem)][static_cast<std::size_t>(k)];
    }
    void CheckItems(Field stem, std::int32_t count, const AttributeRecord& countRecord) const;

    // Most numbers are short enough to stand in the record itself.
    std::string_view ValueOf(const AttributeRecord& record) const {
        return record.Inline() ? record.Value(nullptr) : object_->Attributes().ValueOf(record);
    }
    static std::string_view NameOf(const AttributeRecord& record) {
        return NameTable::Shared().Spelling(record.name);
    }
    std::uint8_t CharacterOf(const AttributeRecord& record) const;
    std::int64_t NumberOf(const AttributeRecord& record, std::int64_t least, std::int64_t most) const;
    // The refusals, apart from the checks that make them.
    [[noreturn]] void RefuseMissing(Field field) const;
    [[noreturn]] void RefuseNumber(const AttributeRecord& record, bool numeric, std::int64_t least,
                                   std::int64_t most) const;
    // "attribute NAME has N characters, " and Limit.
    [[noreturn]] void RefuseLength(const AttributeRecord& record, const std::string& limit) const;
    [[noreturn]] void RefuseAttribute(std::string_view name, const std::string& what) const;
    // "page 1 "Main", element 3 (Process, tag "12")".
    std::string Where() const;

    FieldNames names_;
    const TDataObject* object_ = nullptr;
    ObjectPlace place_;
    std::array<const AttributeRecord*, static_cast<std::size_t>(kFirstNumbered)> fixed_{};
    // By stem, the items by number, with room for as many as the object has
    // attributes; a number beyond that cannot belong to a complete list and
    // is kept apart.
    std::array<std::vector<const AttributeRecord*>, kStemCount> items_;
    std::array<const AttributeRecord*, kStemCount> strayItems_{};
    // By stem, how many items there are, and 1 more than the highest number
    // among them: a list of Count items is complete when both are Count.
    std::array<std::size_t, kStemCount> itemCounts_{};
    std::array<std::size_t, kStemCount> itemExtents_{};
};

}  // namespace vormel
