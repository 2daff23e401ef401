/*
 * Turns one list of the tree into an SVG flowchart inside a DrawnList. Draw sets the per-list
 * state: drawn_, the element anchor prefix and the two line ends that carry this list's marker
 * ids. It then lays the list out with ListLayout, opens the <svg> with a view box grown for
 * footnotes, draws the elements through DrawChild and ends with the footnotes. Each element
 * becomes a group holding a title, its shape or line, and badges for the messages about it. An
 * element that calls another list is wrapped in a link whose href is left empty, with its offset
 * and callee recorded in drawn.links. The helpers rely on that per-list state and on lineViews_,
 * which DrawChild refills for each element.
 */
#include "picture/ListDrawing.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "common/TextUtils.h"
#include "flowchart/NumberedAttributes.h"

namespace vormel {

namespace {

// Sizes in drawing pixels: a badge is 13 high and each footnote row is 16. A footnote's text
// starts 46 to the right of the drawing's left edge, with its badge ending 8 before it.
constexpr int kBadgeHeight = 13;
constexpr int kFootnoteHeight = 16;
constexpr int kFootnoteIndent = 46;

// The class names here match those the code writes: flagged with warning or fatal from OpenGroup,
// badge from DrawBadge, note from DrawFootnotes, way and end from DrawWayMark, and line, arrow,
// head and pointer from the connectors and markers. Every rule is scoped to svg.flowchart, so the
// page's own elements are not styled by it.
constexpr std::string_view kStyleSheet =
    "svg.flowchart{font-family:monospace;font-size:11px;background:#fff}"
    ".flowchart text{fill:#111;white-space:pre}"
    ".flowchart text.name{fill:#555;font-style:italic;font-size:9px}"
    ".flowchart text.middle{text-anchor:middle}"
    ".flowchart text.end{text-anchor:end}"
    ".flowchart text.more{fill:#a00;font-style:italic}"
    ".flowchart "
    "text.way{font-size:9px;font-weight:bold;fill:#036;paint-order:stroke;stroke:#fff;stroke-width:3px}"
    ".flowchart .shape{fill:#f4f8ff;stroke:#345;stroke-width:1.5}"
    ".flowchart .condition .shape{fill:#fff8e0}"
    ".flowchart .entry .shape,.flowchart .exit .shape{fill:#e4f4e4}"
    ".flowchart .constants .shape,.flowchart .variables .shape{fill:#f0f0f0;stroke-dasharray:6 2}"
    ".flowchart .line{fill:none;stroke:#345;stroke-width:1.5}"
    ".flowchart .arrow{fill:none;stroke:#888;stroke-dasharray:4 3}"
    ".flowchart .head{fill:#345}"
    ".flowchart .pointer{fill:#888}"
    ".flowchart .call .shape{stroke:#0645ad;stroke-width:2.5}"
    ".flowchart a text:not(.name){fill:#0645ad;text-decoration:underline}"
    ".flowchart .flagged.warning .shape,.flowchart .flagged.warning .line{stroke:#c07800;stroke-width:3}"
    ".flowchart .flagged.warning .shape{fill:#ffe9a8}"
    ".flowchart .flagged.fatal .shape,.flowchart .flagged.fatal .line{stroke:#d00000;stroke-width:3}"
    ".flowchart .flagged.fatal .shape{fill:#ffcccc}"
    ".flowchart .badge text{fill:#fff;font-size:9px;font-weight:bold;text-anchor:middle}"
    ".flowchart .badge.warning rect{fill:#c07800}"
    ".flowchart .badge.fatal rect{fill:#d00000}"
    ".flowchart text.note.warning{fill:#8a5a00}"
    ".flowchart text.note.fatal{fill:#d00000}";

// The id is the list's anchor followed by -arrow or -pointer. Every list's drawing sits in the one
// page, and this keeps the markers of different lists from sharing an id.
std::string MarkerId(int list, std::string_view kind) {
    std::string id = PictureMessages::ListAnchor(list);
    id += '-';
    id += kind;
    return id;
}

// An arrowhead that ends at the end of its line.
void AppendMarker(std::string& out, int list, std::string_view kind, std::string_view cssClass) {
    // refX=10 and refY=5 put the triangle's tip, the point 10,5 of its 0 to 10 view box, on the
    // end of the line. orient=auto turns the triangle along the last segment.
    out += "<marker id=\"" + MarkerId(list, kind) +
           "\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"8\" markerHeight=\"8\" "
           "orient=\"auto\"><path class=\"";
    out += cssClass;
    out += "\" d=\"M0,0 L10,5 L0,10 z\"/></marker>";
}

int BadgeWidth(int number) {
    // The width grows with the number of decimal digits: 5 gives 7 + 6 = 13, and 12 gives 7 + 12 =
    // 19.
    int digits = 1;
    for (int rest = number; rest >= 10; rest /= 10) ++digits;
    return 7 + 6 * digits;
}

// "yes" on a way out of a condition; the order number where the element has
// several ways; "no" on the way taken when the conditions tried before it
// did not lead elsewhere.
std::string WayMarkText(const ListWays::Way& way, ElementKind from, ElementKind to) {
    // A condition's second of three ways gives yes 2. A plain element's third of three ways into a
    // plain element gives 3 no. A lone way out of a plain element gives an empty text, which
    // DrawWayMark leaves undrawn.
    std::string text;
    if (from == ElementKind::Condition) text = "yes";
    if (way.siblings > 1) {
        if (!text.empty()) text += ' ';
        AppendNumber(text, way.rank + 1);
    }
    if (from != ElementKind::Condition && to != ElementKind::Condition && way.rank > 0) text += " no";
    return text;
}

// The end of a line's element that puts the marker Kind at its end.
std::string LineEnd(int list, std::string_view kind) {
    // The text also closes the polyline element, so it must be the last thing appended to the tag.
    return " marker-end=\"url(#" + MarkerId(list, kind) + ")\"/>";
}

}  // namespace

ListDrawing::ListDrawing(const XmlText& text, const PictureMessages& messages, const CallIndex& calls)
    : svg_(text), messages_(messages), calls_(calls), typeClasses_([&text](std::string_view type) {
          std::string escaped;
          text.Append(escaped, LowerStr(type));
          return escaped;
      }) {}

std::string_view ListDrawing::StyleSheet() { return kStyleSheet; }

void ListDrawing::Draw(DrawnList& drawn, const TDataObject& list, int index) {
    // drawn_ is set only until the end of Draw, and OpenLink writes into it during that time.
    drawn_ = &drawn;
    // From here svg_ appends to drawn.svg. The code below writes to that one string both through
    // svg_ and directly.
    svg_.Start(drawn.svg);
    anchorPrefix_ = PictureMessages::ElementAnchorPrefix(index);
    // The line ends hold this list's marker ids, so they are built once per list rather than once
    // per element.
    arrowLineEnd_ = LineEnd(index, "arrow");
    pointerLineEnd_ = LineEnd(index, "pointer");
    const ListLayout layout(list);
    drawn.warning = layout.Warning();
    const std::span<const int> notes = messages_.InList(index);
    // The view box is grown below and beside the layout to make room for the list's messages. The
    // footnotes themselves are placed later from the layout's own bottom.
    const Box viewBox = WithFootnotes(layout.ViewBox(), notes);
    OpenSvg(viewBox, index);
    std::string& out = drawn.svg;
    // styleAt records the offset just after the opening <svg> tag, where the defs begin.
    drawn.styleAt = out.size();
    out += "<defs>";
    AppendMarker(out, index, "arrow", "head");
    AppendMarker(out, index, "pointer", "pointer");
    out += "</defs>\n";
    // Lines first, so that no line covers a shape or its text.
    for (int i = 0; i < layout.Count(); ++i) {
        if (layout.Kind(i) == ElementKind::Connector) DrawChild(*list.Child(i), i, layout);
    }
    for (int i = 0; i < layout.Count(); ++i) {
        if (layout.Kind(i) != ElementKind::Connector) DrawChild(*list.Child(i), i, layout);
    }
    DrawFootnotes(notes, layout.ViewBox());
    out += "</svg>\n";
    drawn_ = nullptr;
}

void ListDrawing::OpenSvg(const Box& viewBox, int index) {
    std::string& out = svg_.Out();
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
    // The width and height equal the view box's size, so one unit is one pixel at full size.
    // HtmlPage reads these two attributes back out of this tag to size the drawing's frame.
    svg_.Attribute("width", viewBox.width);
    svg_.Attribute("height", viewBox.height);
    out += ">\n";
}

void ListDrawing::DrawChild(const TDataObject& child, int position, const ListLayout& layout) {
    const ElementKind kind = layout.Kind(position);
    const std::vector<int>* about = messages_.About(&child);
    const ListSheet& sheet = layout.Sheet();
    const std::string_view tag = sheet.Value(position, ListSheet::Field::Tag);
    const std::string_view name = sheet.Value(position, ListSheet::Field::Name);
    // A callee of 0 or more is the number of the list that the element calls; a negative one means
    // the element makes no call.
    const int callee = calls_.Callee(child);
    // lineViews_ is refilled for this element before WriteTitle and face_.Draw, which both read
    // it.
    sheet.ReadLines(position, lineViews_);
    OpenGroup(child, tag, position, about, callee >= 0);
    WriteTitle(child, tag, name, about);
    if (kind == ElementKind::Connector) {
        const std::span<const Point> path = layout.Path(position);
        DrawConnector(path);
        const ListWays::Way* way = layout.Ways().Through(position);
        // A way mark needs the first two points of the path, so shorter paths, and connectors on
        // no way, get none.
        if (way != nullptr && path.size() >= 2) {
            DrawWayMark(*way, layout, path);
        }
    } else {
        const Box& box = layout.BoxOf(position);
        // Only the shape and its text are linked; the comment arrow and the badges stay outside
        // the link.
        if (callee >= 0) OpenLink(callee);
        face_.Draw(kind, box, name, lineViews_);
        if (callee >= 0) svg_.Out() += "</a>";
        if (kind == ElementKind::Comment) DrawCommentArrow(box, layout.Path(position));
        if (about != nullptr) DrawBadges(*about, box);
    }
    svg_.Out() += "</g>\n";
}

void ListDrawing::OpenGroup(const TDataObject& child, std::string_view tag, int position,
                            const std::vector<int>* about, bool call) {
    std::string& out = svg_.Out();
    // The id is the list's element anchor prefix followed by the element's position, counted from
    // 0.
    out += "<g id=\"";
    out += anchorPrefix_;
    AppendNumber(out, position);
    out += "\" class=\"";
    out += typeClasses_.Of(child.TypeNumber());
    // A flagged element also gets the class of its worst message, which the style sheet's .flagged
    // rules colour.
    if (about != nullptr) {
        out += " flagged ";
        out += messages_.WorstOf(*about);
    }
    if (call) out += " call";
    out += "\" data-tag=\"";
    // The tag comes from the tree, so it is escaped before it goes into the attribute.
    svg_.Text().Append(out, tag);
    out += "\">";
}

// "Process, tag 3, name Greet", a line per text line, and a line per
// message about the element.
void ListDrawing::WriteTitle(const TDataObject& child, std::string_view tag, std::string_view name,
                             const std::vector<int>* about) {
    std::string& out = svg_.Out();
    const XmlText& text = svg_.Text();
    out += "<title>";
    text.Append(out, child.TypeView());
    out += ", tag ";
    text.Append(out, tag);
    if (!name.empty()) {
        out += ", name ";
        text.Append(out, name);
    }
    for (const std::string_view line : lineViews_) {
        out += '\n';
        text.Append(out, line);
    }
    if (about != nullptr) {
        for (int index : *about) {
            out += '\n';
            text.Append(out, messages_.All()[index].line);
        }
    }
    out += "</title>";
}

void ListDrawing::DrawConnector(std::span<const Point> path) {
    // A connector without points draws no line, though its group and title are still written.
    if (path.empty()) return;
    std::string& out = svg_.Out();
    out += "<polyline class=\"line\"";
    svg_.Points(path);
    out += arrowLineEnd_;
}

// The mark stands beside the first segment of the line, just after its
// start.
void ListDrawing::DrawWayMark(const ListWays::Way& way, const ListLayout& layout,
                              std::span<const Point> path) {
    const ElementKind to = way.to < 0 ? ElementKind::Other : layout.Kind(way.to);
    const std::string text = WayMarkText(way, layout.Kind(way.from), to);
    if (text.empty()) return;
    const Point start = path[0];
    const Point next = path[1];
    // Ties count as vertical. With start 100,50 and next 100,120 the mark goes at 104,61, just
    // below the start; on a line going up it sits 4 above the start.
    const bool down = std::abs(next.y - start.y) >= std::abs(next.x - start.x);
    if (down) {
        const int y = next.y >= start.y ? start.y + 11 : start.y - 4;
        svg_.Text(start.x + 4, y, "way", text, kBaseFontSize);
    } else {
        const bool right = next.x >= start.x;
        // On a line going left, the class way end anchors the text at its end, so the mark ends 4
        // before the start instead of beginning 4 after it.
        svg_.Text(start.x + (right ? 4 : -4), start.y - 4, right ? "way" : "way end", text, kBaseFontSize);
    }
}

void ListDrawing::DrawCommentArrow(const Box& box, std::span<const Point> path) {
    if (path.empty()) return;
    std::string& out = svg_.Out();
    out += "<polyline class=\"arrow\"";
    // The arrow runs from the middle of the box's left side to the path's first point. For a box
    // at 10,20 of 100 by 40 it starts at 10,40.
    svg_.Points(std::array<Point, 2>{{{box.x, box.Center().y}, path.front()}});
    out += pointerLineEnd_;
}

void ListDrawing::OpenLink(int list) {
    std::string& out = svg_.Out();
    out += "<a href=\"";
    // The href is left empty. The offset inside its quotes and the called list go to drawn.links,
    // from which the page writes the target (see HtmlPage::WriteDrawing).
    drawn_->links.push_back({out.size(), list});
    out += "\">";
}

// The badges stand in a row on the top border of the box, from its right
// corner leftwards.
void ListDrawing::DrawBadges(const std::vector<int>& about, const Box& box) {
    // The first badge's right edge sits 6 past the box, and each later badge ends 2 to the left of
    // the one before. For a box ending at 200 with badges 3 and 12, they span 193 to 206 and 172
    // to 191. Each badge is centred on the top border.
    int right = box.Right() + 6;
    for (const int index : about) {
        DrawBadge(index, right, box.y - kBadgeHeight / 2);
        right -= BadgeWidth(PictureMessages::Number(index)) + 2;
    }
}

void ListDrawing::DrawBadge(int index, int right, int top) {
    std::string& out = svg_.Out();
    // Number is the figure shown, while index picks the message in All() whose severity colours
    // the badge.
    const int number = PictureMessages::Number(index);
    const int width = BadgeWidth(number);
    out += "<g class=\"badge ";
    out += PictureMessages::Severity(messages_.All()[static_cast<std::size_t>(index)].line);
    out += "\">";
    svg_.OpenRect("", {right - width, top, width, kBadgeHeight});
    svg_.Attribute("rx", 4);
    out += "/>";
    // The number's baseline is 3 above the badge's bottom and its x is the badge's middle, where
    // the style sheet centres badge text.
    svg_.OpenText(right - width / 2, top + kBadgeHeight - 3, "", kBaseFontSize);
    AppendNumber(out, number);
    svg_.CloseText();
    out += "</g>";
}

// Room under the drawing for a row per message, wide enough for the longest.
Box ListDrawing::WithFootnotes(const Box& viewBox, std::span<const int> notes) const {
    // A list without messages keeps the layout's view box.
    if (notes.empty()) return viewBox;
    Box box = viewBox;
    // For 2 notes the height grows by 2 * 16 + 8 = 40.
    box.height += static_cast<int>(notes.size()) * kFootnoteHeight + kFootnoteHeight / 2;
    std::size_t longest = 0;
    for (const int index : notes)
        longest = std::max(longest, messages_.All()[static_cast<std::size_t>(index)].line.size());
    // The width is counted in long long, so a very long message cannot overflow before the
    // comparison. The text needs the indent, its characters at the font's width given in tenths of
    // a pixel (hence the / 10), and 20 more.
    const long long needed =
        kFootnoteIndent + static_cast<long long>(longest) * CharacterWidthTenths(kBaseFontSize) / 10 + 20;
    box.width = static_cast<int>(std::max<long long>(box.width, needed));
    return box;
}

void ListDrawing::DrawFootnotes(std::span<const int> notes, const Box& viewBox) {
    // Rows start at the bottom of the layout's box, inside the room that WithFootnotes added, one
    // every 16 pixels.
    int top = viewBox.Bottom();
    for (const int index : notes) {
        const std::string_view line = messages_.All()[static_cast<std::size_t>(index)].line;
        // Each row repeats the badge drawn on the element, so a note and its element share a
        // number.
        DrawBadge(index, viewBox.x + kFootnoteIndent - 8, top);
        std::string noteClass = "note ";
        noteClass += PictureMessages::Severity(line);
        svg_.Text(viewBox.x + kFootnoteIndent, top + kBadgeHeight - 3, noteClass, line, kBaseFontSize);
        svg_.Out() += '\n';
        top += kFootnoteHeight;
    }
}

}  // namespace vormel
