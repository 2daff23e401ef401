#include "project/ProjectReader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/DateTimeText.h"
#include "common/FatalError.h"
#include "project/NumberText.h"
#include "tree/FlowchartVocabulary.h"

namespace vormel {

namespace {

// A directory entry keeps a page name in a fixed block: a length byte and
// room for this many characters.
constexpr std::size_t kPageNameRoom = 49;
constexpr std::size_t kDirectoryFillerSize = 8;
constexpr std::size_t kDateFieldSize = 8;
constexpr std::uint8_t kDateFormat = 10;

std::uint8_t Unsigned(char byte) { return static_cast<std::uint8_t>(byte); }

}  // namespace

TProjectReader::TProjectReader(const std::string& fileName) : TProjectReader(ReadInputFile(fileName)) {}

TProjectReader::TProjectReader(InputBytes source)
    : source_(std::move(source)),
      bytes_(source_.bytes, source_.status),
      root_(std::make_unique<TDataObject>()),
      recordName_("header") {}

void TProjectReader::ReadProject() {
    recordPos_ = CurrentPosition();
    root_->SetType(kProjectType);
    root_->AddAttribute(kVersionAttribute, kProjectVersion);
    ReadStringField(*root_, kNameAttribute);
    ReadDateField(*root_, kDateAttribute);
    ReadStringField(*root_, kFileAttribute);
    // A stored count above 32767 is negative: no entries, no bodies.
    const auto pageCount = static_cast<std::int16_t>(ReadWordField(*root_, kPagesAttribute));
    ReadStringField(*root_, kAuthorAttribute);
    ReadStringField(*root_, kCodeAttribute);
    for (int i = 0; i < pageCount; ++i) {
        auto page = std::make_unique<TDataObject>();
        page->SetType(kPageType);
        ReadPageEntry(*page);
        root_->AddChild(std::move(page));
    }
    ExpectMarker("B");
    for (int i = 0; i < pageCount; ++i) ReadPage(*root_->Child(i));
    ExpectMarker("E");
}

void TProjectReader::ReadPageEntry(TDataObject& page) {
    BeginRecord("page directory entry");
    // The name block is read without a typed reader, so a failure here
    // shows the previous field's offset. A length byte above 49 takes the
    // 49 characters the block holds.
    std::array<char, 1 + kPageNameRoom> nameBlock;
    bytes_.Read(nameBlock.data(), nameBlock.size());
    const std::size_t nameLength = std::min<std::size_t>(Unsigned(nameBlock[0]), kPageNameRoom);
    page.AddAttribute(kNameAttribute, std::string_view(nameBlock.data() + 1, nameLength));
    CheckStatus();
    std::array<char, kDirectoryFillerSize> filler;
    bytes_.Read(filler.data(), filler.size());
    ReadByteField(page, kVisibleAttribute);
}

void TProjectReader::ReadPage(TDataObject& page) {
    BeginRecord("page");
    ExpectMarker("b");
    ReadWordField(page, kPositionAttribute);
    while (ReadElement(page)) {
    }
}

void TProjectReader::ExpectMarker(std::string_view marker) {
    MarkField();
    bool same = true;
    for (char expected : marker) same = bytes_.ReadByte() == expected && same;
    CheckStatus();
    if (!same) Fatal();
}

void TProjectReader::ReadStringField(TDataObject& obj, std::string_view name) {
    MarkField();
    std::array<char, 255> text;
    const std::size_t length = Unsigned(bytes_.ReadByte());
    bytes_.Read(text.data(), length);
    obj.AddAttribute(name, std::string_view(text.data(), length));
    CheckStatus();
}

void TProjectReader::ReadCharField(TDataObject& obj, std::string_view name) {
    MarkField();
    const char character = bytes_.ReadByte();
    obj.AddAttribute(name, std::string_view(&character, 1));
    CheckStatus();
}

void TProjectReader::ReadByteField(TDataObject& obj, std::string_view name) {
    MarkField();
    obj.AddAttribute(name, NumberText(Unsigned(bytes_.ReadByte())).View());
    CheckStatus();
}

std::uint16_t TProjectReader::ReadWordField(TDataObject& obj, std::string_view name) {
    MarkField();
    std::array<char, 2> bytes;
    bytes_.Read(bytes.data(), bytes.size());
    const auto value = static_cast<std::uint16_t>(Unsigned(bytes[0]) | Unsigned(bytes[1]) << 8);
    obj.AddAttribute(name, NumberText(value).View());
    CheckStatus();
    return value;
}

std::int32_t TProjectReader::ReadLongField(TDataObject& obj, std::string_view name) {
    MarkField();
    std::array<char, 4> bytes;
    bytes_.Read(bytes.data(), bytes.size());
    const std::uint32_t bits = std::uint32_t{Unsigned(bytes[0])} | std::uint32_t{Unsigned(bytes[1])} << 8 |
                               std::uint32_t{Unsigned(bytes[2])} << 16 |
                               std::uint32_t{Unsigned(bytes[3])} << 24;
    const auto value = static_cast<std::int32_t>(bits);
    obj.AddAttribute(name, NumberText(value).View());
    CheckStatus();
    return value;
}

// The stored bytes mean nothing to the converter: the attribute tells when
// the file was converted.
void TProjectReader::ReadDateField(TDataObject& obj, std::string_view name) {
    MarkField();
    std::array<char, kDateFieldSize> bytes;
    bytes_.Read(bytes.data(), bytes.size());
    obj.AddAttribute(name, DateTimeStr(kDateFormat));
    CheckStatus();
}

void TProjectReader::BeginRecord(std::string_view name) {
    recordName_ = name;
    recordPos_ = CurrentPosition();
}

void TProjectReader::MarkField() { fieldPos_ = CurrentPosition(); }

// Offsets are shown as 32-bit numbers; -1 (a failed stream) as FFFFFFFF.
std::int32_t TProjectReader::CurrentPosition() const {
    return static_cast<std::int32_t>(bytes_.Position());
}

void TProjectReader::CheckStatus() const {
    if (bytes_.Status() != 0) Fatal();
}

void TProjectReader::Fatal() const {
    throw FatalError(kFatalExitCode, "Fatal: wrong file format at offset 0x" + HexStr(fieldPos_) + " (" +
                                         std::string(recordName_) + ", starts at 0x" + HexStr(recordPos_) +
                                         ")");
}

}  // namespace vormel
