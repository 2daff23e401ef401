#include "project/RecordWriter.h"

#include <cstring>
#include <stdexcept>

#include "project/RecordCodes.h"

namespace vormel {

namespace {

constexpr std::size_t kMaxStringLength = 255;  // what a length byte can count
constexpr std::size_t kMostString = 1 + kMaxStringLength;
constexpr std::size_t kDirectoryFillerSize = 8;
constexpr std::size_t kLongSize = 4;
constexpr std::size_t kMostHeader = 4 * kMostString + HeaderRecord::kDateSize + 2;
constexpr std::size_t kPageEntrySize = 1 + PageEntryRecord::kNameRoom + kDirectoryFillerSize + 1;
// The type code, a name, and room for more numbers than any record has.
constexpr std::size_t kMostElementFields = 1 + kMostString + 16 * kLongSize;
constexpr std::size_t kKneeSize = 4 + 4 * kLongSize + 1;

// The most bytes the record of Element can take.
std::size_t MostBytes(const ElementRecord& element) {
    return kMostElementFields + element.strings.size() * kMostString +
           (element.inputs.size() + element.outputs.size()) * kLongSize + element.knees.size() * kKneeSize;
}

}  // namespace

std::uint8_t RecordCodeOf(ElementKind kind) {
    switch (kind) {
        case ElementKind::Block: return CodeByte(RecordCode::Block);
        case ElementKind::Connector: return CodeByte(RecordCode::Connector);
        case ElementKind::Condition: return CodeByte(RecordCode::Condition);
        case ElementKind::Process: return CodeByte(RecordCode::Process);
        case ElementKind::Comment: return CodeByte(RecordCode::Comment);
        case ElementKind::Entry:
        case ElementKind::Exit: return CodeByte(RecordCode::EntryExit);
        case ElementKind::Constants: return CodeByte(RecordCode::Constants);
        case ElementKind::Variables: return CodeByte(RecordCode::Variables);
        case ElementKind::Other: break;
    }
    return 0;
}

std::uint8_t EntryKindOf(ElementKind kind) { return kind == ElementKind::Entry ? kEntryKind : kExitKind; }

void RecordWriter::Header(const HeaderRecord& header) {
    Open(kMostHeader);
    String(header.name);
    for (std::uint8_t byte : header.date) Byte(byte);
    String(header.file);
    Word(header.pageCount);
    String(header.author);
    String(header.code);
    Close();
}

// The name fills a block of a length byte and 49 characters, zeros after
// the name; eight bytes nobody reads follow.
void RecordWriter::PageEntry(const PageEntryRecord& entry) {
    if (entry.name.size() > PageEntryRecord::kNameRoom) {
        throw std::length_error("a page name has at most 49 characters");
    }
    Open(kPageEntrySize);
    Byte(entry.nameLength);
    Bytes(entry.name);
    const std::size_t zeros = PageEntryRecord::kNameRoom - entry.name.size() + kDirectoryFillerSize;
    std::memset(cursor_, 0, zeros);
    cursor_ += zeros;
    Byte(entry.visible);
    Close();
}

void RecordWriter::PageBodyStart(std::uint16_t position) {
    Open(1 + 2);
    Bytes("b");
    Word(position);
    Close();
}

void RecordWriter::Element(const ElementRecord& element) {
    Open(MostBytes(element));
    Byte(element.code);
    switch (element.kind) {
        case ElementKind::Block:
        case ElementKind::Process:
        case ElementKind::Condition: Block(element); break;
        case ElementKind::Entry:
        case ElementKind::Exit: EntryExit(element); break;
        case ElementKind::Constants:
        case ElementKind::Variables: Declarations(element); break;
        case ElementKind::Comment: Comment(element); break;
        case ElementKind::Connector: Connector(element); break;
        case ElementKind::Other: break;
    }
    Close();
}

void RecordWriter::PageBodyEnd() { bytes_ += static_cast<char>(CodeByte(RecordCode::EndOfPage)); }

// The room is made with zeros, the bytes of a record then put in place.
void RecordWriter::Open(std::size_t most) {
    recordStart_ = bytes_.size();
    bytes_.resize(recordStart_ + most);
    cursor_ = bytes_.data() + recordStart_;
}

void RecordWriter::Word(std::uint16_t value) {
    Byte(static_cast<std::uint8_t>(value));
    Byte(static_cast<std::uint8_t>(value >> 8));
}

void RecordWriter::Long(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(bits >> shift));
}

// A text too long for its length byte is refused, and nothing of its
// record stays.
void RecordWriter::String(std::string_view text) {
    if (text.size() > kMaxStringLength) {
        bytes_.resize(recordStart_);
        throw std::length_error("a text has at most 255 characters");
    }
    Byte(static_cast<std::uint8_t>(text.size()));
    Bytes(text);
}

void RecordWriter::Bytes(std::string_view bytes) {
    if (bytes.empty()) return;
    std::memcpy(cursor_, bytes.data(), bytes.size());
    cursor_ += bytes.size();
}

// Tag, top and left open every record but the connector's.
void RecordWriter::Place(const ElementRecord& element) {
    Long(element.tag);
    Word(element.top);
    Word(element.left);
}

void RecordWriter::Size(const ElementRecord& element) {
    Long(element.height);
    Long(element.width);
}

void RecordWriter::StringList(const ElementRecord& element) {
    Long(element.stringCount);
    for (std::string_view item : element.strings) String(item);
}

void RecordWriter::LongList(std::int32_t count, std::span<const std::int32_t> items) {
    Long(count);
    for (std::int32_t item : items) Long(item);
}

void RecordWriter::Knee(const KneeRecord& knee) {
    for (std::uint8_t byte : knee.separator) Byte(byte);
    Long(knee.left);
    Long(knee.top);
    Long(knee.right);
    Long(knee.bottom);
    Byte(knee.type);
}

// A condition has no name.
void RecordWriter::Block(const ElementRecord& element) {
    if (element.kind != ElementKind::Condition) String(element.name);
    Place(element);
    Size(element);
    StringList(element);
    LongList(element.inputCount, element.inputs);
    LongList(element.outputCount, element.outputs);
}

// The name is a single character, stored without a length.
void RecordWriter::EntryExit(const ElementRecord& element) {
    Place(element);
    Byte(element.entryKind);
    Bytes(element.name);
    LongList(element.inputCount, element.inputs);
    LongList(element.outputCount, element.outputs);
}

void RecordWriter::Declarations(const ElementRecord& element) {
    String(element.name);
    Place(element);
    Size(element);
    StringList(element);
}

void RecordWriter::Comment(const ElementRecord& element) {
    Place(element);
    Size(element);
    Long(element.arrowX);
    Long(element.arrowY);
    StringList(element);
}

// The knees have no count: the byte after the last one is the next type
// code, which is never 0.
void RecordWriter::Connector(const ElementRecord& element) {
    Long(element.tag);
    Long(element.topLeft);
    Long(element.tagStart);
    Long(element.tagEnd);
    Long(element.topStart);
    Long(element.topEnd);
    for (const KneeRecord& knee : element.knees) Knee(knee);
}

}  // namespace vormel
