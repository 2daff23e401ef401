/*
 * Builds the object tree from the sink calls: current_ is where attributes go, and page entries
 * and elements are built in pending_, then moved into their parent when they end. StartPageBody
 * finds its page by index among the root's children, so every directory entry must have ended
 * first.
 */
#include "project/ProjectTreeBuilder.h"

#include <utility>

namespace vormel {

ProjectTreeBuilder::ProjectTreeBuilder() : root_(std::make_unique<TDataObject>()), current_(root_.get()) {}

void ProjectTreeBuilder::StartProject(std::string_view type) {
    root_->SetType(type);
    current_ = root_.get();
}

void ProjectTreeBuilder::AddAttribute(std::string_view name, std::string_view value) {
    current_->AddAttribute(name, value);
}

void ProjectTreeBuilder::StartPending(std::string_view type) {
    pending_ = std::make_unique<TDataObject>();
    pending_->SetType(type);
    current_ = pending_.get();
}

void ProjectTreeBuilder::StartPageEntry(std::string_view type) { StartPending(type); }

void ProjectTreeBuilder::EndPageEntry() {
    // Moving leaves pending_ empty until the next StartPending.
    root_->AddChild(std::move(pending_));
    current_ = root_.get();
}

void ProjectTreeBuilder::StartPageBody(int index) {
    page_ = root_->Child(index);
    current_ = page_;
}

void ProjectTreeBuilder::EndPageBody() { current_ = root_.get(); }

void ProjectTreeBuilder::StartElement(std::string_view type) { StartPending(type); }

void ProjectTreeBuilder::EndElement() {
    page_->AddChild(std::move(pending_));
    current_ = page_;
}

void ProjectTreeBuilder::EndProject() {}

}  // namespace vormel
