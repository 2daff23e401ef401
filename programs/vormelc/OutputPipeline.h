#pragma once

#include <functional>

#include "pascal/PascalCodeGenerator.h"
#include "tree/DataObject.h"
#include "treetext/ObjectTreeWriter.h"
#include "treetext/TreeParser.h"

namespace vormel {

// Makes the outputs of one compilation from the tree a parser has read, and
// is the one place that runs threads for it:
// - the .VRC is written on a thread of its own while the program is
//   generated (and drawn) on the calling one. A source in the writer's form
//   is copied by the system, which reads only the source file; any other is
//   written from the tree, and the generator reads and marks a list only
//   once the writer is past it;
// - the tree is released on a thread of its own while the outputs are
//   completed.
// While the writer runs, the name table that it reads is sealed: the names
// the generator adds to the tree (its marks) are interned before it starts.
// Within the generation, the threads that only read the tree are the
// generator's and the pictures' own (ProcedurePreparer, ListsOnTwoThreads).
class OutputPipeline {
public:
    OutputPipeline(TTreeParser& parser, TObjectTreeWriter& treeWriter, TPascalCodeGenerator& generator)
        : parser_(parser), treeWriter_(treeWriter), generator_(generator) {}

    // Writes the .VRC and, by Generate (given the root), the program, then
    // completes both files; a failure of either is thrown once both threads
    // are done, the generator's first.
    void Run(const std::function<void(TDataObject* root)>& generate);

private:
    TTreeParser& parser_;
    TObjectTreeWriter& treeWriter_;
    TPascalCodeGenerator& generator_;
};

}  // namespace vormel
