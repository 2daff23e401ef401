/*
 * Builds the bytes of a project file in two buffers, one for the page directory and one for the
 * page bodies, because the file places the whole directory before any body. AddPage writes to both
 * buffers, AddElement and AddRawBytes append to the current body, and Bytes joins header,
 * directory and bodies with their end codes. The checks here run before anything is appended.
 */
#include "tools/mkpro/ProjectImage.h"

#include <utility>

namespace vormel::mkpro {

namespace {

constexpr std::size_t kMaxStringLength = 255;  // what a length byte can count

void CheckString(std::string_view text) {
    if (text.size() > kMaxStringLength) throw ImageError("a text has at most 255 characters");
}

// Checked before anything of the element is written, so that a refused
// element leaves no trace in the file.
void CheckElement(const Element& element) {
    if (element.kind == ElementKind::Other) throw ImageError("an element has a kind");
    const bool entryOrExit = element.kind == ElementKind::Entry || element.kind == ElementKind::Exit;
    // Entry and exit names must be exactly one byte, so an empty name is refused as well.
    if (entryOrExit && element.name.size() != 1) {
        throw ImageError("the name of an entry or exit is one character");
    }
    CheckString(element.name);
    for (const std::string& line : element.strings) CheckString(line);
}

// An explicit stored count is written even when it differs from the items. Otherwise the item
// count is used, for example 3 for three strings.
std::int32_t StoredCount(std::optional<std::int32_t> storedCount, std::size_t items) {
    return storedCount.value_or(static_cast<std::int32_t>(items));
}

}  // namespace

ProjectImage::ProjectImage(ProjectHeader header) : header_(std::move(header)) {
    // The four header texts are checked once, here; the date and page count need no check.
    for (const std::string* text : {&header_.name, &header_.file, &header_.author, &header_.code}) {
        CheckString(*text);
    }
}

void ProjectImage::AddPage(const PageHeader& page) {
    if (page.name.size() > PageHeader::kNameRoom) throw ImageError("a page name has at most 49 characters");
    RecordWriter body(bodies_);
    // Each new page first closes the previous body with its end code. The last body is closed only
    // in Bytes, so AddRawBytes can still append to it.
    if (pageCount_ > 0) body.PageBodyEnd();
    ++pageCount_;
    RecordWriter(directory_)
        .PageEntry(
            {page.name, page.nameLength.value_or(static_cast<std::uint8_t>(page.name.size())), page.visible});
    body.PageBodyStart(page.position);
}

void ProjectImage::AddElement(const Element& element) {
    RequirePage();
    CheckElement(element);
    const std::vector<std::string_view> strings(element.strings.begin(), element.strings.end());
    // code and entryKind default to what RecordCodeOf and EntryKindOf give for the kind. The
    // strings are passed as views into element, which lives through the call.
    RecordWriter(bodies_).Element({
        .kind = element.kind,
        .code = element.code.value_or(RecordCodeOf(element.kind)),
        .entryKind = element.entryKind.value_or(EntryKindOf(element.kind)),
        .name = element.name,
        .tag = element.tag,
        .top = element.top,
        .left = element.left,
        .height = element.height,
        .width = element.width,
        .stringCount = StoredCount(element.stringCount, strings.size()),
        .strings = strings,
        .inputCount = StoredCount(element.inputCount, element.inputs.size()),
        .inputs = element.inputs,
        .outputCount = StoredCount(element.outputCount, element.outputs.size()),
        .outputs = element.outputs,
        .arrowX = element.arrowX,
        .arrowY = element.arrowY,
        .topLeft = element.topLeft,
        .tagStart = element.tagStart,
        .tagEnd = element.tagEnd,
        .topStart = element.topStart,
        .topEnd = element.topEnd,
        .knees = element.knees,
    });
}

void ProjectImage::AddRawBytes(std::string_view bytes) {
    RequirePage();
    bodies_ += bytes;
}

std::string ProjectImage::Bytes() const {
    std::string bytes;
    bytes.reserve(64 + directory_.size() + bodies_.size());
    RecordWriter file(bytes);
    file.Header({header_.name, header_.date, header_.file,
                 header_.pageCount.value_or(static_cast<std::uint16_t>(pageCount_)), header_.author,
                 header_.code});
    file.Raw(directory_);
    file.DirectoryEnd();
    file.Raw(bodies_);
    // A file without pages gets no body end code, only the directory end and the project end.
    if (pageCount_ > 0) file.PageBodyEnd();
    file.ProjectEnd();
    return bytes;
}

void ProjectImage::RequirePage() const {
    if (pageCount_ == 0) throw ImageError("elements belong to a page: a page line comes first");
}

}  // namespace vormel::mkpro
