#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "flowchart/ElementKind.h"

namespace vormel {

// The values of the records of a Kelbon project file, as the file stores
// them. Texts are views: whoever fills a record keeps their bytes alive
// while it is written. Every field has an initializer, so that designated
// initializers need to name only the fields that matter.

struct HeaderRecord {
    static constexpr std::size_t kDateSize = 8;

    std::string_view name{};
    std::array<std::uint8_t, kDateSize> date{};  // never interpreted
    std::string_view file{};
    std::uint16_t pageCount = 0;
    std::string_view author{};
    std::string_view code{};
};

// A page's entry in the page directory.
struct PageEntryRecord {
    static constexpr std::size_t kNameRoom = 49;

    std::string_view name{};      // at most kNameRoom bytes
    std::uint8_t nameLength = 0;  // the stored length byte
    std::uint8_t visible = 0;
};

struct KneeRecord {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::uint8_t type = 0;
    std::array<std::uint8_t, 4> separator{};  // written before the knee
};

// One element record: the fields of every kind; only those of Kind are
// written. A list is written as its stored count followed by its items,
// whatever the count says.
struct ElementRecord {
    ElementKind kind = ElementKind::Process;
    std::uint8_t code = 0;       // the stored type code
    std::uint8_t entryKind = 0;  // the stored kind byte of an entry or exit

    std::string_view name{};  // an entry's or exit's name is one byte
    std::int32_t tag = 0;
    std::uint16_t top = 0;
    std::uint16_t left = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t stringCount = 0;
    std::span<const std::string_view> strings{};
    std::int32_t inputCount = 0;
    std::span<const std::int32_t> inputs{};
    std::int32_t outputCount = 0;
    std::span<const std::int32_t> outputs{};

    std::int32_t arrowX = 0;  // comment
    std::int32_t arrowY = 0;

    std::int32_t topLeft = 0;  // connector
    std::int32_t tagStart = 0;
    std::int32_t tagEnd = 0;
    std::int32_t topStart = 0;
    std::int32_t topEnd = 0;
    std::span<const KneeRecord> knees{};
};

// The type code of an element record of Kind (Other has none: 0), and the
// kind byte that makes an entry or an exit.
std::uint8_t RecordCodeOf(ElementKind kind);
std::uint8_t EntryKindOf(ElementKind kind);

// Appends the records of a project file to a byte string, each field in its
// place and encoding: integers little-endian, a text as a length byte and its
// bytes. The file is the header, the page entries, "B", for each page its
// body start, its element records and its end code, and "E". This is the one
// place that lays records out; what goes into them is the caller's: a text
// longer than its field throws std::length_error, and the record is not
// written.
class RecordWriter {
public:
    explicit RecordWriter(std::string& bytes) : bytes_(bytes) {}

    void Header(const HeaderRecord& header);
    void PageEntry(const PageEntryRecord& entry);
    // The marker "B" after the page directory.
    void DirectoryEnd() { Raw("B"); }
    // The marker "b" and the page's position.
    void PageBodyStart(std::uint16_t position);
    void Element(const ElementRecord& element);
    // The end code 101 of a page body.
    void PageBodyEnd();
    // The marker "E" after the last page body.
    void ProjectEnd() { Raw("E"); }
    // Bytes as they are.
    void Raw(std::string_view bytes) { bytes_ += bytes; }

private:
    // Each record is written in place: Open makes room for at most Most
    // bytes, which the field writers fill, and Close gives back the rest.
    void Open(std::size_t most);
    void Close() { bytes_.resize(static_cast<std::size_t>(cursor_ - bytes_.data())); }

    void Byte(std::uint8_t value) { *cursor_++ = static_cast<char>(value); }
    void Word(std::uint16_t value);
    void Long(std::int32_t value);
    void String(std::string_view text);
    void Bytes(std::string_view bytes);

    // The fields that the records of the kinds share.
    void Place(const ElementRecord& element);
    void Size(const ElementRecord& element);
    void StringList(const ElementRecord& element);
    void LongList(std::int32_t count, std::span<const std::int32_t> items);
    void Knee(const KneeRecord& knee);

    void Block(const ElementRecord& element);
    void EntryExit(const ElementRecord& element);
    void Declarations(const ElementRecord& element);
    void Comment(const ElementRecord& element);
    void Connector(const ElementRecord& element);

    std::string& bytes_;
    std::size_t recordStart_ = 0;
    char* cursor_ = nullptr;  // where the next field goes
};

}  // namespace vormel
