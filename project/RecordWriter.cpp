#include "project/RecordWriter.h"

#include <stdexcept>

#include "project/RecordCodes.h"

namespace vormel {

namespace {

constexpr std::size_t kMaxStringLength = 255;  // what a length byte can count
constexpr std::size_t kDirectoryFillerSize = 8;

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
    String(header.name);
    for (std::uint8_t byte : header.date) Byte(byte);
    String(header.file);
    Word(header.pageCount);
    String(header.author);
    String(header.code);
}

// The name fills a block of a length byte and 49 characters, zeros after
// the name; eight bytes nobody reads follow.
void RecordWriter::PageEntry(const PageEntryRecord& entry) {
    if (entry.name.size() > PageEntryRecord::kNameRoom) {
        throw std::length_error("a page name has at most 49 characters");
    }
    Byte(entry.nameLength);
    Raw(entry.name);
    bytes_.append(PageEntryRecord::kNameRoom - entry.name.size() + kDirectoryFillerSize, '\0');
    Byte(entry.visible);
}

void RecordWriter::DirectoryEnd() { Raw("B"); }

void RecordWriter::PageBodyStart(std::uint16_t position) {
    Raw("b");
    Word(position);
}

void RecordWriter::Element(const ElementRecord& element) {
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
}

void RecordWriter::PageBodyEnd() { Byte(CodeByte(RecordCode::EndOfPage)); }

void RecordWriter::ProjectEnd() { Raw("E"); }

void RecordWriter::Word(std::uint16_t value) {
    Byte(static_cast<std::uint8_t>(value));
    Byte(static_cast<std::uint8_t>(value >> 8));
}

void RecordWriter::Long(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[] = {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
                          static_cast<char>(bits >> 24)};
    bytes_.append(bytes, sizeof bytes);
}

void RecordWriter::String(std::string_view text) {
    if (text.size() > kMaxStringLength) throw std::length_error("a text has at most 255 characters");
    Byte(static_cast<std::uint8_t>(text.size()));
    Raw(text);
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
    Raw(element.name);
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
