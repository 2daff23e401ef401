#pragma once

#include <optional>
#include <vector>

#include "pascal/GeneratorMessages.h"
#include "pascal/GotoProgram.h"
#include "pascal/ListRows.h"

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
    // Program holds the rows of the list; the lines are appended to it. It
    // must outlive the tracer.
    FlowTracer(GotoProgram& program, const GeneratorMessages& messages);

    // Lays out the statements that follow the element of Row at the given
    // level. A broken flowchart throws FatalError; the lines laid out until
    // then stay in the program. An element reached by more ways than its
    // "Inputs" says gets its label when the first jump to it is laid out:
    // the label is added to the program's labels, and its line stands
    // before the element's once the lines are laid out.
    void FollowWays(int row, int level);

private:
    // The ways of one element still to be followed.
    struct Ways {
        int row;
        int count;
        int next;
        int unconditional;  // the row reached without a condition, or -1
    };
    // Either the ways of an element, followed at Level, or (without ways) the
    // "end;" of the condition laid out at Level, which is due once the ways
    // inside the condition are done.
    struct PendingWork {
        std::optional<Ways> ways;
        int level;
    };
    // What the tracer knows of an element once it has met it.
    struct ElementState {
        bool met;
        bool written;
        int label;  // index in the program's labels
        int line;   // its first line in the program, -1 when not written here
    };

    void PushWays(int row, int level);
    void FollowNextWay();
    void WriteSuccessor(int successor, int level, int from);
    int WayEnd(int from, int output);

    // The common beginning of every statement: a jump when the element was
    // written before (false), otherwise its mark and label line (true). The
    // Write functions below add the element's ways to the pending work.
    bool BeginStatement(int row, int level);
    void LabelLate(int row);
    void WriteLateLabels();
    void WriteBlock(int row, int level);
    void WriteProcess(int row, int level);
    void WriteCondition(int row, int level);
    void WriteExit(int row, int level);

    ElementState& StateOf(int row);
    void AddLine(GotoLineKind kind, int level, int row, int label = 0);

    GotoProgram& program_;
    const ListRows& rows_;
    const GeneratorMessages& messages_;
    std::vector<PendingWork> pending_;
    std::vector<ElementState> states_;  // by row
    std::vector<int> lateLabelled_;     // rows labelled by LabelLate
};

}  // namespace vormel
