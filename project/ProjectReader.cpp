/*
 * Reads a project file field by field and hands each field to a sink as a text attribute.
 * ReadProject fixes the order: the header fields, one directory entry per page, the marker "B",
 * one body per page, and the marker "E". Each field reader calls MarkField before reading, so
 * fieldPos_ holds the start of the field being read. BeginRecord sets the record name and start
 * that Fatal reports with that field. sink_ must be set by ReadProject before any field reader
 * runs.
 */
#include "project/ProjectReader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/DateTimeText.h"
#include "common/FatalError.h"
#include "flowchart/FlowchartVocabulary.h"
#include "project/NumberText.h"

namespace vormel {

namespace {

// A directory entry keeps a page name in a fixed block: a length byte and
// room for this many characters.
constexpr std::size_t kPageNameRoom = 49;
// Bytes after a directory entry's name block, read and dropped.
constexpr std::size_t kDirectoryFillerSize = 8;
constexpr std::size_t kDateFieldSize = 8;
constexpr std::uint8_t kDateFormat = 10;

// Makes bytes above 0x7F count as 128 to 255, not negative, for lengths and shifts.
std::uint8_t Unsigned(char byte) { return static_cast<std::uint8_t>(byte); }

}  // namespace

TProjectReader::TProjectReader(const std::string& fileName) : TProjectReader(ReadInputFile(fileName)) {}

// bytes_ reads from source_, which is declared before it, so source_ already holds the moved bytes
// when bytes_ is built.
TProjectReader::TProjectReader(InputBytes source)
    : source_(std::move(source)), bytes_(source_.bytes, source_.status), recordName_("header") {}

// The reader's own tree builder serves as the sink.
void TProjectReader::ReadProject() { ReadProject(tree_); }

void TProjectReader::ReadProject(ProjectSink& sink) {
    // Set first: every field reader below writes through sink_.
    sink_ = &sink;
    // The record name "header" comes from the constructor; only its start is taken here.
    recordPos_ = CurrentPosition();
    sink_->StartProject(kProjectType);
    sink_->AddAttribute(kVersionAttribute, kProjectVersion);
    ReadStringField(kNameAttribute);
    ReadDateField(kDateAttribute);
    ReadStringField(kFileAttribute);
    // A stored count above 32767 is negative: no entries, no bodies.
    const auto pageCount = static_cast<std::int16_t>(ReadWordField(kPagesAttribute));
    ReadStringField(kAuthorAttribute);
    ReadStringField(kCodeAttribute);
    // Entries and bodies use the same count, so body i lands on the page that entry i made.
    for (int i = 0; i < pageCount; ++i) ReadPageEntry();
    ExpectMarker("B");
    for (int i = 0; i < pageCount; ++i) ReadPage(i);
    ExpectMarker("E");
    sink_->EndProject();
}

void TProjectReader::ReadPageEntry() {
    BeginRecord("page directory entry");
    sink_->StartPageEntry(kPageType);
    // The name block is read without a typed reader, so a failure here
    // shows the previous field's offset. A length byte above 49 takes the
    // 49 characters the block holds.
    std::array<char, 1 + kPageNameRoom> nameBlock;
    bytes_.Read(nameBlock.data(), nameBlock.size());
    const std::size_t nameLength = std::min<std::size_t>(Unsigned(nameBlock[0]), kPageNameRoom);
    sink_->AddAttribute(kNameAttribute, std::string_view(nameBlock.data() + 1, nameLength));
    CheckStatus();
    std::array<char, kDirectoryFillerSize> filler;
    // Filler with no check of its own.
    bytes_.Read(filler.data(), filler.size());
    ReadByteField(kVisibleAttribute);
    sink_->EndPageEntry();
}

void TProjectReader::ReadPage(int index) {
    BeginRecord("page");
    sink_->StartPageBody(index);
    ExpectMarker("b");
    ReadWordField(kPositionAttribute);
    // All the work is in ReadElement.
    while (ReadElement()) {
    }
    sink_->EndPageBody();
}

void TProjectReader::ExpectMarker(std::string_view marker) {
    MarkField();
    bool same = true;
    // The byte is read before the && test, so every byte of the marker is consumed even after a
    // mismatch; for "B" against 'X', same becomes false.
    for (char expected : marker) same = bytes_.ReadByte() == expected && same;
    CheckStatus();
    if (!same) Fatal();
}

void TProjectReader::ReadStringField(std::string_view name) {
    MarkField();
    // A length byte holds at most 255, so 255 characters always fit; for 0xFF the text fills the
    // array exactly.
    std::array<char, 255> text;
    const std::size_t length = Unsigned(bytes_.ReadByte());
    bytes_.Read(text.data(), length);
    sink_->AddAttribute(name, std::string_view(text.data(), length));
    CheckStatus();
}

void TProjectReader::ReadCharField(std::string_view name) {
    MarkField();
    const char character = bytes_.ReadByte();
    sink_->AddAttribute(name, std::string_view(&character, 1));
    CheckStatus();
}

void TProjectReader::ReadByteField(std::string_view name) {
    MarkField();
    sink_->AddAttribute(name, NumberText(Unsigned(bytes_.ReadByte())).View());
    CheckStatus();
}

std::uint16_t TProjectReader::ReadWordField(std::string_view name) {
    // TakeWord marks the field's start itself.
    const std::uint16_t value = TakeWord();
    sink_->AddAttribute(name, NumberText(value).View());
    CheckStatus();
    return value;
}

std::int32_t TProjectReader::ReadLongField(std::string_view name) {
    const std::int32_t value = TakeLong();
    sink_->AddAttribute(name, NumberText(value).View());
    CheckStatus();
    return value;
}

std::uint16_t TProjectReader::TakeWord() {
    MarkField();
    std::array<char, 2> bytes;
    bytes_.Read(bytes.data(), bytes.size());
    // Low byte first: bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(Unsigned(bytes[0]) | Unsigned(bytes[1]) << 8);
}

std::int32_t TProjectReader::TakeLong() {
    MarkField();
    std::array<char, 4> bytes;
    bytes_.Read(bytes.data(), bytes.size());
    // Low byte first; the cast reads the top bit as the sign, so FF FF FF FF gives -1.
    const std::uint32_t bits = std::uint32_t{Unsigned(bytes[0])} | std::uint32_t{Unsigned(bytes[1])} << 8 |
                               std::uint32_t{Unsigned(bytes[2])} << 16 |
                               std::uint32_t{Unsigned(bytes[3])} << 24;
    return static_cast<std::int32_t>(bits);
}

// The stored bytes mean nothing to the converter: the attribute tells when
// the file was converted.
void TProjectReader::ReadDateField(std::string_view name) {
    MarkField();
    std::array<char, kDateFieldSize> bytes;
    bytes_.Read(bytes.data(), bytes.size());
    sink_->AddAttribute(name, DateTimeStr(kDateFormat));
    CheckStatus();
}

void TProjectReader::BeginRecord(std::string_view name) {
    // The view is kept, not copied, so the name passed must outlive its use, as string literals
    // do.
    recordName_ = name;
    recordPos_ = CurrentPosition();
}

// Fatal reports this offset, so it must be taken before the field's first byte is read.
void TProjectReader::MarkField() { fieldPos_ = CurrentPosition(); }

// Offsets are shown as 32-bit numbers; -1 (a failed stream) as FFFFFFFF.
std::int32_t TProjectReader::CurrentPosition() const {
    return static_cast<std::int32_t>(bytes_.Position());
}

void TProjectReader::CheckStatus() const {
    // Any non-zero status ends the run.
    if (bytes_.Status() != 0) Fatal();
}

void TProjectReader::Fatal() const {
    throw FatalError(kFatalExitCode, "Fatal: wrong file format at offset 0x" + HexStr(fieldPos_) + " (" +
                                         std::string(recordName_) + ", starts at 0x" + HexStr(recordPos_) +
                                         ")");
}

}  // namespace vormel
