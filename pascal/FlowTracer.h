#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tree/DataObject.h"
#include "pascal/GeneratorMessages.h"
#include "pascal/ListIndex.h"
#include "pascal/NumberedAttributes.h"
#include "pascal/structure/GotoProgram.h"

namespace vormel {

// Lays out the statements of one list: follows the ways out of an element (an
// output names a connector by its tag, the connector's "TagEnd" names the
// element at the other end), writes every condition reached at once, then the
// one element reached without a condition, and checks the flowchart on the
// way. Each element is written once, preceded by its label if it has one;
// every later way to it becomes a jump. The lines go into a GotoProgram in
// the order they are to be written, and warnings are printed on the way. The
// order is depth-first, as if each
// element called the tracer again for its own ways, but the pending work is
// kept on an explicit stack, so a path of any length is written.
class FlowTracer {
public:
    // The lines are appended to Program, which must outlive the tracer.
    FlowTracer(GotoProgram& program, const GeneratorMessages& messages, const TDataObject& list);

    // Lays out the statements that follow Element at the given level. A
    // broken flowchart throws FatalError; the lines laid out until then stay
    // in the program.
    void FollowWays(TDataObject& element, int level);

private:
    // The ways of one element still to be followed.
    struct Ways {
        TDataObject* element;
        NumberedAttributes outputs;
        int count;
        int next;
        TDataObject* unconditional;
    };
    // Either the ways of an element, followed at Level, or (without ways) the
    // "end;" of the condition laid out at Level, which is due once the ways
    // inside the condition are done.
    struct PendingWork {
        std::optional<Ways> ways;
        int level;
    };
    // What the tracer knows of an element, read from it when it is first met,
    // so that no later way to it searches its attributes again.
    struct ElementState {
        int label;  // index in the program's labels
        bool written;
    };

    void PushWays(TDataObject& element, int level);
    void FollowNextWay();
    void WriteSuccessor(TDataObject& successor, int level, TDataObject& from);
    TDataObject& WayEnd(TDataObject& from, const std::string& outputTag);

    // The common beginning of every statement: a jump when the element was
    // written before (false), otherwise its mark and label line (true). The
    // Write functions below add the element's ways to the pending work.
    bool BeginStatement(TDataObject& element, int level);
    void WriteBlock(TDataObject& element, int level);
    void WriteProcess(TDataObject& element, int level);
    void WriteCondition(TDataObject& element, int level);
    void WriteExit(TDataObject& element, int level);

    ElementState& StateOf(TDataObject& element);
    void AddLine(GotoLineKind kind, int level, TDataObject* element, int label = 0);

    GotoProgram& program_;
    const GeneratorMessages& messages_;
    ListIndex index_;
    std::vector<PendingWork> pending_;
    std::unordered_map<const TDataObject*, ElementState> states_;
};

}  // namespace vormel
