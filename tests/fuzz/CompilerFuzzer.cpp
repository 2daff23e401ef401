// The whole vormelc run on one .VRL: reader, parser, tree writer and Pascal
// generator.

#include "programs/vormelc/Compilation.h"
#include "tests/fuzz/FuzzedRun.h"

using namespace vormel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<ExpectedEnd> kEnds = {
        {0, ""},                     // compiled, perhaps with warnings
        {214, "Runtime error 214"},  // a list beyond the tree's limit
        {254, "): Fatal: "},         // a syntax error, at its line and column
        {255, "Fatal: "},            // a broken flowchart
    };
    RunFuzzedProgram(data, size, "FUZZ.VRL", kVormelcIdentity, CompileFile, kEnds);
    return 0;
}
