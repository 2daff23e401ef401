#pragma once

#include <memory>
#include <string_view>

#include "project/ProjectSink.h"
#include "tree/DataObject.h"

namespace vormel {

// Builds the object tree of a project: the project is the root, its pages
// its children and each page's elements the page's children.
class ProjectTreeBuilder : public ProjectSink {
public:
    ProjectTreeBuilder();

    TDataObject* Root() const { return root_.get(); }

    void StartProject(std::string_view type) override;
    void AddAttribute(std::string_view name, std::string_view value) override;
    void StartPageEntry(std::string_view type) override;
    void EndPageEntry() override;
    void StartPageBody(int index) override;
    void EndPageBody() override;
    void StartElement(std::string_view type) override;
    void EndElement() override;
    void EndProject() override;

private:
    // Begins a page or an element, which joins its parent when it ends.
    void StartPending(std::string_view type);

    std::unique_ptr<TDataObject> root_;
    std::unique_ptr<TDataObject> pending_;
    TDataObject* page_ = nullptr;
    TDataObject* current_ = nullptr;  // where attributes go
};

}  // namespace vormel
