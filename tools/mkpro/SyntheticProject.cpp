#include "tools/mkpro/SyntheticProject.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vormel::mkpro {

namespace {

// A round of pages: the short lists, then one long list. A long list holds
// 6 + 38 × loops children, here 15,966 (a list holds 16,380 at most). A
// round takes about 1.27 MB, so that projects of at least 5 MB and 20 MB end
// with whole rounds (4 and 16) and have the same shape.
constexpr int kShortListsPerRound = 16;
constexpr int kLongListLoops = 420;

constexpr int kStepsPerShortList = 200;

// Tags of a short list. Elements: the entry, the loop's three elements, the
// steps and the exit; connectors have tags of their own range.
constexpr std::int32_t kEntryTag = 10;
constexpr std::int32_t kInitTag = 11;
constexpr std::int32_t kLoopTag = 12;
constexpr std::int32_t kTestTag = 13;
constexpr std::int32_t kExitTag = 99;
constexpr std::int32_t kFirstStepTag = 100;
constexpr std::int32_t kFirstConnectorTag = 1000;

// The sheet: elements stand in rows down a column; a chain longer than a
// column goes on at the top of the next one, so that "Top" stays within its
// 16-bit field.
constexpr int kRowHeight = 60;
constexpr int kRowsPerColumn = 500;
constexpr int kColumnWidth = 600;
constexpr int kElementHeight = 40;
constexpr int kElementWidth = 160;

struct Spot {
    std::uint16_t top = 0;
    std::uint16_t left = 0;
};

Spot SpotOfRow(int row) {
    return {static_cast<std::uint16_t>(20 + row % kRowsPerColumn * kRowHeight),
            static_cast<std::uint16_t>(120 + row / kRowsPerColumn * kColumnWidth)};
}

Element MakeElement(ElementKind kind, std::int32_t tag, Spot spot) {
    Element element;
    element.kind = kind;
    element.tag = tag;
    element.top = spot.top;
    element.left = spot.left;
    element.height = kElementHeight;
    element.width = kElementWidth;
    return element;
}

Element MakeDeclarations(ElementKind kind, std::int32_t tag, std::string name, std::string line) {
    Element element = MakeElement(kind, tag, {20, 400});
    element.name = std::move(name);
    element.strings = {std::move(line)};
    return element;
}

Element MakeStatement(ElementKind kind, std::int32_t tag, Spot spot, std::string name,
                      std::vector<std::string> lines, std::vector<std::int32_t> inputs,
                      std::vector<std::int32_t> outputs) {
    Element element = MakeElement(kind, tag, spot);
    element.name = std::move(name);
    element.strings = std::move(lines);
    element.inputs = std::move(inputs);
    element.outputs = std::move(outputs);
    return element;
}

// A connector drawn straight down from one element to the next below it, or,
// when it goes anywhere else, around the right of the start element with two
// knees.
Element MakeConnector(std::int32_t tag, std::int32_t from, std::int32_t to, Spot fromSpot, Spot toSpot) {
    Element connector;
    connector.kind = ElementKind::Connector;
    connector.tag = tag;
    connector.tagStart = from;
    connector.tagEnd = to;
    connector.topLeft = fromSpot.left + kElementWidth / 2;
    connector.topStart = fromSpot.top + kElementHeight;
    connector.topEnd = toSpot.top;
    if (toSpot.left == fromSpot.left && toSpot.top > fromSpot.top) {
        connector.knees.push_back({connector.topLeft, connector.topStart, connector.topLeft, connector.topEnd, 'V', {}});
    } else {
        const std::int32_t right = fromSpot.left + kElementWidth;
        const std::int32_t aside = right + 40;
        connector.knees.push_back({right, connector.topStart, aside, connector.topStart, 'H', {}});
        connector.knees.push_back({aside, connector.topStart, aside, connector.topEnd, 'V', {}});
    }
    return connector;
}

// The page and what every list starts with: its comment, constants and
// variables.
void AddListHead(ProjectImage& image, int number, std::vector<std::string> comment) {
    image.AddPage({"List " + std::to_string(number), std::nullopt, 1, 0});
    Element note = MakeElement(ElementKind::Comment, 1, {20, 400});
    note.arrowX = 300;
    note.arrowY = 40;
    note.strings = std::move(comment);
    image.AddElement(note);
    image.AddElement(MakeDeclarations(ElementKind::Constants, 2, "Constants", "Limit = 3;"));
    image.AddElement(MakeDeclarations(ElementKind::Variables, 3, "Variables", "I, Sum: Integer;"));
}

// A short list: a counting loop, then a chain of steps down one column.
void AddShortList(ProjectImage& image, int number) {
    AddListHead(image, number,
                {"Synthetic list " + std::to_string(number) + ": a counting loop", "and a chain of steps."});
    const auto connect = [&image](std::int32_t tag, std::int32_t from, std::int32_t to, int fromRow, int toRow) {
        image.AddElement(MakeConnector(tag, from, to, SpotOfRow(fromRow), SpotOfRow(toRow)));
    };

    const std::int32_t intoInit = kFirstConnectorTag;
    const std::int32_t intoLoop = kFirstConnectorTag + 1;
    const std::int32_t intoTest = kFirstConnectorTag + 2;
    const std::int32_t backToLoop = kFirstConnectorTag + 3;
    const std::int32_t afterStep0 = kFirstConnectorTag + 4;  // then one per step
    const std::int32_t intoSteps = afterStep0 + kStepsPerShortList;

    Element entry = MakeElement(ElementKind::Entry, kEntryTag, SpotOfRow(0));
    entry.name = "S";
    entry.outputs = {intoInit};
    image.AddElement(entry);
    connect(intoInit, kEntryTag, kInitTag, 0, 1);
    image.AddElement(MakeStatement(ElementKind::Process, kInitTag, SpotOfRow(1), "Init", {"I := 0; Sum := 0"},
                                   {intoInit}, {intoLoop}));
    connect(intoLoop, kInitTag, kLoopTag, 1, 2);
    image.AddElement(MakeStatement(ElementKind::Block, kLoopTag, SpotOfRow(2), "Count", {"I := I + 1;"},
                                   {intoLoop, backToLoop}, {intoTest, intoSteps}));
    connect(intoTest, kLoopTag, kTestTag, 2, 3);
    image.AddElement(MakeStatement(ElementKind::Condition, kTestTag, SpotOfRow(3), "", {"I < Limit"}, {intoTest},
                                   {backToLoop}));
    connect(backToLoop, kTestTag, kLoopTag, 3, 2);
    connect(intoSteps, kLoopTag, kFirstStepTag, 2, 4);

    std::int32_t input = intoSteps;
    for (int step = 0; step < kStepsPerShortList; ++step) {
        const std::int32_t tag = kFirstStepTag + step;
        const std::int32_t output = afterStep0 + step;
        const int row = 4 + step;
        const std::string stepText = std::to_string(step);
        image.AddElement(MakeStatement(ElementKind::Process, tag, SpotOfRow(row), "Step " + stepText,
                                       {"Sum := Sum + I * " + stepText}, {input}, {output}));
        const bool last = step + 1 == kStepsPerShortList;
        connect(output, tag, last ? kExitTag : tag + 1, row, row + 1);
        input = output;
    }

    Element exit = MakeElement(ElementKind::Exit, kExitTag, SpotOfRow(4 + kStepsPerShortList));
    exit.name = "E";
    exit.inputs = {input};
    image.AddElement(exit);
}

// A long list: its entry, counting loops one after the other, and an exit
// that every loop may leave for. A loop is a chain of steps: "I := 0", the
// head "I := I + 1;" (a block), steps that add to Sum, and a last step with
// three ways: to the loop test, which goes back to the head while I < Limit;
// to the exit test (Sum < 0, never true), which goes to the exit; and on to
// the next loop, or to the exit after the last one. The Pascal program thus
// gets a long chain of statements with two if statements and two jumps per
// loop.
//
// Elements have consecutive tags from the entry on, in the order they are
// added and laid out; the exit follows the last loop. A connector's tag is
// made of the tag of its start element and the number of its way.
class LongList {
public:
    LongList(ProjectImage& image, int loops) : image_(image), loops_(loops) {}

