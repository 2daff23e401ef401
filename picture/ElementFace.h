#pragma once

#include <span>
#include <string_view>

#include "flowchart/ElementKind.h"
#include "picture/Geometry.h"
#include "picture/SvgWriter.h"
#include "picture/TextFit.h"

namespace vormel {

// Draws what an element shows in its box: the shape of its kind, its name
// (in a band at the top of the box, clear of the lines that arrive there;
// inside a terminator) and its text lines, wrapped and shrunk to the space
// the shape leaves them (TextFit). A condition whose text does not fit its
// diamond is drawn as a hexagon across the box, which leaves the text more
// room.
class ElementFace {
public:
    explicit ElementFace(SvgWriter& svg) : svg_(svg) {}

    void Draw(ElementKind kind, const Box& box, std::string_view name,
              std::span<const std::string_view> lines);

    // The room a box of Kind leaves its text, with or without a name band.
    static Box TextArea(ElementKind kind, const Box& box, bool band);
    static bool HasBand(ElementKind kind, std::string_view name);
    // A box of Kind at the origin that holds Name and Lines at the base size,
    // the lines wrapped at a width of its own choosing.
    static Box SizedToText(ElementKind kind, std::string_view name, std::span<const std::string_view> lines);
    // The height of the name band.
    static constexpr int kBandHeight = 13;

private:
    void DrawShape(ElementKind kind, const Box& box, bool wide);
    void DrawRectangle(ElementKind kind, const Box& box);
    void DrawCondition(const Box& box, bool wide);
    void DrawComment(const Box& box);
    void DrawBand(ElementKind kind, const Box& box, std::string_view name);
    void DrawLines(ElementKind kind, const Box& area, std::span<const std::string_view> lines);

    SvgWriter& svg_;
    TextFit fit_;
};

}  // namespace vormel
