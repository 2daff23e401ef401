#include "picture/ListDrawing.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"
#include "flowchart/NumberedAttributes.h"

namespace vormel {

namespace {

// Text metrics of the monospace font the style sheet sets.
// A character of 11-pixel monospace is 6.6 pixels wide.
constexpr int kCharWidthTenths = 66;
constexpr int kLineHeight = 13;
constexpr int kPadding = 6;
constexpr int kBarInset = 8;         // the side bars of a block
constexpr int kCornerSize = 10;      // the folded corner of a declaration
constexpr int kBracketArm = 10;      // the arms of a comment's bracket
constexpr int kTerminatorRadius = 15;

constexpr std::string_view kStyleSheet =
    "svg.flowchart{font-family:monospace;font-size:11px;background:#fff}"
    ".flowchart text{fill:#111;white-space:pre}"
    ".flowchart text.name{fill:#555;font-style:italic}"
    ".flowchart text.middle{text-anchor:middle}"
    ".flowchart .shape{fill:#f4f8ff;stroke:#345;stroke-width:1.5}"
    ".flowchart .condition .shape{fill:#fff8e0}"
    ".flowchart .entry .shape,.flowchart .exit .shape{fill:#e4f4e4}"
    ".flowchart .constants .shape,.flowchart .variables .shape{fill:#f0f0f0;stroke-dasharray:6 2}"
    ".flowchart .line{fill:none;stroke:#345;stroke-width:1.5}"
    ".flowchart .arrow{fill:none;stroke:#888;stroke-dasharray:4 3}"
    ".flowchart .head{fill:#345}"
    ".flowchart .flagged .shape,.flowchart .flagged .line{stroke:#d00000;stroke-width:3}"
    ".flowchart .flagged .shape{fill:#ffcccc}";

bool HasName(ElementKind kind) {
    return kind == ElementKind::Process || kind == ElementKind::Block || kind == ElementKind::Constants ||
           kind == ElementKind::Variables || kind == ElementKind::Other;
}

std::string_view NamePrefix(ElementKind kind) {
    if (kind == ElementKind::Constants) return "const ";
    if (kind == ElementKind::Variables) return "var ";
    return {};
}

std::size_t CharactersIn(int width) { return static_cast<std::size_t>(std::max(0, width) * 10 / kCharWidthTenths); }

std::string MarkerId(int list) {
    std::string id = PictureMessages::ListAnchor(list);
    id += "-arrow";
    return id;
}

}  // namespace

ListDrawing::ListDrawing(const XmlText& text, const PictureMessages& messages)
    : text_(text), messages_(messages) {}

std::string_view ListDrawing::StyleSheet() { return kStyleSheet; }

void ListDrawing::Draw(std::string& out, const TDataObject& list, int index, std::size_t& styleAt) {
    out_ = &out;
    const ListLayout layout(list);
    OpenSvg(layout.ViewBox(), index);
    styleAt = out.size();
    out += "<defs><marker id=\"" + MarkerId(index) +
           "\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"8\" markerHeight=\"8\" "
           "orient=\"auto\"><path class=\"head\" d=\"M0,0 L10,5 L0,10 z\"/></marker></defs>\n";
    for (int i = 0; i < layout.Count(); ++i) DrawChild(*list.Child(i), index, i, layout);
    out += "</svg>\n";
    out_ = nullptr;
}

void ListDrawing::OpenSvg(const Box& viewBox, int index) {
    std::string& out = *out_;
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"flowchart\" id=\"";
    out += PictureMessages::ListAnchor(index);
    out += "-svg\" viewBox=\"";
    AppendNumber(out, viewBox.x);
    out += ' ';
    AppendNumber(out, viewBox.y);
    out += ' ';
    AppendNumber(out, viewBox.width);
    out += ' ';
    AppendNumber(out, viewBox.height);
    out += '"';
    Attribute("width", viewBox.width);
    Attribute("height", viewBox.height);
    out += ">\n";
}

void ListDrawing::DrawChild(const TDataObject& child, int list, int position, const ListLayout& layout) {
    const ElementKind kind = layout.Kind(position);
    const std::vector<int>* about = messages_.About(&child);
    const std::string_view tag = tag_.In(child);
    const std::string_view name = name_.In(child);
    OpenGroup(child, tag, list, position, about);
    WriteTitle(child, tag, name, about);
    if (kind == ElementKind::Connector) {
        DrawConnector(layout.Path(position), list);
    } else {
        const Box& box = layout.BoxOf(position);
        DrawShape(kind, box);
        if (kind == ElementKind::Comment) DrawCommentArrow(box, layout.Path(position));
        DrawName(name, kind, box);
        DrawLines(child, kind, box);
    }
    *out_ += "</g>\n";
}

void ListDrawing::OpenGroup(const TDataObject& child, std::string_view tag, int list, int position,
                            const std::vector<int>* about) {
    std::string& out = *out_;
    out += "<g id=\"";
    out += PictureMessages::ElementAnchor(list, position);
    out += "\" class=\"";
    text_.Append(out, LowerStr(child.TypeView()));
    if (about != nullptr) out += " flagged";
    out += "\" data-tag=\"";
    text_.Append(out, tag);
    out += "\">";
}

// "Process, tag 3, name Greet" and a line per message about the element.
void ListDrawing::WriteTitle(const TDataObject& child, std::string_view tag, std::string_view name,
                             const std::vector<int>* about) {
    std::string& out = *out_;
    out += "<title>";
    text_.Append(out, child.TypeView());
    out += ", tag ";
    text_.Append(out, tag);
    if (!name.empty()) {
        out += ", name ";
        text_.Append(out, name);
    }
    if (about != nullptr) {
        for (int index : *about) {
            out += '\n';
            text_.Append(out, messages_.All()[index].line);
        }
    }
    out += "</title>";
}

void ListDrawing::DrawShape(ElementKind kind, const Box& box) {
    std::string& out = *out_;
    switch (kind) {
        case ElementKind::Entry:
        case ElementKind::Exit:
            out += "<rect class=\"shape\"";
            Attribute("x", box.x);
            Attribute("y", box.y);
            Attribute("width", box.width);
            Attribute("height", box.height);
            Attribute("rx", kTerminatorRadius);
            out += "/>";
            return;
        case ElementKind::Condition: {
            const Point c = box.Center();
            out += "<polygon class=\"shape\"";
            Points(std::array<Point, 4>{{{c.x, box.y}, {box.Right(), c.y}, {c.x, box.Bottom()}, {box.x, c.y}}});
            out += "/>";
            return;
        }
        case ElementKind::Comment:
            out += "<path class=\"line\" d=\"M";
            AppendNumber(out, box.x + kBracketArm);
            out += ',';
            AppendNumber(out, box.y);
            out += " H";
            AppendNumber(out, box.x);
            out += " V";
            AppendNumber(out, box.Bottom());
            out += " H";
            AppendNumber(out, box.x + kBracketArm);
            out += "\"/>";
            return;
        default:
            break;
    }
    out += "<rect class=\"shape\"";
    Attribute("x", box.x);
    Attribute("y", box.y);
    Attribute("width", box.width);
    Attribute("height", box.height);
    out += "/>";
    if (kind == ElementKind::Block) {
        for (const int x : {box.x + kBarInset, box.Right() - kBarInset}) {
            out += "<path class=\"line\" d=\"M";
            AppendNumber(out, x);
            out += ',';
            AppendNumber(out, box.y);
            out += " V";
            AppendNumber(out, box.Bottom());
            out += "\"/>";
        }
    } else if (kind == ElementKind::Constants || kind == ElementKind::Variables) {
        out += "<path class=\"line\" d=\"M";
        AppendNumber(out, box.Right() - kCornerSize);
        out += ',';
        AppendNumber(out, box.y);
        out += " V";
        AppendNumber(out, box.y + kCornerSize);
        out += " H";
        AppendNumber(out, box.Right());
        out += "\"/>";
    }
}

void ListDrawing::DrawConnector(std::span<const Point> path, int list) {
    if (path.empty()) return;
    std::string& out = *out_;
    out += "<polyline class=\"line\"";
    Points(path);
    out += " marker-end=\"url(#" + MarkerId(list) + ")\"/>";
}

// A dashed line from the middle of the bracket to the point the comment is
// about.
void ListDrawing::DrawCommentArrow(const Box& box, std::span<const Point> path) {
    if (path.empty()) return;
    std::string& out = *out_;
    out += "<polyline class=\"arrow\"";
    Points(std::array<Point, 2>{{{box.x, box.Center().y}, path.front()}});
    out += "/>";
}

void ListDrawing::DrawName(std::string_view name, ElementKind kind, const Box& box) {
    if (IsTerminator(kind)) {
        const Point c = box.Center();
        DrawText(c.x, c.y + 4, "middle", name, CharactersIn(box.width - 2 * kPadding));
        return;
    }
    if (!HasName(kind) || (name.empty() && NamePrefix(kind).empty())) return;
    DrawText(box.x, box.y - 4, "name", std::string(NamePrefix(kind)) + std::string(name), CharactersIn(box.width));
}

// The text lines, "String0" on, as many as the box holds, each cut to its
// width.
void ListDrawing::DrawLines(const TDataObject& child, ElementKind kind, const Box& box) {
    if (IsTerminator(kind)) return;
    const int count = StrToInt(lineCount_.In(child));
    if (count <= 0) return;
    const bool condition = kind == ElementKind::Condition;
    // A diamond holds its text in the middle half of its height.
    const int areaHeight = condition ? box.height / 2 : box.height - kPadding;
    const int fitting = std::max(1, areaHeight / kLineHeight);
    const int shown = std::min(count, fitting);
    const int inset = kind == ElementKind::Block ? kBarInset + kPadding : kPadding;
    const std::size_t width = CharactersIn(condition ? box.width * 6 / 10 : box.width - 2 * inset);
    const int firstBaseline = condition ? box.Center().y + 4 - (shown - 1) * kLineHeight / 2 : box.y + kLineHeight + 1;
    lines_.Read(child);
    for (int k = 0; k < shown; ++k) {
        const std::string_view line = lines_.Value(0, k);
        const int y = firstBaseline + k * kLineHeight;
        if (condition) {
            DrawText(box.Center().x, y, "middle", line, width);
        } else {
            DrawText(box.x + inset, y, "", line, width);
        }
    }
}

void ListDrawing::DrawText(int x, int y, std::string_view cssClass, std::string_view bytes,
                            std::size_t maxCharacters) {
    if (bytes.empty() || maxCharacters == 0) return;
    std::string& out = *out_;
    out += "<text";
    if (!cssClass.empty()) {
        out += " class=\"";
        out += cssClass;
        out += '"';
    }
    Attribute("x", x);
    Attribute("y", y);
    out += '>';
    text_.AppendClipped(out, bytes, maxCharacters);
    out += "</text>";
}

void ListDrawing::Points(std::span<const Point> points) {
    std::string& out = *out_;
    out += " points=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Each point in one piece, as Attribute makes its text.
        char text[32];
        char* next = text;
        if (i > 0) *next++ = ' ';
        next = std::to_chars(next, text + sizeof text - 1, points[i].x).ptr;
        *next++ = ',';
        next = std::to_chars(next, text + sizeof text, points[i].y).ptr;
        out.append(text, next);
    }
    out += '"';
}

}  // namespace vormel
