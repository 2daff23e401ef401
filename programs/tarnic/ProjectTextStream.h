#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project/ProjectSink.h"
#include "treetext/ObjectTreeWriter.h"

namespace vormel {

// Writes a project's object tree text as the project reader finds it,
// without a tree: the same text the writer gives for the tree that
// ProjectTreeBuilder would build, and the same run-time error where that
// tree's lists would overflow. Only the page directory is kept until the
// page bodies come, since each page's text begins with its entry.
class ProjectTextStream : public ProjectSink {
public:
    explicit ProjectTextStream(TObjectTreeWriter& writer) : writer_(writer) {}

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
    static constexpr int kPageDepth = 1;
    static constexpr int kElementDepth = 2;

    struct PageEntry {
        std::string type;
        std::vector<std::pair<std::string, std::string>> attributes;
    };

    // Begins the body of an object at Depth, which has no attributes yet.
    void StartBody(std::string_view type, int depth);
    void CloseAttributes();
    // One more entry in a list that holds Count: beyond the object tree's
    // limit that is run-time error 214.
    static void CountEntry(int& count);

    TObjectTreeWriter& writer_;
    std::vector<PageEntry> pageEntries_;
    bool inPageEntry_ = false;
    int pageCount_ = 0;
    int elementCount_ = 0;  // of the page whose body is read
    int depth_ = 0;          // of the object that takes attributes
    int attributeCount_ = 0;
    bool attributesOpen_ = false;
};

}  // namespace vormel
