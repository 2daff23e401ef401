#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/CodeGenerator.h"
#include "common/InputStream.h"
#include "treetext/AttributeLineHeads.h"
#include "tree/DataObject.h"
#include "tree/WrittenChildren.h"

namespace vormel {

// The text that TObjectTreeWriter puts before and after the root's body:
// every file it writes is Before, the body, After.
struct TreeTextFrame {
    std::string before;
    std::string after;
};

// Writes an object tree as object tree text: the root's body framed by empty
// lines, between the header and the trailer of a line-comment file.
class TObjectTreeWriter : public TCodeGenerator {
public:
    explicit TObjectTreeWriter(const std::string& fileName);
    // Appends the text to Memory, completed when the writer goes.
    explicit TObjectTreeWriter(std::string* memory);
    ~TObjectTreeWriter() override;

    // Writes the whole tree (a null root as a comment). Called once.
    // Progress, if given, learns of every child of the root written.
    void WriteTree(const TDataObject* root, WrittenChildren* progress = nullptr);
    // WriteTree for a tree whose body is already written in this form:
    // the bytes of Input from BodyBegin up to BodyEnd.
    void CopyTree(const InputStream& input, std::uint64_t bodyBegin, std::uint64_t bodyEnd);

    static const TreeTextFrame& Frame();

    // The pieces of the text, for a caller that writes a tree as it learns
    // of it. Depth counts from 0 at the root; a body at Depth is framed by
    // the object lines at Depth - 1.
    void WriteObjectOpening(int depth);
    void WriteObjectClosing(int depth);
    // Nothing for an empty type.
    void WriteTypeLine(std::string_view type, int depth);
    void WriteAttributesOpening(int depth);
    void WriteAttributeLine(std::string_view name, std::string_view value, int depth);
    void WriteAttributesClosing(int depth);

private:
    // The body of Root and of all its descendants.
    void WriteObject(const TDataObject& root, WrittenChildren* progress);
    // The type line and the attributes clause of one body.
    void WriteBodyHead(const TDataObject& object, int depth);

    AttributeLineHeads heads_;
};

}  // namespace vormel
