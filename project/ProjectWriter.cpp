#include "project/ProjectWriter.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/TextUtils.h"
#include "flowchart/ElementKind.h"
#include "flowchart/FlowchartVocabulary.h"
#include "project/ObjectFields.h"
#include "project/RecordWriter.h"

namespace vormel {

namespace {

constexpr FieldSet Fields(std::initializer_list<Field> fields) {
    FieldSet set = 0;
    for (Field field : fields) set |= FieldBit(field);
    return set;
}

constexpr FieldSet kProjectFields =
    Fields({Field::Version, Field::Name, Field::Date, Field::File, Field::Pages, Field::Author, Field::Code});
constexpr FieldSet kPageFields = Fields({Field::Name, Field::Visible, Field::Position});
constexpr FieldSet kPlaceFields = Fields({Field::Tag, Field::Top, Field::Left});
constexpr FieldSet kSizeFields = Fields({Field::Height, Field::Width});
constexpr FieldSet kTextFields = Fields({Field::Strings, Field::String});
constexpr FieldSet kFlowFields = Fields({Field::Inputs, Field::Input, Field::Outputs, Field::Output});
constexpr FieldSet kCommentFields =
    kPlaceFields | kSizeFields | kTextFields | Fields({Field::ArrowX, Field::ArrowY});
constexpr FieldSet kConnectorFields = Fields(
    {Field::Tag, Field::TopLeft, Field::TagStart, Field::TagEnd, Field::TopStart, Field::TopEnd, Field::Knees,
     Field::KneeLeft, Field::KneeTop, Field::KneeRight, Field::KneeBottom, Field::KneeType});

// The fields of an element of Kind, those of its record in the file.
FieldSet FieldsOf(ElementKind kind) {
    const FieldSet name = FieldBit(Field::Name);
    switch (kind) {
        case ElementKind::Block:
        case ElementKind::Process: return name | kPlaceFields | kSizeFields | kTextFields | kFlowFields;
        case ElementKind::Condition: return kPlaceFields | kSizeFields | kTextFields | kFlowFields;
        case ElementKind::Entry:
        case ElementKind::Exit: return name | kPlaceFields | kFlowFields;
        case ElementKind::Constants:
        case ElementKind::Variables: return name | kPlaceFields | kSizeFields | kTextFields;
        case ElementKind::Comment: return kCommentFields;
        case ElementKind::Connector: return kConnectorFields;
        case ElementKind::Other: break;
    }
    return 0;
}

constexpr std::int64_t kMostByte = 0xFF;
constexpr std::int64_t kMostWord = 0xFFFF;
// The reader takes a stored page count above this as negative: no pages.
constexpr std::int64_t kMostPages = 0x7FFF;

bool Holds(FieldSet fields, Field field) { return (fields & FieldBit(field)) != 0; }

// The file is made in pieces of about this size, so that no piece moves as
// it grows, and a record seldom outgrows the room of its piece.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;
constexpr std::size_t kPieceRoom = kPieceSize + (std::size_t{1} << 16);

// The piece of Pieces that the next record goes into.
std::string& NextPiece(std::vector<std::string>& pieces) {
    if (pieces.empty() || pieces.back().size() >= kPieceSize) {
        pieces.emplace_back();
        pieces.back().reserve(kPieceRoom);
    }
    return pieces.back();
}

// The first page of the second half of the elements (a page counts as one
// more).
int HalfWayPage(const TDataObject& root) {
    std::int64_t total = 0;
    for (int i = 0; i < root.ChildCount(); ++i) total += root.Child(i)->ChildCount() + 1;
    std::int64_t firstHalf = 0;
    int page = 0;
    while (page < root.ChildCount() && 2 * firstHalf < total) {
        firstHalf += root.Child(page++)->ChildCount() + 1;
    }
    return page;
}

void RequireType(ObjectFields& fields, const TDataObject& object, std::string_view expected) {
    if (!EqualFolded(object.TypeView(), expected)) {
        fields.Refuse("type " + Quoted(object.TypeView()) + " where a " + Quoted(expected) + " belongs");
    }
}

// Writes the bodies of pages: their element records take their texts as
// views of the tree and their lists from vectors that every element reuses.
// Each thread has one.
class BodyWriter {
public:
    // Appends the bodies of the pages First up to End of Root to Pieces;
    // Positions are those of all pages.
    void WritePages(const TDataObject& root, int first, int end, std::span<const std::uint16_t> positions,
                    std::vector<std::string>& pieces);

private:
    void WriteElement(const ObjectPlace& place, std::vector<std::string>& pieces);
    // The kind of Element's type, known by the number of its name once it
    // was looked up: a tree has few types.
    ElementKind KindOf(const TDataObject& element);
    ElementRecord ElementOf(ElementKind kind, FieldSet fields);
    void TakeLists(ElementRecord& record, FieldSet fields);
    // The count in CountField; Items become the items of Stem.
    std::int32_t TakeLongList(Field countField, Field stem, std::vector<std::int32_t>& items);
    void TakeKnees(ElementRecord& record);

