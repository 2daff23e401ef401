#include "pascal/FlowTracer.h"

#include <utility>

#include "common/TextUtils.h"
#include "pascal/ElementText.h"
#include "pascal/GeneratorMessages.h"
#include "pascal/StatementWriter.h"

namespace {

bool IsCondition(const TDataObject& element) { return EqualFolded(element.TypeView(), "condition"); }

}  // namespace

TFlowTracer::TFlowTracer(GotoProgram& program, const TGeneratorMessages& messages, const TDataObject& list)
    : program_(program), messages_(messages), index_(list) {}

void TFlowTracer::FollowWays(TDataObject& element, int level) {
    PushWays(element, level);
    while (!pending_.empty()) {
        if (pending_.back().ways) {
            FollowNextWay();
        } else {
            AddLine(GotoLineKind::ConditionEnd, pending_.back().level, nullptr);
            pending_.pop_back();
        }
    }
}

void TFlowTracer::PushWays(TDataObject& element, int level) {
    const int count = ShortCount(element, "Outputs");
    if (count == 0) messages_.Fatal(&element, "no ways from " + DescribeElement(element));
    pending_.push_back({Ways{&element, TNumberedAttributes(element, "Output"), count, 0, nullptr}, level});
}

// One step of the ways on top of the stack: the next way, or, once all are
// followed, the unconditional successor.
void TFlowTracer::FollowNextWay() {
    const int level = pending_.back().level;
    Ways& ways = *pending_.back().ways;
    if (ways.next < ways.count) {
        TDataObject& end = WayEnd(*ways.element, ways.outputs.Value(ways.next++));
        if (IsCondition(end)) {
            WriteCondition(end, level);  // may push work: Ways is not used after it
        } else if (ways.unconditional == nullptr) {
            ways.unconditional = &end;
        } else {
            messages_.Fatal(ways.element, "two ways lead from " + DescribeElement(*ways.element));
        }
        return;
    }
    TDataObject& element = *ways.element;
    TDataObject* const successor = ways.unconditional;
    pending_.pop_back();
    if (successor == nullptr) {
        messages_.Warning(&element, "no unconditional way from " + DescribeElement(element));
        return;
    }
    WriteSuccessor(*successor, level, element);
}

TDataObject& TFlowTracer::WayEnd(TDataObject& from, const std::string& outputTag) {
    const PDataObject connector = index_.Connector(outputTag);
    if (connector == nullptr) messages_.Fatal(&from, "connector expected in " + DescribeElement(from));
    const PDataObject end = index_.Element(connector->GetAttribute("TagEnd"));
    if (end == nullptr) messages_.Fatal(&from, "connector leads to nowhere in " + DescribeElement(from));
    return *end;
}

void TFlowTracer::WriteSuccessor(TDataObject& successor, int level, TDataObject& from) {
    const std::string type = LowerStr(successor.TypeView());
    if (type == "block") {
        WriteBlock(successor, level);
    } else if (type == "process") {
        WriteProcess(successor, level);
    } else if (type == "exit") {
        WriteExit(successor, level);
    } else {
        messages_.Fatal(&from, "element of type \"" + type + "\" is not allowed in " + DescribeElement(from));
    }
}

bool TFlowTracer::BeginStatement(TDataObject& element, int level) {
    ElementState& state = StateOf(element);
    if (state.written) {
        AddLine(GotoLineKind::Jump, level, &element, state.label);
        if (state.label == 0) messages_.Warning(&element, "no label for jump to " + DescribeElement(element));
        return false;
    }
    state.written = true;
    element.AddAttribute("__Processed", "1");
    if (state.label != 0) AddLine(GotoLineKind::Label, level, &element, state.label);
    return true;
}

void TFlowTracer::WriteBlock(TDataObject& element, int level) {
    if (!BeginStatement(element, level)) return;
    AddLine(GotoLineKind::Block, level, &element);
    PushWays(element, level);
}

void TFlowTracer::WriteProcess(TDataObject& element, int level) {
    if (!BeginStatement(element, level)) return;
    WarnOfProcessLines(messages_, element);
    AddLine(GotoLineKind::Process, level, &element);
    PushWays(element, level);
}

void TFlowTracer::WriteCondition(TDataObject& element, int level) {
    if (!BeginStatement(element, level)) return;
    AddLine(GotoLineKind::ConditionHead, level, &element);
    // The "end;" waits below the ways of the condition.
    pending_.push_back({std::nullopt, level});
    PushWays(element, level + 1);
}

void TFlowTracer::WriteExit(TDataObject& element, int level) {
    if (!BeginStatement(element, level)) return;
    AddLine(GotoLineKind::Exit, level, &element);
}

TFlowTracer::ElementState& TFlowTracer::StateOf(TDataObject& element) {
    auto found = states_.find(&element);
    if (found == states_.end()) {
        // An element marked in the source keeps that mark; one whose source
        // mark is empty still counts as written once it was written here.
        ElementState state{0, !element.GetAttribute("__Processed").empty()};
        std::string label = element.GetAttribute("__Label");
        if (!label.empty()) {
            state.label = static_cast<int>(program_.labels.size());
            program_.labels.push_back(std::move(label));
        }
        found = states_.emplace(&element, state).first;
    }
    return found->second;
}

void TFlowTracer::AddLine(GotoLineKind kind, int level, TDataObject* element, int label) {
    program_.lines.push_back({kind, level, element, label});
}
