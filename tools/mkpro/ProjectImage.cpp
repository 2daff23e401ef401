#include "tools/mkpro/ProjectImage.h"

#include <utility>

#include "project/RecordCodes.h"

namespace vormel::mkpro {

namespace {

constexpr std::size_t kDirectoryFillerSize = 8;
constexpr std::size_t kMaxStringLength = 255;  // what a length byte can count

void CheckString(std::string_view text) {
    if (text.size() > kMaxStringLength) throw ImageError("a text has at most 255 characters");
}

// Checked before anything of the element is written, so that a refused
// element leaves no trace in the file.
void CheckElement(const Element& element) {
    const bool entryOrExit = element.kind == ElementKind::Entry || element.kind == ElementKind::Exit;
    if (entryOrExit && element.name.size() != 1) {
        throw ImageError("the name of an entry or exit is one character");
    }
    CheckString(element.name);
    for (const std::string& line : element.strings) CheckString(line);
}

// Appends fields to a byte string in the file's encoding.
class FieldSink {
public:
    explicit FieldSink(std::string& bytes) : bytes_(bytes) {}

    void Byte(std::uint8_t value) { bytes_ += static_cast<char>(value); }
    void Word(std::uint16_t value) {
        Byte(static_cast<std::uint8_t>(value));
        Byte(static_cast<std::uint8_t>(value >> 8));
    }
    void Long(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(bits >> shift));
    }
    void String(std::string_view text) {
        Byte(static_cast<std::uint8_t>(text.size()));
        bytes_ += text;
    }
    void Raw(std::string_view bytes) { bytes_ += bytes; }

    void StringList(const std::vector<std::string>& items, std::optional<std::int32_t> storedCount) {
        Long(storedCount.value_or(static_cast<std::int32_t>(items.size())));
        for (const std::string& item : items) String(item);
    }
    void LongList(const std::vector<std::int32_t>& items, std::optional<std::int32_t> storedCount) {
        Long(storedCount.value_or(static_cast<std::int32_t>(items.size())));
        for (std::int32_t item : items) Long(item);
    }

private:
    std::string& bytes_;
};

std::uint8_t TypeCode(ElementKind kind) {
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
    }
    return 0;
}

// Tag, top and left open every record but the connector's.
void WritePlace(FieldSink& sink, const Element& element) {
    sink.Long(element.tag);
    sink.Word(element.top);
    sink.Word(element.left);
}

void WriteBlock(FieldSink& sink, const Element& element) {
    if (element.kind != ElementKind::Condition) sink.String(element.name);
    WritePlace(sink, element);
    sink.Long(element.height);
    sink.Long(element.width);
    sink.StringList(element.strings, element.stringCount);
    sink.LongList(element.inputs, element.inputCount);
    sink.LongList(element.outputs, element.outputCount);
}

void WriteEntryExit(FieldSink& sink, const Element& element) {
    WritePlace(sink, element);
    sink.Byte(element.entryKind.value_or(element.kind == ElementKind::Entry ? kEntryKind : kExitKind));
    sink.Raw(element.name);
    sink.LongList(element.inputs, element.inputCount);
    sink.LongList(element.outputs, element.outputCount);
}

void WriteDeclarations(FieldSink& sink, const Element& element) {
    sink.String(element.name);
    WritePlace(sink, element);
    sink.Long(element.height);
    sink.Long(element.width);
    sink.StringList(element.strings, element.stringCount);
}

void WriteComment(FieldSink& sink, const Element& element) {
    WritePlace(sink, element);
    sink.Long(element.height);
    sink.Long(element.width);
    sink.Long(element.arrowX);
    sink.Long(element.arrowY);
    sink.StringList(element.strings, element.stringCount);
}

void WriteConnector(FieldSink& sink, const Element& element) {
    sink.Long(element.tag);
    sink.Long(element.topLeft);
    sink.Long(element.tagStart);
    sink.Long(element.tagEnd);
    sink.Long(element.topStart);
    sink.Long(element.topEnd);
    for (const Knee& knee : element.knees) {
        for (std::uint8_t byte : knee.separator) sink.Byte(byte);
        sink.Long(knee.left);
        sink.Long(knee.top);
        sink.Long(knee.right);
        sink.Long(knee.bottom);
        sink.Byte(knee.type);
    }
}

}  // namespace

ProjectImage::ProjectImage(ProjectHeader header) : header_(std::move(header)) {
    for (const std::string* text : {&header_.name, &header_.file, &header_.author, &header_.code}) {
        CheckString(*text);
    }
}

void ProjectImage::AddPage(const PageHeader& page) {
    if (page.name.size() > PageHeader::kNameRoom) throw ImageError("a page name has at most 49 characters");
    if (pageCount_ > 0) bodies_ += static_cast<char>(CodeByte(RecordCode::EndOfPage));
    ++pageCount_;

    FieldSink entry(directory_);
    entry.Byte(page.nameLength.value_or(static_cast<std::uint8_t>(page.name.size())));
    entry.Raw(page.name);
    directory_.append(PageHeader::kNameRoom - page.name.size(), '\0');
    directory_.append(kDirectoryFillerSize, '\0');
    entry.Byte(page.visible);

    FieldSink body(bodies_);
    body.Raw("b");
    body.Word(page.position);
}

void ProjectImage::AddElement(const Element& element) {
    RequirePage();
    CheckElement(element);
    FieldSink sink(bodies_);
    sink.Byte(element.code.value_or(TypeCode(element.kind)));
    switch (element.kind) {
        case ElementKind::Block:
        case ElementKind::Process:
        case ElementKind::Condition: WriteBlock(sink, element); break;
        case ElementKind::Entry:
        case ElementKind::Exit: WriteEntryExit(sink, element); break;
        case ElementKind::Constants:
        case ElementKind::Variables: WriteDeclarations(sink, element); break;
        case ElementKind::Comment: WriteComment(sink, element); break;
        case ElementKind::Connector: WriteConnector(sink, element); break;
    }
}

void ProjectImage::AddRawBytes(std::string_view bytes) {
    RequirePage();
    bodies_ += bytes;
}

std::string ProjectImage::Bytes() const {
    std::string bytes;
    bytes.reserve(64 + directory_.size() + bodies_.size());
    FieldSink sink(bytes);
    sink.String(header_.name);
    for (std::uint8_t byte : header_.date) sink.Byte(byte);
    sink.String(header_.file);
    sink.Word(header_.pageCount.value_or(static_cast<std::uint16_t>(pageCount_)));
    sink.String(header_.author);
    sink.String(header_.code);
    sink.Raw(directory_);
    sink.Raw("B");
    sink.Raw(bodies_);
    if (pageCount_ > 0) sink.Byte(CodeByte(RecordCode::EndOfPage));
    sink.Raw("E");
    return bytes;
}

void ProjectImage::RequirePage() const {
    if (pageCount_ == 0) throw ImageError("elements belong to a page: a page line comes first");
}

}  // namespace vormel::mkpro