    ObjectFields fields_;
    std::vector<std::string_view> strings_;
    std::vector<std::int32_t> inputs_;
    std::vector<std::int32_t> outputs_;
    std::vector<KneeRecord> knees_;
    std::vector<std::optional<ElementKind>> kinds_;  // by type name number
};

void BodyWriter::WritePages(const TDataObject& root, int first, int end,
                            std::span<const std::uint16_t> positions, std::vector<std::string>& pieces) {
    for (int number = first + 1; number <= end; ++number) {
        const TDataObject& page = *root.Child(number - 1);
        RecordWriter(NextPiece(pieces)).PageBodyStart(positions[static_cast<std::size_t>(number - 1)]);
        for (int i = 0; i < page.ChildCount(); ++i) {
            WriteElement(
                {.pageNumber = number, .page = &page, .elementNumber = i + 1, .element = page.Child(i)},
                pieces);
        }
        RecordWriter(NextPiece(pieces)).PageBodyEnd();
    }
}

void BodyWriter::WriteElement(const ObjectPlace& place, std::vector<std::string>& pieces) {
    const TDataObject& element = *place.element;
    fields_.Start(element, place);
    const ElementKind kind = KindOf(element);
    if (kind == ElementKind::Other) {
        fields_.Refuse("type " + Quoted(element.TypeView()) + " is no element type");
    }
    if (element.ChildCount() > 0) fields_.Refuse("an element holds no objects");
    const FieldSet fields = FieldsOf(kind);
    fields_.Gather(fields);
    RecordWriter(NextPiece(pieces)).Element(ElementOf(kind, fields));
}

ElementKind BodyWriter::KindOf(const TDataObject& element) {
    const NameId type = element.TypeNumber();
    if (type >= kinds_.size()) kinds_.resize(std::size_t{type} + 1);
    std::optional<ElementKind>& kind = kinds_[type];
    if (!kind) kind = KindOfType(element.TypeView());
    return *kind;
}

ElementRecord BodyWriter::ElementOf(ElementKind kind, FieldSet fields) {
    ElementRecord record{.kind = kind, .code = RecordCodeOf(kind), .entryKind = EntryKindOf(kind)};
    if (Holds(fields, Field::Name)) {
        if (kind == ElementKind::Entry || kind == ElementKind::Exit) fields_.Character(Field::Name);
        record.name = fields_.Text(Field::Name);
    }
    record.tag = fields_.Long(Field::Tag);
    if (Holds(fields, Field::Top)) {
        record.top = static_cast<std::uint16_t>(fields_.Number(Field::Top, 0, kMostWord));
        record.left = static_cast<std::uint16_t>(fields_.Number(Field::Left, 0, kMostWord));
    }
    if (Holds(fields, Field::Height)) {
        record.height = fields_.Long(Field::Height);
        record.width = fields_.Long(Field::Width);
    }
    if (Holds(fields, Field::ArrowX)) {
        record.arrowX = fields_.Long(Field::ArrowX);
        record.arrowY = fields_.Long(Field::ArrowY);
    }
    if (kind == ElementKind::Connector) {
        record.topLeft = fields_.Long(Field::TopLeft);
        record.tagStart = fields_.Long(Field::TagStart);
        record.tagEnd = fields_.Long(Field::TagEnd);
        record.topStart = fields_.Long(Field::TopStart);
        record.topEnd = fields_.Long(Field::TopEnd);
        TakeKnees(record);
    }
    TakeLists(record, fields);
    return record;
}

void BodyWriter::TakeLists(ElementRecord& record, FieldSet fields) {
    if (Holds(fields, Field::Strings)) {
        record.stringCount = fields_.Count(Field::Strings, {Field::String});
        strings_.clear();
        for (std::int32_t k = 0; k < record.stringCount; ++k)
            strings_.push_back(fields_.ItemText(Field::String, k));
        record.strings = strings_;
    }
    if (Holds(fields, Field::Inputs)) {
        record.inputCount = TakeLongList(Field::Inputs, Field::Input, inputs_);
        record.inputs = inputs_;
        record.outputCount = TakeLongList(Field::Outputs, Field::Output, outputs_);
        record.outputs = outputs_;
    }
}

std::int32_t BodyWriter::TakeLongList(Field countField, Field stem, std::vector<std::int32_t>& items) {
    const std::int32_t count = fields_.Count(countField, {stem});
    items.clear();
    for (std::int32_t k = 0; k < count; ++k) items.push_back(fields_.ItemLong(stem, k));
    return count;
}

void BodyWriter::TakeKnees(ElementRecord& record) {
    const std::int32_t count = fields_.Count(
        Field::Knees, {Field::KneeLeft, Field::KneeTop, Field::KneeRight, Field::KneeBottom, Field::KneeType},
        true);
    knees_.clear();
    for (std::int32_t k = 0; k < count; ++k) {
        knees_.push_back({.left = fields_.ItemLong(Field::KneeLeft, k),
                          .top = fields_.ItemLong(Field::KneeTop, k),
                          .right = fields_.ItemLong(Field::KneeRight, k),
                          .bottom = fields_.ItemLong(Field::KneeBottom, k),
                          .type = fields_.ItemCharacter(Field::KneeType, k)});
    }
    record.knees = knees_;
}

// Writes the header and the page directory, then the page bodies in two
// parts at once, each about half of the elements.
class ProjectFileWriter {
public:
    std::vector<std::string> Write(const TDataObject& root);

private:
    void WriteHeader(const TDataObject& root);
    void WritePageEntry(const TDataObject& page, int number);
    void WriteBodies(const TDataObject& root);