    void Add(int number) {
        AddListHead(image_, number,
                    {"Synthetic list " + std::to_string(number) + ": a chain of", "counting loops."});
        Element entry = MakeElement(ElementKind::Entry, kEntry, SpotOf(kEntry));
        entry.name = "S";
        entry.outputs = {WayTag(kEntry, 0)};
        image_.AddElement(entry);
        Connect(kEntry, 0, StepTag(0, 0));

        std::vector<std::int32_t> exitInputs;
        for (int loop = 0; loop < loops_; ++loop) {
            AddLoop(loop);
            exitInputs.push_back(WayTag(ExitTestTag(loop), 0));
        }
        exitInputs.push_back(WayTag(LastStepTag(loops_ - 1), kOnwards));

        Element exit = MakeElement(ElementKind::Exit, ExitTag(), SpotOf(ExitTag()));
        exit.name = "E";
        exit.inputs = std::move(exitInputs);
        image_.AddElement(exit);
    }

private:
    static constexpr std::int32_t kEntry = 99;
    static constexpr int kLoopSteps = 16;
    static constexpr int kLoopElements = kLoopSteps + 2;  // the steps, the loop test and the exit test
    // Above every element tag of a list that fits into 16,380 children.
    static constexpr std::int32_t kConnectorTags = 100000;
    // The ways of a loop's last step.
    static constexpr int kToLoopTest = 0;
    static constexpr int kToExitTest = 1;
    static constexpr int kOnwards = 2;
    static constexpr int kMostWays = 3;

