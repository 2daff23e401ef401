#pragma once

#include <string_view>

namespace vormel {

// What the project reader finds, in file order: the project's own fields,
// one directory entry per page, then each page body with its elements. Every
// attribute goes to the object begun last (the project, a directory entry's
// page, the page whose body is read, or an element). A page is one child of
// the project from the end of its directory entry on, an element one child
// of its page from its end on; a sink that keeps count ends a list that
// grows beyond the object tree's limit with the same run-time error.
class ProjectSink {
public:
    virtual ~ProjectSink() = default;

    virtual void StartProject(std::string_view type) = 0;
    virtual void AddAttribute(std::string_view name, std::string_view value) = 0;
    virtual void StartPageEntry(std::string_view type) = 0;
    virtual void EndPageEntry() = 0;
    // Index counts the pages in directory order, from 0.
    virtual void StartPageBody(int index) = 0;
    virtual void EndPageBody() = 0;
    virtual void StartElement(std::string_view type) = 0;
    virtual void EndElement() = 0;
    virtual void EndProject() = 0;
};

}  // namespace vormel
