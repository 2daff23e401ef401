/*
 * Appends SVG elements to the string set by Start. Each method writes its tag and attributes, with
 * numbers made through Attribute, to_chars or AppendNumber. OpenRect and OpenText leave the
 * element open for the caller to finish.
 */
#include "picture/SvgWriter.h"

#include "picture/TextFit.h"

namespace vormel {

void SvgWriter::Points(std::span<const Point> points) {
    std::string& out = *out_;
    out += " points=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Each point in one piece, as Attribute makes its text.
        char text[32];
        char* next = text;
        if (i > 0) *next++ = ' ';
        // The bound leaves one byte for the comma that follows.
        next = std::to_chars(next, text + sizeof text - 1, points[i].x).ptr;
        *next++ = ',';
        next = std::to_chars(next, text + sizeof text, points[i].y).ptr;
        out.append(text, next);
    }
    out += '"';
}

void SvgWriter::OpenRect(std::string_view cssClass, const Box& box) {
    std::string& out = *out_;
    out += "<rect class=\"";
    out += cssClass;
    out += '"';
    Attribute("x", box.x);
    Attribute("y", box.y);
    Attribute("width", box.width);
    Attribute("height", box.height);
}

void SvgWriter::Polygon(std::string_view cssClass, std::span<const Point> points) {
    std::string& out = *out_;
    out += "<polygon class=\"";
    out += cssClass;
    out += '"';
    Points(points);
    out += "/>";
}

void SvgWriter::StepPath(std::string_view cssClass, Point start, std::initializer_list<Step> steps) {
    std::string& out = *out_;
    out += "<path class=\"";
    out += cssClass;
    // The path opens with a move to Start, then each step adds an H or V command with its one
    // coordinate, for example M10,20 H40 V60.
    out += "\" d=\"M";
    AppendNumber(out, start.x);
    out += ',';
    AppendNumber(out, start.y);
    for (const Step& step : steps) {
        out += ' ';
        out += step.direction;
        AppendNumber(out, step.to);
    }
    out += "\"/>";
}

void SvgWriter::Text(int x, int y, std::string_view cssClass, std::string_view bytes, int fontSize) {
    OpenText(x, y, cssClass, fontSize);
    text_.Append(*out_, bytes);
    CloseText();
}

void SvgWriter::OpenText(int x, int y, std::string_view cssClass, int fontSize) {
    std::string& out = *out_;
    out += "<text";
    if (!cssClass.empty()) {
        out += " class=\"";
        out += cssClass;
        out += '"';
    }
    Attribute("x", x);
    Attribute("y", y);
    // Text at kBaseFontSize carries no font-size attribute; any other size, 9 for example, adds
    // font-size="9".
    if (fontSize != kBaseFontSize) Attribute("font-size", fontSize);
    out += '>';
}

}  // namespace vormel
