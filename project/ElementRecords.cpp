// The element records of a page body: each one begins with its type code,
// and the page body ends with the code 101.

#include "project/NumberText.h"
#include "project/ProjectReader.h"
#include "project/RecordCodes.h"
#include "tree/FlowchartVocabulary.h"

namespace vormel {

namespace {

// The bytes of a knee separator after its first one.
constexpr std::size_t kSeparatorRest = 3;

std::string_view BlockType(RecordCode code) {
    switch (code) {
        case RecordCode::Condition: return kConditionType;
        case RecordCode::Process: return kProcessType;
        default: return kBlockType;
    }
}

}  // namespace

bool TProjectReader::ReadElement(TDataObject& page) {
    BeginRecord("element");
    // A failed read gives 0, which is no element code.
    const auto code = static_cast<RecordCode>(bytes_.ReadByte());
    switch (code) {
        case RecordCode::EndOfPage: return false;
        case RecordCode::Block:
        case RecordCode::Condition:
        case RecordCode::Process: ReadBlock(page, code); return true;
        case RecordCode::Connector: ReadConnector(page); return true;
        case RecordCode::Comment: ReadComment(page); return true;
        case RecordCode::EntryExit: ReadEntryExit(page); return true;
        case RecordCode::Constants:
        case RecordCode::Variables: ReadDeclarations(page, code); return true;
        default: Fatal();
    }
}

// The element readers keep RecordPos at the type code, so a defect inside a
// record shows where the record began.

void TProjectReader::ReadBlock(TDataObject& page, RecordCode code) {
    recordName_ = "block";
    auto element = std::make_unique<TDataObject>();
    element->SetType(BlockType(code));
    if (code != RecordCode::Condition) ReadStringField(*element, kNameAttribute);
    ReadFrame(*element);
    ReadStringList(*element);
    ReadLongList(*element, kInputsCount, kInputStem);
    ReadLongList(*element, kOutputsCount, kOutputStem);
    page.AddChild(std::move(element));
}

void TProjectReader::ReadDeclarations(TDataObject& page, RecordCode code) {
    recordName_ = "variables/constants";
    auto element = std::make_unique<TDataObject>();
    element->SetType(code == RecordCode::Constants ? kConstantsType : kVariablesType);
    ReadStringField(*element, kNameAttribute);
    ReadFrame(*element);
    ReadStringList(*element);
    page.AddChild(std::move(element));
}

// The type follows from the kind byte, not from the type code.
void TProjectReader::ReadEntryExit(TDataObject& page) {
    recordName_ = "entry";
    auto element = std::make_unique<TDataObject>();
    ReadLongField(*element, kTagAttribute);
    ReadWordField(*element, kTopAttribute);
    ReadWordField(*element, kLeftAttribute);
    const auto kind = static_cast<std::uint8_t>(bytes_.ReadByte());
    if (kind == kEntryKind) {
        element->SetType(kEntryType);
    } else if (kind == kExitKind) {
        element->SetType(kExitType);
    } else {
        Fatal();
    }
    ReadCharField(*element, kNameAttribute);
    ReadLongList(*element, kInputsCount, kInputStem);
    ReadLongList(*element, kOutputsCount, kOutputStem);
    page.AddChild(std::move(element));
}

void TProjectReader::ReadComment(TDataObject& page) {
    recordName_ = "comment";
    auto element = std::make_unique<TDataObject>();
    element->SetType(kCommentType);
    ReadFrame(*element);
    ReadLongField(*element, kArrowXAttribute);
    ReadLongField(*element, kArrowYAttribute);
    ReadStringList(*element);
    page.AddChild(std::move(element));
}

// The tag, place and size that blocks, declarations and comments share.
void TProjectReader::ReadFrame(TDataObject& element) {
    ReadLongField(element, kTagAttribute);
    ReadWordField(element, kTopAttribute);
    ReadWordField(element, kLeftAttribute);
    ReadLongField(element, kHeightAttribute);
    ReadLongField(element, kWidthAttribute);
}

// The knee list has no count: each knee is preceded by a four-byte separator
// whose first byte is 0, and the list ends at the first byte where a
// separator would begin that is not 0. That byte is the next type code and
// is read again. A separator whose third or fourth byte is not 0 also ends
// the list, after the knee that follows it; its second byte has no say.
void TProjectReader::ReadConnector(TDataObject& page) {
    recordName_ = "connector";
    auto element = std::make_unique<TDataObject>();
    element->SetType(kConnectorType);
    ReadLongField(*element, kTagAttribute);
    ReadLongField(*element, kTopLeftAttribute);
    ReadLongField(*element, kTagStartAttribute);
    ReadLongField(*element, kTagEndAttribute);
    ReadLongField(*element, kTopStartAttribute);
    ReadLongField(*element, kTopEndAttribute);
    std::int32_t knees = 0;
    bool separatorTailClear = true;
    while (bytes_.ReadByte() == 0 && separatorTailClear) {
        char rest[kSeparatorRest];
        bytes_.Read(rest, kSeparatorRest);
        separatorTailClear = rest[1] == 0 && rest[2] == 0;
        ReadKnee(*element, knees);
        ++knees;
    }
    bytes_.Seek(bytes_.Position() - 1);
    element->AddAttribute(kKneesAttribute, NumberText(knees).View());
    page.AddChild(std::move(element));
}

void TProjectReader::ReadKnee(TDataObject& connector, std::int32_t number) {
    ReadLongField(connector, NumberText(number, kKneeLeftStem).View());
    ReadLongField(connector, NumberText(number, kKneeTopStem).View());
    ReadLongField(connector, NumberText(number, kKneeRightStem).View());
    ReadLongField(connector, NumberText(number, kKneeBottomStem).View());
    ReadCharField(connector, NumberText(number, kKneeTypeStem).View());
}

// The items are read one by one as the stored count says; nothing is set
// aside for the count, which may be anything up to two billion. A file that
// ends early stops at the first item it lacks, and a list too long for one
// data object ends with the object tree's run-time error.
void TProjectReader::ReadStringList(TDataObject& obj) {
    const std::int32_t count = ReadLongField(obj, kStringsCount);
    for (std::int32_t k = 0; k < count; ++k) ReadStringField(obj, NumberText(k, kStringStem).View());
}

void TProjectReader::ReadLongList(TDataObject& obj, std::string_view countName, std::string_view itemName) {
    const std::int32_t count = ReadLongField(obj, countName);
    for (std::int32_t k = 0; k < count; ++k) ReadLongField(obj, NumberText(k, itemName).View());
}

}  // namespace vormel
