// vormelc: reads object tree text (.VRL), writes its normalised copy (.VRC)
// and the Pascal program of the flowchart project it holds (.PP).

#include <malloc.h>

#include "programs/vormelc/Compilation.h"

int main(int argc, char* argv[]) {
    // A tree is hundreds of thousands of small blocks, made by two threads
    // at once while a large text is read: the heaps grow in large steps, so
    // that the system seldom changes the process's memory map (each change
    // holds up the other thread's page faults). Only address space is
    // taken ahead; pages come as they are used.
    mallopt(M_TOP_PAD, 64 << 20);
    return vormel::RunConsoleMain(argc, argv, vormel::kVormelcIdentity, vormel::CompileFile);
}
