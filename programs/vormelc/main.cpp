// vormelc: reads object tree text (.VRL), writes its normalised copy (.VRC)
// and the Pascal program of the flowchart project it holds (.PP).

#include "programs/vormelc/Compilation.h"

int main(int argc, char* argv[]) { return vormel::RunConsoleMain(argc, argv, vormel::kVormelcIdentity, vormel::CompileFile); }
