#include "pascal/FlowTracer.h"

#include <utility>

#include "common/TextUtils.h"
#include "pascal/ElementText.h"
#include "pascal/GeneratorMessages.h"
#include "pascal/StatementWriter.h"
#include "tree/FlowchartVocabulary.h"

namespace vormel {

namespace {

bool IsCondition(const TDataObject& element) { return EqualFolded(element.TypeView(), kConditionType); }

}  // namespace

FlowTracer::FlowTracer(GotoProgram& program, const GeneratorMessages& messages, const TDataObject& list)
    : program_(program), messages_(messages), index_(list) {}

void FlowTracer::FollowWays(TDataObject& element, int level) {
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

void FlowTracer::PushWays(TDataObject& element, int level) {
    const int count = ShortCount(element, kOutputsCount);
    if (count == 0) messages_.Fatal(&element, "no ways from " + DescribeElement(element));
    pending_.push_back({Ways{&element, NumberedAttributes(element, kOutputStem), count, 0, nullptr}, level});
}

// One step of the ways on top of the stack: the next way, or, once all are
// followed, the unconditional successor.
void FlowTracer::FollowNextWay() {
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

TDataObject& FlowTracer::WayEnd(TDataObject& from, const std::string& outputTag) {
    TDataObject* const connector = index_.Connector(outputTag);
    if (connector == nullptr) messages_.Fatal(&from, "connector expected in " + DescribeElement(from));
    TDataObject* const end = index_.Element(connector->GetAttribute(kTagEndAttribute));
    if (end == nullptr) messages_.Fatal(&from, "connector leads to nowhere in " + DescribeElement(from));
    return *end;
}

void FlowTracer::WriteSuccessor(TDataObject& successor, int level, TDataObject& from) {
    const std::string_view type = successor.TypeView();
    if (EqualFolded(type, kBlockType)) {
        WriteBlock(successor, level);
    } else if (EqualFolded(type, kProcessType)) {
        WriteProcess(successor, level);
    } else if (EqualFolded(type, kExitType)) {
        WriteExit(successor, level);
    } else {
        messages_.Fatal(&from, "element of type \"" + LowerStr(type) + "\" is not allowed in " + DescribeElement(from));
    }
}

bool FlowTracer::BeginStatement(TDataObject& element, int level) {
    ElementState& state = StateOf(element);
    if (state.written) {
        AddLine(GotoLineKind::Jump, level, &element, state.label);
        if (state.label == 0) messages_.Warning(&element, "no label for jump to " + DescribeElement(element));
        return false;
    }
    state.written = true;
    element.AddAttribute(kProcessedMark, "1");
    if (state.label != 0) AddLine(GotoLineKind::Label, level, &element, state.label);
    return true;
}

void FlowTracer::WriteBlock(TDataObject& element, int level) {
    if (!BeginStatement(element, level)) return;
    AddLine(GotoLineKind::Block, level, &element);
    PushWays(element, level);
}

void FlowTracer::WriteProcess(TDataObject& element, int level) {
    if (!BeginStatement(element, level)) return;
    WarnOfProcessLines(messages_, element);
    AddLine(GotoLineKind::Process, level, &element);
    PushWays(element, level);
}

void FlowTracer::WriteCondition(TDataObject& element, int level) {
    if (!BeginStatement(element, level)) return;
    AddLine(GotoLineKind::ConditionHead, level, &element);
    // The "end;" waits below the ways of the condition.
    pending_.push_back({std::nullopt, level});
    PushWays(element, level + 1);
}

void FlowTracer::WriteExit(TDataObject& element, int level) {
    if (!BeginStatement(element, level)) return;
    AddLine(GotoLineKind::Exit, level, &element);
}

FlowTracer::ElementState& FlowTracer::StateOf(TDataObject& element) {
    auto found = states_.find(&element);
    if (found == states_.end()) {
        // An element marked in the source keeps that mark; one whose source
        // mark is empty still counts as written once it was written here.
        ElementState state{0, !element.GetAttribute(kProcessedMark).empty()};
        std::string label = element.GetAttribute(kLabelMark);
        if (!label.empty()) {
            state.label = static_cast<int>(program_.labels.size());
            program_.labels.push_back(std::move(label));
        }
        found = states_.emplace(&element, state).first;
    }
    return found->second;
}

void FlowTracer::AddLine(GotoLineKind kind, int level, TDataObject* element, int label) {
    program_.lines.push_back({kind, level, element, label});
}

}  // namespace vormel
