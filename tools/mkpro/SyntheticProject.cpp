#include "SyntheticProject.h"

#include <string>

namespace mkpro {

namespace {

constexpr int kStepsPerPage = 200;

// Tags of one page. Elements: the entry, the loop's three elements, the
// steps and the exit; connectors have tags of their own range.
constexpr std::int32_t kEntryTag = 10;
constexpr std::int32_t kInitTag = 11;
constexpr std::int32_t kLoopTag = 12;
constexpr std::int32_t kTestTag = 13;
constexpr std::int32_t kExitTag = 99;
constexpr std::int32_t kFirstStepTag = 100;
constexpr std::int32_t kFirstConnectorTag = 1000;

constexpr std::uint16_t kRowHeight = 60;

Element MakeElement(ElementKind kind, std::int32_t tag, std::uint16_t row) {
    Element element;
    element.kind = kind;
    element.tag = tag;
    element.top = static_cast<std::uint16_t>(20 + row * kRowHeight);
    element.left = 120;
    element.height = 40;
    element.width = 160;
    return element;
}

Element MakeDeclarations(ElementKind kind, std::int32_t tag, std::string name, std::string line) {
    Element element = MakeElement(kind, tag, 0);
    element.left = 400;
    element.name = std::move(name);
    element.strings = {std::move(line)};
    return element;
}

Element MakeStatement(ElementKind kind, std::int32_t tag, std::uint16_t row, std::string name,
                      std::vector<std::string> lines, std::vector<std::int32_t> inputs,
                      std::vector<std::int32_t> outputs) {
    Element element = MakeElement(kind, tag, row);
    element.name = std::move(name);
    element.strings = std::move(lines);
    element.inputs = std::move(inputs);
    element.outputs = std::move(outputs);
    return element;
}

// A connector drawn straight down from one row to the next, or, when it
// goes back up, around the right of the column with two knees.
Element MakeConnector(std::int32_t tag, std::int32_t from, std::int32_t to, std::uint16_t fromRow,
                      std::uint16_t toRow) {
    Element connector;
    connector.kind = ElementKind::Connector;
    connector.tag = tag;
    connector.tagStart = from;
    connector.tagEnd = to;
    connector.topLeft = 200;
    connector.topStart = 60 + fromRow * kRowHeight;
    connector.topEnd = 20 + toRow * kRowHeight;
    if (toRow > fromRow) {
        connector.knees.push_back({200, connector.topStart, 200, connector.topEnd, 'V', {}});
    } else {
        connector.knees.push_back({280, connector.topStart, 320, connector.topStart, 'H', {}});
        connector.knees.push_back({320, connector.topStart, 320, connector.topEnd, 'V', {}});
    }
    return connector;
}

void AddPage(ProjectImage& image, int number) {
    const std::string numberText = std::to_string(number);
    image.AddPage({"List " + numberText, std::nullopt, 1, 0});

    Element comment = MakeElement(ElementKind::Comment, 1, 0);
    comment.left = 400;
    comment.arrowX = 300;
    comment.arrowY = 40;
    comment.strings = {"Synthetic list " + numberText + ": a counting loop", "and a chain of steps."};
    image.AddElement(comment);
    image.AddElement(MakeDeclarations(ElementKind::Constants, 2, "Constants", "Limit = 3;"));
    image.AddElement(MakeDeclarations(ElementKind::Variables, 3, "Variables", "I, Sum: Integer;"));

    const std::int32_t intoInit = kFirstConnectorTag;
    const std::int32_t intoLoop = kFirstConnectorTag + 1;
    const std::int32_t intoTest = kFirstConnectorTag + 2;
    const std::int32_t backToLoop = kFirstConnectorTag + 3;
    const std::int32_t afterStep0 = kFirstConnectorTag + 4;  // then one per step
    const std::int32_t intoSteps = afterStep0 + kStepsPerPage;

    Element entry = MakeElement(ElementKind::Entry, kEntryTag, 0);
    entry.name = "S";
    entry.outputs = {intoInit};
    image.AddElement(entry);
    image.AddElement(MakeConnector(intoInit, kEntryTag, kInitTag, 0, 1));
    image.AddElement(MakeStatement(ElementKind::Process, kInitTag, 1, "Init", {"I := 0; Sum := 0"}, {intoInit},
                                   {intoLoop}));
    image.AddElement(MakeConnector(intoLoop, kInitTag, kLoopTag, 1, 2));
    image.AddElement(MakeStatement(ElementKind::Block, kLoopTag, 2, "Count", {"I := I + 1;"},
                                   {intoLoop, backToLoop}, {intoTest, intoSteps}));
    image.AddElement(MakeConnector(intoTest, kLoopTag, kTestTag, 2, 3));
    image.AddElement(
        MakeStatement(ElementKind::Condition, kTestTag, 3, "", {"I < Limit"}, {intoTest}, {backToLoop}));
    image.AddElement(MakeConnector(backToLoop, kTestTag, kLoopTag, 3, 2));
    image.AddElement(MakeConnector(intoSteps, kLoopTag, kFirstStepTag, 2, 4));

    std::int32_t input = intoSteps;
    for (int step = 0; step < kStepsPerPage; ++step) {
        const std::int32_t tag = kFirstStepTag + step;
        const std::int32_t output = afterStep0 + step;
        const auto row = static_cast<std::uint16_t>(4 + step);
        const std::string stepText = std::to_string(step);
        image.AddElement(MakeStatement(ElementKind::Process, tag, row, "Step " + stepText,
                                       {"Sum := Sum + I * " + stepText}, {input}, {output}));
        const bool last = step + 1 == kStepsPerPage;
        const auto nextRow = static_cast<std::uint16_t>(row + 1);
        image.AddElement(MakeConnector(output, tag, last ? kExitTag : tag + 1, row, nextRow));
        input = output;
    }

    Element exit = MakeElement(ElementKind::Exit, kExitTag, static_cast<std::uint16_t>(4 + kStepsPerPage));
    exit.name = "E";
    exit.inputs = {input};
    image.AddElement(exit);
}

}  // namespace

ProjectImage SyntheticProject(std::size_t targetSize) {
    ProjectHeader header;
    header.name = "Synthetic";
    header.file = "SYNTHETIC.PRO";
    header.author = "mkpro";
    ProjectImage image(header);
    for (int page = 1; image.Size() < targetSize; ++page) AddPage(image, page);
    return image;
}

}  // namespace mkpro
