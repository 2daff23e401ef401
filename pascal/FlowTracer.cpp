/*
 * Walks one list's flowchart depth-first, appending statements to the GotoProgram from a stack of
 * pending work. Each step follows one more output of the element on top or, for an entry without
 * ways, closes a condition with "end;". A condition reached by a way is written at once, with its
 * end marker and ways pushed above, so its body precedes the element's unconditional successor.
 * Per-row ElementState tells a first visit, which writes the element, from a later one, which
 * writes a jump; late labels are inserted at the end.
 */
#include "pascal/FlowTracer.h"

#include "common/FatalError.h"
#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"
#include "pascal/GeneratorMessages.h"
#include "pascal/LabelName.h"
#include "pascal/StatementWriter.h"

namespace vormel {

// Unmet rows: label 0 is the empty name, and line -1 means not written here.
FlowTracer::FlowTracer(GotoProgram& program, const GeneratorMessages& messages)
    : program_(program),
      rows_(program.rows),
      messages_(messages),
      states_(static_cast<std::size_t>(program.rows.Count()), ElementState{false, false, 0, -1}) {}

void FlowTracer::FollowWays(int row, int level) {
    // Late label lines go in even when a FatalError leaves, as the lines laid out so far stay in
    // the program.
    try {
        PushWays(row, level);
        while (!pending_.empty()) {
            // An end marker lies below its condition's ways, so it reaches the top only once they
            // are done.
            if (pending_.back().ways) {
                FollowNextWay();
            } else {
                AddLine(GotoLineKind::ConditionEnd, pending_.back().level, -1);
                pending_.pop_back();
            }
        }
    } catch (const FatalError&) {
        WriteLateLabels();
        throw;
    }
    WriteLateLabels();
}

void FlowTracer::PushWays(int row, int level) {
    // The "Outputs" count decides how many ways are followed; 0 is fatal.
    const int count = rows_.Row(row).outputs;
    if (count == 0) messages_.Fatal(&rows_.Object(row), "no ways from " + DescribeElement(rows_.Object(row)));
    pending_.push_back({Ways{row, count, 0, -1}, level});
}

// One step of the ways on top of the stack: the next way, or, once all are
// followed, the unconditional successor.
void FlowTracer::FollowNextWay() {
    const int level = pending_.back().level;
    Ways& ways = *pending_.back().ways;
    if (ways.next < ways.count) {
        // E.g. Outputs = 3 leading to a condition, a process and a condition: steps one and three
        // lay out each condition fully, step two records the process, and step four writes it.
        const int end = WayEnd(ways.row, ways.next++);
        if (rows_.Row(end).kind == ElementKind::Condition) {
            WriteCondition(end, level);  // may push work: Ways is not used after it
        } else if (ways.unconditional < 0) {
            ways.unconditional = end;
        } else {
            TDataObject& element = rows_.Object(ways.row);
            messages_.Fatal(&element, "two ways lead from " + DescribeElement(element));
        }
        return;
    }
    // Copied before pop_back ends the entry that Ways refers to.
    const int row = ways.row;
    const int successor = ways.unconditional;
    pending_.pop_back();
    // Every way led to a condition: nothing follows at this level.
    if (successor < 0) {
        TDataObject& element = rows_.Object(row);
        messages_.Warning(&element, "no unconditional way from " + DescribeElement(element));
        return;
    }
    WriteSuccessor(successor, level, row);
}

int FlowTracer::WayEnd(int from, int output) {
    const int end = rows_.WayEnd(from, output);
    TDataObject& element = rows_.Object(from);
    // Both negative codes are fatal, so callers only ever get a row.
    if (end == ListRows::kNoConnector) messages_.Fatal(&element, "connector expected in " + DescribeElement(element));
    if (end == ListRows::kNowhere) messages_.Fatal(&element, "connector leads to nowhere in " + DescribeElement(element));
    return end;
}

void FlowTracer::WriteSuccessor(int successor, int level, int from) {
    // Only a block, process or exit may follow without a condition.
    switch (rows_.Row(successor).kind) {
    case ElementKind::Block: WriteBlock(successor, level); break;
    case ElementKind::Process: WriteProcess(successor, level); break;
    case ElementKind::Exit: WriteExit(successor, level); break;
    default: {
        TDataObject& element = rows_.Object(from);
        messages_.Fatal(&element, "element of type \"" + LowerStr(rows_.Object(successor).TypeView()) +
                                      "\" is not allowed in " + DescribeElement(element));
    }
    }
}

bool FlowTracer::BeginStatement(int row, int level) {
    ElementState& state = StateOf(row);
    // Written before, here or by the source mark: a jump, labelled late if still unlabelled.
    if (state.written) {
        if (state.label == 0) LabelLate(row);
        AddLine(GotoLineKind::Jump, level, row, state.label);
        return false;
    }
    state.written = true;
    // The next line's index: the label line, or the statement when there is no label.
    state.line = static_cast<int>(program_.lines.size());
    rows_.Object(row).AddAttribute(kProcessedMark, "1");
    if (state.label != 0) AddLine(GotoLineKind::Label, level, row, state.label);
    return true;
}

// An element written here gets the label its "Inputs" denied it; one marked
// written in the source has no line to carry a label, and its jump stays
// without one.
void FlowTracer::LabelLate(int row) {
    ElementState& state = states_[static_cast<std::size_t>(row)];
    TDataObject& element = rows_.Object(row);
    // Only marked written in the source: the label stays 0, so each later jump to it warns again.
    if (state.line < 0) {
        messages_.Warning(&element, "no label for jump to " + DescribeElement(element));
        return;
    }
    const std::string label = LabelName(rows_.Tag(row));
    messages_.Warning(&element, "more ways lead to " + DescribeElement(element) +
                                    " than its Inputs say: it gets the label " + label);
    program_.rows.AttachLabel(row, label);
    state.label = static_cast<int>(program_.labels.size());
    program_.labels.push_back(label);
    program_.declaredLabels.push_back(label);
    lateLabelled_.push_back(row);
}

// The label line of each late-labelled element, inserted before its first
// line in one pass over the program.
void FlowTracer::WriteLateLabels() {
    if (lateLabelled_.empty()) return;
    std::vector<int> labelledAt(program_.lines.size() + 1, 0);  // per line: its row + 1
    for (int row : lateLabelled_)
        labelledAt[static_cast<std::size_t>(states_[static_cast<std::size_t>(row)].line)] = row + 1;
    std::vector<GotoLine> lines;
    lines.reserve(program_.lines.size() + lateLabelled_.size());
    for (std::size_t i = 0; i < program_.lines.size(); ++i) {
        const int row = labelledAt[i] - 1;
        if (row >= 0) {
            lines.push_back({GotoLineKind::Label, program_.lines[i].level, &rows_.Object(row),
                             states_[static_cast<std::size_t>(row)].label, row});
        }
        lines.push_back(program_.lines[i]);
    }
    program_.lines = std::move(lines);
    lateLabelled_.clear();
}

void FlowTracer::WriteBlock(int row, int level) {
    // Already written: the jump is all, so an element's ways are pushed once only.
    if (!BeginStatement(row, level)) return;
    AddLine(GotoLineKind::Block, level, row);
    PushWays(row, level);
}

void FlowTracer::WriteProcess(int row, int level) {
    if (!BeginStatement(row, level)) return;
    WarnOfProcessLines(messages_, rows_, row);
    AddLine(GotoLineKind::Process, level, row);
    PushWays(row, level);
}

void FlowTracer::WriteCondition(int row, int level) {
    if (!BeginStatement(row, level)) return;
    AddLine(GotoLineKind::ConditionHead, level, row);
    // The "end;" waits below the ways of the condition.
    pending_.push_back({std::nullopt, level});
    PushWays(row, level + 1);
}

void FlowTracer::WriteExit(int row, int level) {
    if (!BeginStatement(row, level)) return;
    // An exit pushes no ways: the path ends.
    AddLine(GotoLineKind::Exit, level, row);
}

// An element marked in the source keeps that mark; one whose source mark is
// empty still counts as written once it was written here. Its label is
// taken into the program when it is first met.
FlowTracer::ElementState& FlowTracer::StateOf(int row) {
    ElementState& state = states_[static_cast<std::size_t>(row)];
    if (state.met) return state;
    state.met = true;
    // A source mark leaves line at -1, which LabelLate checks.
    state.written = rows_.Row(row).processed;
    const std::string_view label = rows_.Label(row);
    if (!label.empty()) {
        state.label = static_cast<int>(program_.labels.size());
        program_.labels.emplace_back(label);
    }
    return state;
}

void FlowTracer::AddLine(GotoLineKind kind, int level, int row, int label) {
    // Row -1 gives a null element, as a condition's end has.
    TDataObject* const element = row >= 0 ? &rows_.Object(row) : nullptr;
    program_.lines.push_back({kind, level, element, label, row});
}

}  // namespace vormel
