// tarnic's run on one .PRO: the project reader and the tree writer.

#include "programs/tarnic/Conversion.h"
#include "tests/fuzz/FuzzedRun.h"

using namespace vormel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<ExpectedEnd> kEnds = {
        {0, ""},                                          // converted
        {214, "Runtime error 214"},                       // a list beyond the tree's limit
        {255, "Fatal: wrong file format at offset 0x"},  // a defect of the file
    };
    RunFuzzedProgram(data, size, "FUZZ.PRO", kTarnicIdentity, ConvertFile, kEnds);
    return 0;
}