    // The records go to the last piece.
    RecordWriter Records() { return RecordWriter(NextPiece(pieces_)); }

    ObjectFields fields_;
    std::vector<std::string> pieces_;
    std::vector<std::uint16_t> positions_;  // of the pages, from their entries
};

std::vector<std::string> ProjectFileWriter::Write(const TDataObject& root) {
    WriteHeader(root);
    for (int i = 0; i < root.ChildCount(); ++i) WritePageEntry(*root.Child(i), i + 1);
    Records().DirectoryEnd();
    WriteBodies(root);
    Records().ProjectEnd();
    return std::move(pieces_);
}

// The stored page count is the attribute Pages, which must tell the reader
// to read as many pages as the project holds.
void ProjectFileWriter::WriteHeader(const TDataObject& root) {
    fields_.Start(root, {});
    RequireType(fields_, root, kProjectType);
    fields_.Gather(kProjectFields);
    const auto pages = static_cast<std::uint16_t>(fields_.Number(Field::Pages, 0, kMostWord));
    const int pagesRead = pages > kMostPages ? 0 : pages;
    if (pagesRead != root.ChildCount()) {
        fields_.Refuse("attribute Pages is " + Quoted(fields_.Text(Field::Pages)) + " but " +
                       std::to_string(root.ChildCount()) + " page objects follow");
    }
    Records().Header({.name = fields_.Text(Field::Name),
                      .file = fields_.Text(Field::File),
                      .pageCount = pages,
                      .author = fields_.Text(Field::Author),
                      .code = fields_.Text(Field::Code)});
}

void ProjectFileWriter::WritePageEntry(const TDataObject& page, int number) {
    fields_.Start(page, {.pageNumber = number, .page = &page});
    RequireType(fields_, page, kPageType);
    fields_.Gather(kPageFields);
    const std::string_view name = fields_.ShortText(Field::Name, PageEntryRecord::kNameRoom);
    const auto visible = static_cast<std::uint8_t>(fields_.Number(Field::Visible, 0, kMostByte));
    positions_.push_back(static_cast<std::uint16_t>(fields_.Number(Field::Position, 0, kMostWord)));
    Records().PageEntry({name, static_cast<std::uint8_t>(name.size()), visible});
}

// The second part is written on a thread of its own into pieces of its own.
// A refusal in the first part is the one reported, as it comes first in
// the file.
void ProjectFileWriter::WriteBodies(const TDataObject& root) {
    const int pages = root.ChildCount();
    const int half = HalfWayPage(root);
    std::vector<std::string> secondPart;
    std::exception_ptr secondFailure;
    {
        std::jthread second([&] {
            try {
                BodyWriter().WritePages(root, half, pages, positions_, secondPart);
            } catch (...) {
                secondFailure = std::current_exception();
            }
        });
        BodyWriter().WritePages(root, 0, half, positions_, pieces_);
    }
    if (secondFailure != nullptr) std::rethrow_exception(secondFailure);
    std::move(secondPart.begin(), secondPart.end(), std::back_inserter(pieces_));
}

}  // namespace

std::vector<std::string> ProjectFilePieces(const TDataObject& root) {
    return ProjectFileWriter().Write(root);
}

}  // namespace vormel
