#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flowchart/ElementKind.h"
#include "flowchart/FlowchartVocabulary.h"
#include "picture/CallIndex.h"
#include "picture/ElementFace.h"
#include "picture/Geometry.h"
#include "picture/ListLayout.h"
#include "picture/ListWays.h"
#include "picture/PictureMessages.h"
#include "picture/SvgWriter.h"
#include "picture/XmlText.h"
#include "tree/DataObject.h"
#include "tree/NameMemo.h"

namespace vormel {

// One list drawn: its <svg> element; where a standalone file puts its style
// sheet; where the links to other lists need their targets, which differ
// between a standalone file and the page (WriteLinked); and the warning
// about the drawing, if any.
struct DrawnList {
    struct LinkSpot {
        std::size_t at;  // just after href="
        int list;
    };
    std::string svg;
    std::size_t styleAt = 0;
    std::vector<LinkSpot> links;
    std::string warning;
};

// Writes Drawn.svg from offset From to To through Write, with the target of
// each link there (LinkTarget(list)) written in its place.
template <class LinkTarget, class Write>
void WriteLinked(const DrawnList& drawn, std::size_t from, std::size_t to, LinkTarget linkTarget,
                 Write write) {
    const std::string_view svg = drawn.svg;
    for (const DrawnList::LinkSpot& link : drawn.links) {
        if (link.at < from || link.at > to) continue;
        write(svg.substr(from, link.at - from));
        write(linkTarget(link.list));
        from = link.at;
    }
    write(svg.substr(from, to - from));
}

// Draws one list as an <svg> element. Connectors come first, each a line with
// an arrowhead and, where its element has several ways or is a condition, a
// small mark of the way: "yes" out of a condition, and the order in which the
// program tries the ways (conditions first, "no" on the way taken when none
// of them led elsewhere). Then every other element, its text wrapped into
// its shape (ElementFace); an element that calls a list links to it. An
// element that a message names carries a numbered badge, and the numbered
// messages about the list stand under the drawing. Each child is one group
// <g id="L<list>-E<child>" class="<type in small letters>[ flagged
// warning|fatal][ call]" data-tag="<tag>"> whose <title> names its type, tag
// and name and holds its text lines whole and the messages about it.
class ListDrawing {
public:
    ListDrawing(const XmlText& text, const PictureMessages& messages, const CallIndex& calls);

    // Draws list number Index into Drawn.
    void Draw(DrawnList& drawn, const TDataObject& list, int index);

    // The style sheet of the drawings, for a <style> element.
    static std::string_view StyleSheet();

private:
    void OpenSvg(const Box& viewBox, int index);
    void DrawChild(const TDataObject& child, int position, const ListLayout& layout);
    void OpenGroup(const TDataObject& child, std::string_view tag, int position,
                   const std::vector<int>* about, bool call);
    void WriteTitle(const TDataObject& child, std::string_view tag, std::string_view name,
                    const std::vector<int>* about);
    void DrawConnector(std::span<const Point> path);
    void DrawWayMark(const ListWays::Way& way, const ListLayout& layout, std::span<const Point> path);
    void DrawCommentArrow(const Box& box, std::span<const Point> path);
    void OpenLink(int list);
    void DrawBadges(const std::vector<int>& about, const Box& box);
    void DrawBadge(int index, int right, int top);
    Box WithFootnotes(const Box& viewBox, std::span<const int> notes) const;
    void DrawFootnotes(std::span<const int> notes, const Box& viewBox);

    SvgWriter svg_;
    const PictureMessages& messages_;
    const CallIndex& calls_;
    ElementFace face_{svg_};
    DrawnList* drawn_ = nullptr;
    std::vector<std::string_view> lineViews_;  // the text lines of one element at a time
    // Made once per list: what every group's id begins with, and the ends
    // of the lines with an arrowhead and of the comments' pointers.
    std::string anchorPrefix_;
    std::string arrowLineEnd_;
    std::string pointerLineEnd_;
    // Each type's class, in small letters and escaped, made once per type.
    NameMemo<std::string> typeClasses_;
};

}  // namespace vormel