    static std::int32_t StepTag(int loop, int step) { return kEntry + 1 + loop * kLoopElements + step; }
    static std::int32_t LastStepTag(int loop) { return StepTag(loop, kLoopSteps - 1); }
    static std::int32_t LoopTestTag(int loop) { return StepTag(loop, kLoopSteps); }
    static std::int32_t ExitTestTag(int loop) { return StepTag(loop, kLoopSteps + 1); }
    std::int32_t ExitTag() const { return StepTag(loops_, 0); }
    static std::int32_t WayTag(std::int32_t from, int way) { return kConnectorTags + from * kMostWays + way; }
    static Spot SpotOf(std::int32_t tag) { return SpotOfRow(tag - kEntry); }

    void AddLoop(int loop) {
        const std::int32_t reset = StepTag(loop, 0);
        const std::int32_t head = StepTag(loop, 1);
        const std::int32_t last = LastStepTag(loop);
        const std::int32_t into = loop == 0 ? WayTag(kEntry, 0) : WayTag(LastStepTag(loop - 1), kOnwards);

        AddStep(ElementKind::Process, reset, loop == 0 ? "I := 0; Sum := 0" : "I := 0", {into}, 1);
        AddStep(ElementKind::Block, head, "I := I + 1;", {WayTag(reset, 0), WayTag(LoopTestTag(loop), 0)}, 1);
        for (std::int32_t step = head + 1; step <= last; ++step) {
            AddStep(ElementKind::Process, step, "Sum := Sum + I * " + std::to_string(step), {WayTag(step - 1, 0)},
                    step == last ? kMostWays : 1);
        }
        AddStep(ElementKind::Condition, LoopTestTag(loop), "I < Limit", {WayTag(last, kToLoopTest)}, 1);
        AddStep(ElementKind::Condition, ExitTestTag(loop), "Sum < 0", {WayTag(last, kToExitTest)}, 1);

        for (std::int32_t step = reset; step < last; ++step) Connect(step, 0, step + 1);
        Connect(last, kToLoopTest, LoopTestTag(loop));
        Connect(last, kToExitTest, ExitTestTag(loop));
        Connect(last, kOnwards, StepTag(loop + 1, 0));
        Connect(LoopTestTag(loop), 0, head);
        Connect(ExitTestTag(loop), 0, ExitTag());
    }

    void AddStep(ElementKind kind, std::int32_t tag, std::string line, std::vector<std::int32_t> inputs,
                 int ways) {
        std::vector<std::int32_t> outputs;
        for (int way = 0; way < ways; ++way) outputs.push_back(WayTag(tag, way));
        image_.AddElement(MakeStatement(kind, tag, SpotOf(tag), "Step " + std::to_string(tag), {std::move(line)},
                                        std::move(inputs), std::move(outputs)));
    }

    void Connect(std::int32_t from, int way, std::int32_t to) {
        image_.AddElement(MakeConnector(WayTag(from, way), from, to, SpotOf(from), SpotOf(to)));
    }

    ProjectImage& image_;
    const int loops_;
};

}  // namespace

ProjectImage SyntheticProject(std::size_t targetSize) {
    ProjectHeader header;
    header.name = "Synthetic";
    header.file = "SYNTHETIC.PRO";
    header.author = "mkpro";
    ProjectImage image(header);
    for (int page = 1; image.Size() < targetSize; ++page) {
        const bool shortList = (page - 1) % (kShortListsPerRound + 1) < kShortListsPerRound;
        if (shortList) {
            AddShortList(image, page);
        } else {
            LongList(image, kLongListLoops).Add(page);
        }
    }
    return image;
}

}  // namespace vormel::mkpro
