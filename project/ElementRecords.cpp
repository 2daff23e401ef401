// The element records of a page body: each one begins with its type code,
// and the page body ends with the code 101.

#include "project/NumberText.h"
#include "project/ProjectReader.h"

namespace {

enum ElementCode : std::uint8_t {
    kBlockCode = 1,
    kConnectorCode = 3,
    kConditionCode = 4,
    kProcessCode = 5,
    kCommentCode = 7,
    kEntryExitCode = 10,
    kConstantsCode = 11,
    kVariablesCode = 12,
    kEndOfPageCode = 101,
};

// The kind byte of an entry or exit record.
constexpr std::uint8_t kEntryKind = 2;
constexpr std::uint8_t kExitKind = 9;

// The bytes of a knee separator after its first one.
constexpr std::size_t kSeparatorRest = 3;

std::string_view BlockType(std::uint8_t code) {
    switch (code) {
        case kConditionCode: return "Condition";
        case kProcessCode: return "Process";
        default: return "Block";
    }
}

}  // namespace

bool TProjectReader::ReadElement(TDataObject& page) {
    BeginRecord("element");
    // A failed read gives 0, which is no element code.
    const auto code = static_cast<std::uint8_t>(ReadByte());
    switch (code) {
        case kEndOfPageCode: return false;
        case kBlockCode:
        case kConditionCode:
        case kProcessCode: ReadBlock(page, code); return true;
        case kConnectorCode: ReadConnector(page); return true;
        case kCommentCode: ReadComment(page); return true;
        case kEntryExitCode: ReadEntryExit(page); return true;
        case kConstantsCode:
        case kVariablesCode: ReadDeclarations(page, code); return true;
        default: Fatal();
    }
}

// The element readers keep RecordPos at the type code, so a defect inside a
// record shows where the record began.

void TProjectReader::ReadBlock(TDataObject& page, std::uint8_t code) {
    recordName_ = "block";
    auto element = std::make_unique<TDataObject>();
    element->SetType(BlockType(code));
    if (code != kConditionCode) ReadStringField(*element, "Name");
    ReadFrame(*element);
    ReadStringList(*element);
    ReadLongList(*element, "Inputs", "Input");
    ReadLongList(*element, "Outputs", "Output");
    page.AddChild(std::move(element));
}

void TProjectReader::ReadDeclarations(TDataObject& page, std::uint8_t code) {
    recordName_ = "variables/constants";
    auto element = std::make_unique<TDataObject>();
    element->SetType(code == kConstantsCode ? "Constants" : "Variables");
    ReadStringField(*element, "Name");
    ReadFrame(*element);
    ReadStringList(*element);
    page.AddChild(std::move(element));
}

// The type follows from the kind byte, not from the type code.
void TProjectReader::ReadEntryExit(TDataObject& page) {
    recordName_ = "entry";
    auto element = std::make_unique<TDataObject>();
    ReadLongField(*element, "Tag");
    ReadWordField(*element, "Top");
    ReadWordField(*element, "Left");
    const auto kind = static_cast<std::uint8_t>(ReadByte());
    if (kind == kEntryKind) {
        element->SetType("Entry");
    } else if (kind == kExitKind) {
        element->SetType("Exit");
    } else {
        Fatal();
    }
    ReadCharField(*element, "Name");
    ReadLongList(*element, "Inputs", "Input");
    ReadLongList(*element, "Outputs", "Output");
    page.AddChild(std::move(element));
}

void TProjectReader::ReadComment(TDataObject& page) {
    recordName_ = "comment";
    auto element = std::make_unique<TDataObject>();
    element->SetType("Comment");
    ReadFrame(*element);
    ReadLongField(*element, "ArrowX");
    ReadLongField(*element, "ArrowY");
    ReadStringList(*element);
    page.AddChild(std::move(element));
}

// The tag, place and size that blocks, declarations and comments share.
void TProjectReader::ReadFrame(TDataObject& element) {
    ReadLongField(element, "Tag");
    ReadWordField(element, "Top");
    ReadWordField(element, "Left");
    ReadLongField(element, "Height");
    ReadLongField(element, "Width");
}

// The knee list has no count: each knee is preceded by a four-byte separator
// whose first byte is 0, and the list ends at the first byte where a
// separator would begin that is not 0. That byte is the next type code and
// is read again. A separator whose third or fourth byte is not 0 also ends
// the list, after the knee that follows it; its second byte has no say.
void TProjectReader::ReadConnector(TDataObject& page) {
    recordName_ = "connector";
    auto element = std::make_unique<TDataObject>();
    element->SetType("Connector");
    ReadLongField(*element, "Tag");
    ReadLongField(*element, "TopLeft");
    ReadLongField(*element, "TagStart");
    ReadLongField(*element, "TagEnd");
    ReadLongField(*element, "TopStart");
    ReadLongField(*element, "TopEnd");
    std::int32_t knees = 0;
    bool separatorTailClear = true;
    while (ReadByte() == 0 && separatorTailClear) {
        char rest[kSeparatorRest];
        Read(rest, kSeparatorRest);
        separatorTailClear = rest[1] == 0 && rest[2] == 0;
        ReadKnee(*element, knees);
        ++knees;
    }
    Seek(Position() - 1);
    element->AddAttribute("Knees", NumberText(knees).View());
    page.AddChild(std::move(element));
}

void TProjectReader::ReadKnee(TDataObject& connector, std::int32_t number) {
    ReadLongField(connector, NumberText(number, "Left").View());
    ReadLongField(connector, NumberText(number, "Top").View());
    ReadLongField(connector, NumberText(number, "Right").View());
    ReadLongField(connector, NumberText(number, "Bottom").View());
    ReadCharField(connector, NumberText(number, "Type").View());
}

// The items are read one by one as the stored count says; nothing is set
// aside for the count, which may be anything up to two billion. A file that
// ends early stops at the first item it lacks, and a list too long for one
// data object ends with the object tree's run-time error.
void TProjectReader::ReadStringList(TDataObject& obj) {
    const std::int32_t count = ReadLongField(obj, "Strings");
    for (std::int32_t k = 0; k < count; ++k) ReadStringField(obj, NumberText(k, "String").View());
}

void TProjectReader::ReadLongList(TDataObject& obj, std::string_view countName, std::string_view itemName) {
    const std::int32_t count = ReadLongField(obj, countName);
    for (std::int32_t k = 0; k < count; ++k) ReadLongField(obj, NumberText(k, itemName).View());
}
