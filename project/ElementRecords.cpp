// The element records of a page body: each one begins with its type code,
// and the page body ends with the code 101.

#include "flowchart/FlowchartVocabulary.h"
#include "project/NumberText.h"
#include "project/ProjectReader.h"
#include "project/RecordCodes.h"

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

bool TProjectReader::ReadElement() {
    BeginRecord("element");
    // A failed read gives 0, which is no element code.
    const auto code = static_cast<RecordCode>(bytes_.ReadByte());
    switch (code) {
        case RecordCode::EndOfPage: return false;
        case RecordCode::Block:
        case RecordCode::Condition:
        case RecordCode::Process: ReadBlock(code); break;
        case RecordCode::Connector: ReadConnector(); break;
        case RecordCode::Comment: ReadComment(); break;
        case RecordCode::EntryExit: ReadEntryExit(); break;
        case RecordCode::Constants:
        case RecordCode::Variables: ReadDeclarations(code); break;
        default: Fatal();
    }
    // The element joins its page only once it has been read whole.
    sink_->EndElement();
    return true;
}

// The element readers keep RecordPos at the type code, so a defect inside a
// record shows where the record began.

void TProjectReader::ReadBlock(RecordCode code) {
    recordName_ = "block";
    sink_->StartElement(BlockType(code));
    if (code != RecordCode::Condition) ReadStringField(kNameAttribute);
    ReadFrame();
    ReadStringList();
    ReadLongList(kInputsCount, kInputStem);
    ReadLongList(kOutputsCount, kOutputStem);
}

void TProjectReader::ReadDeclarations(RecordCode code) {
    recordName_ = "variables/constants";
    sink_->StartElement(code == RecordCode::Constants ? kConstantsType : kVariablesType);
    ReadStringField(kNameAttribute);
    ReadFrame();
    ReadStringList();
}

// The type follows from the kind byte after the first three fields, so
// those are added once the element has its type.
void TProjectReader::ReadEntryExit() {
    recordName_ = "entry";
    const std::int32_t tag = TakeLong();
    CheckStatus();
    const std::uint16_t top = TakeWord();
    CheckStatus();
    const std::uint16_t left = TakeWord();
    CheckStatus();
    const auto kind = static_cast<std::uint8_t>(bytes_.ReadByte());
    if (kind != kEntryKind && kind != kExitKind) Fatal();
    sink_->StartElement(kind == kEntryKind ? kEntryType : kExitType);
    sink_->AddAttribute(kTagAttribute, NumberText(tag).View());
    sink_->AddAttribute(kTopAttribute, NumberText(top).View());
    sink_->AddAttribute(kLeftAttribute, NumberText(left).View());
    ReadCharField(kNameAttribute);
    ReadLongList(kInputsCount, kInputStem);
    ReadLongList(kOutputsCount, kOutputStem);
}

void TProjectReader::ReadComment() {
    recordName_ = "comment";
    sink_->StartElement(kCommentType);
    ReadFrame();
    ReadLongField(kArrowXAttribute);
    ReadLongField(kArrowYAttribute);
    ReadStringList();
}

// The tag, place and size that blocks, declarations and comments share.
void TProjectReader::ReadFrame() {
    ReadLongField(kTagAttribute);
    ReadWordField(kTopAttribute);
    ReadWordField(kLeftAttribute);
    ReadLongField(kHeightAttribute);
    ReadLongField(kWidthAttribute);
}

// The knee list has no count: each knee is preceded by a four-byte separator
// whose first byte is 0, and the list ends at the first byte where a
// separator would begin that is not 0. That byte is the next type code and
// is read again. A separator whose third or fourth byte is not 0 also ends
// the list, after the knee that follows it; its second byte has no say.
void TProjectReader::ReadConnector() {
    recordName_ = "connector";
    sink_->StartElement(kConnectorType);
    ReadLongField(kTagAttribute);
    ReadLongField(kTopLeftAttribute);
    ReadLongField(kTagStartAttribute);
    ReadLongField(kTagEndAttribute);
    ReadLongField(kTopStartAttribute);
    ReadLongField(kTopEndAttribute);
    std::int32_t knees = 0;
    bool separatorTailClear = true;
    while (bytes_.ReadByte() == 0 && separatorTailClear) {
        char rest[kSeparatorRest];
        bytes_.Read(rest, kSeparatorRest);
        separatorTailClear = rest[1] == 0 && rest[2] == 0;
        ReadKnee(knees);
        ++knees;
    }
    bytes_.Seek(bytes_.Position() - 1);
    sink_->AddAttribute(kKneesAttribute, NumberText(knees).View());
}

void TProjectReader::ReadKnee(std::int32_t number) {
    ReadLongField(NumberText(number, kKneeLeftStem).View());
    ReadLongField(NumberText(number, kKneeTopStem).View());
    ReadLongField(NumberText(number, kKneeRightStem).View());
    ReadLongField(NumberText(number, kKneeBottomStem).View());
    ReadCharField(NumberText(number, kKneeTypeStem).View());
}

// The items are read one by one as the stored count says; nothing is set
// aside for the count, which may be anything up to two billion. A file that
// ends early stops at the first item it lacks, and a list too long for one
// data object ends with the object tree's run-time error.
void TProjectReader::ReadStringList() {
    const std::int32_t count = ReadLongField(kStringsCount);
    for (std::int32_t k = 0; k < count; ++k) ReadStringField(NumberText(k, kStringStem).View());
}

void TProjectReader::ReadLongList(std::string_view countName, std::string_view itemName) {
    const std::int32_t count = ReadLongField(countName);
    for (std::int32_t k = 0; k < count; ++k) ReadLongField(NumberText(k, itemName).View());
}

}  // namespace vormel
