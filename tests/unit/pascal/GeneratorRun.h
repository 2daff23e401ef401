#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree/DataObject.h"
#include "tests/support/FlowchartBuilder.h"

namespace vormel {

// Running the Pascal generator on a tree and reading what it wrote.

// What one Generate call left behind.
struct GeneratorRun {
    std::vector<std::string> lines;  // the .PP file without its line ends
    std::string console;
    std::string fatal;               // the FatalError line, if one was thrown
    int exitCode = 0;                // its exit code
};
// Structured: with structured statements instead of labels and jumps.
GeneratorRun RunGenerator(TDataObject* project, bool structured = false);

// The lines between the first procedure's "begin" and its "end; {" line.
std::vector<std::string> StatementLines(const GeneratorRun& run);

// Every remark is the first one of the table ("hmm...").
class PinnedRemarks : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace vormel
