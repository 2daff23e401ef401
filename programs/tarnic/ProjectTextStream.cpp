/*
 * Writes object tree text as the reader reports the project. The page directory's entries and
 * attributes are buffered and replayed when StartPageBody names a page. depth_ tracks which object
 * takes attributes, and attributesOpen_ makes CloseAttributes write a closing only after some
 * attribute opened a block.
 */
#include "programs/tarnic/ProjectTextStream.h"

#include "common/RunTimeError.h"
#include "tree/KeyedCollection.h"

namespace vormel {

void ProjectTextStream::CountEntry(int& count) {
    // The check comes before the increment, so a count never passes kMaxCollectionSize.
    if (count >= kMaxCollectionSize) throw RunTimeError(RunTimeError::kCollectionOverflow);
    ++count;
}

void ProjectTextStream::StartBody(std::string_view type, int depth) {
    writer_.WriteTypeLine(type, depth);
    depth_ = depth;
    attributeCount_ = 0;
    attributesOpen_ = false;
}

void ProjectTextStream::CloseAttributes() {
    if (attributesOpen_) writer_.WriteAttributesClosing(depth_);
    attributesOpen_ = false;
}

void ProjectTextStream::StartProject(std::string_view type) {
    writer_.WriteEmptyLine();
    StartBody(type, 0);
}

void ProjectTextStream::AddAttribute(std::string_view name, std::string_view value) {
    // Attributes that arrive within a page entry are buffered under the same limit as written
    // ones.
    if (inPageEntry_) {
        std::vector<std::pair<std::string, std::string>>& attributes = pageEntries_.back().attributes;
        int count = static_cast<int>(attributes.size());
        CountEntry(count);
        attributes.emplace_back(name, value);
        return;
    }
    CountEntry(attributeCount_);
    // The opening is written at the first attribute, so an object without attributes gets no
    // attribute block.
    if (!attributesOpen_) writer_.WriteAttributesOpening(depth_);
    attributesOpen_ = true;
    writer_.WriteAttributeLine(name, value, depth_);
}

void ProjectTextStream::StartPageEntry(std::string_view type) {
    pageEntries_.push_back({std::string(type), {}});
    inPageEntry_ = true;
}

void ProjectTextStream::EndPageEntry() {
    inPageEntry_ = false;
    CountEntry(pageCount_);
}

void ProjectTextStream::StartPageBody(int index) {
    CloseAttributes();
    writer_.WriteObjectOpening(kPageDepth);
    // Index must name a buffered entry. The entry is cleared after replay to free its strings.
    PageEntry& entry = pageEntries_[static_cast<std::size_t>(index)];
    StartBody(entry.type, kPageDepth);
    for (const auto& [name, value] : entry.attributes) AddAttribute(name, value);
    entry = {};
    elementCount_ = 0;
}

void ProjectTextStream::EndPageBody() {
    CloseAttributes();
    writer_.WriteObjectClosing(kPageDepth);
    depth_ = 0;
}

void ProjectTextStream::StartElement(std::string_view type) {
    CloseAttributes();
    writer_.WriteObjectOpening(kElementDepth);
    StartBody(type, kElementDepth);
}

void ProjectTextStream::EndElement() {
    CloseAttributes();
    writer_.WriteObjectClosing(kElementDepth);
    CountEntry(elementCount_);
    // Attributes after an element belong to its page again.
    depth_ = kPageDepth;
}

void ProjectTextStream::EndProject() {
    CloseAttributes();
    writer_.WriteEmptyLine();
}

}  // namespace vormel
