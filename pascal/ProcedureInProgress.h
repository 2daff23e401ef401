#pragma once

#include <exception>
#include <memory>

#include "pascal/GeneratorMessages.h"
#include "pascal/GotoProgram.h"
#include "pascal/ProcedureWriter.h"
#include "tree/DataObject.h"

namespace vormel {

// One list on its way to its procedure: laid out, prepared by the
// procedure writer (on the generating thread or by a ProcedurePreparer),
// then written.
struct ProcedureInProgress {
    // How far the layout came before it failed, which tells what of the
    // procedure is written before the failure is passed on.
    enum class Stage {
        Started,   // nothing: the list's rows could not be read
        Read,      // the comments and the heading: its labels failed
        Labelled,  // the lines laid out until a fatal error, with labels and jumps
        LaidOut,
    };

    TDataObject* list = nullptr;
    int index = -1;
    GotoProgram program;
    // The messages of the layout, held until the procedure is written, so
    // that they come in list order with the writer's own.
    HeldMessages messages;
    Stage reached = Stage::Started;
    std::exception_ptr failure;
    // What the procedure writer prepared, or why it could not.
    std::unique_ptr<PreparedProcedure> prepared;
    std::exception_ptr preparationFailure;
    // Handed to a ProcedurePreparer and not yet prepared; guarded by it.
    bool preparing = false;
};

}  // namespace vormel
