// tarnic: converts a Kelbon project file (.PRO) into object tree text (.VRL).

#include "programs/tarnic/Conversion.h"

int main(int argc, char* argv[]) { return vormel::RunConsoleMain(argc, argv, vormel::kTarnicIdentity, vormel::ConvertFile); }
