// tarnic: converts a Kelbon project file (.PRO) into object tree text (.VRL),
// and with --to-pro object tree text back into a project file.

#include "programs/tarnic/Conversion.h"

int main(int argc, char* argv[]) {
    return vormel::RunConsoleMain(argc, argv, vormel::kTarnicIdentity, vormel::RunTarnic);
}
