#pragma once

#include <string>

#include "common/CodeGenerator.h"
#include "tree/DataObject.h"

namespace vormel {

// Writes an object tree as object tree text: the root's body framed by empty
// lines, between the header and the trailer of a line-comment file.
class TObjectTreeWriter : public TCodeGenerator {
public:
    explicit TObjectTreeWriter(const std::string& fileName);
    // Appends the text to Memory, completed when the writer goes.
    explicit TObjectTreeWriter(std::string* memory);
    ~TObjectTreeWriter() override;

    // Writes the whole tree (a null root as a comment). Called once.
    void WriteTree(const TDataObject* root);

private:
    // The body of Root and of all its descendants.
    void WriteObject(const TDataObject& root);
    // The type line and the attributes clause of one body.
    void WriteBodyHead(const TDataObject& object, int depth);
};

}  // namespace vormel
