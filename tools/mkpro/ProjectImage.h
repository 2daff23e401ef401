#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "flowchart/ElementKind.h"
#include "project/RecordWriter.h"

// Puts the bytes of a Kelbon project file (.PRO) together, record by record
// (RecordWriter): the header, the page directory, "B", one body per page (its
// marker "b", its position, its element records and the end code 101) and
// "E".
//
// Everything a file can hold can be written, wrong values included (stored
// counts that differ from the items, other kind bytes, knee separators that
// are not zero), so that tests can build defective files as easily as sound
// ones.
//
// Every field of the value types below has an initializer, so that
// designated initializers need to name only the fields that matter.

namespace vormel::mkpro {

struct ProjectHeader {
    std::string name{};
    std::array<std::uint8_t, HeaderRecord::kDateSize> date{};  // stored as is; never interpreted
    std::string file{};
    std::string author{};
    std::string code{};
    std::optional<std::uint16_t> pageCount{};  // default: the number of pages
};

struct PageHeader {
    static constexpr std::size_t kNameRoom = PageEntryRecord::kNameRoom;

    std::string name{};  // at most kNameRoom bytes
    std::optional<std::uint8_t> nameLength{};  // stored length byte; default: the name's length
    std::uint8_t visible = 1;
    std::uint16_t position = 0;
};

using vormel::ElementKind;  // Other is no element a file can hold
using Knee = KneeRecord;

// One element record. Only the fields of its kind are written, in the
// record's order; the others are ignored.
struct Element {
    ElementKind kind = ElementKind::Process;
    std::optional<std::uint8_t> code{};  // stored type code; default: the kind's

    std::string name{};  // an entry's or exit's name is one byte
    std::int32_t tag = 0;
    std::uint16_t top = 0;
    std::uint16_t left = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::vector<std::string> strings{};
    std::vector<std::int32_t> inputs{};
    std::vector<std::int32_t> outputs{};
    // Stored counts; default: the number of items. The items are written
    // as given whatever the stored count says.
    std::optional<std::int32_t> stringCount{};
    std::optional<std::int32_t> inputCount{};
    std::optional<std::int32_t> outputCount{};

    std::optional<std::uint8_t> entryKind{};  // default: 2 for an entry, 9 for an exit

    std::int32_t arrowX = 0;  // comment
    std::int32_t arrowY = 0;

    std::int32_t topLeft = 0;  // connector
    std::int32_t tagStart = 0;
    std::int32_t tagEnd = 0;
    std::int32_t topStart = 0;
    std::int32_t topEnd = 0;
    std::vector<Knee> knees{};
};

// Thrown for a value that the file cannot hold (a page name of more than 49
// bytes, an entry name that is not one byte, an element of no kind, an
// element before any page).
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ProjectImage {
public:
    explicit ProjectImage(ProjectHeader header);

    // Adds a directory entry and starts its page body; the elements that
    // follow go into it.
    void AddPage(const PageHeader& page);
    void AddElement(const Element& element);
    // Bytes written as they are at this point of the current page body.
    void AddRawBytes(std::string_view bytes);

    int PageCount() const { return pageCount_; }
    // The size of the file so far, without its header.
    std::size_t Size() const { return directory_.size() + bodies_.size(); }
    // The whole file.
    std::string Bytes() const;

private:
    void RequirePage() const;

    ProjectHeader header_;
    std::string directory_;
    std::string bodies_;  // every page body without the last one's end code
    int pageCount_ = 0;
};

}  // namespace vormel::mkpro
