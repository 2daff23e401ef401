// tarnic: converts a Kelbon project file (.PRO) into object tree text (.VRL).

#include "Conversion.h"

int main(int argc, char* argv[]) { return RunConsoleMain(argc, argv, kTarnicIdentity, ConvertFile); }
