#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flowchart/ElementKind.h"
#include "flowchart/FlowchartVocabulary.h"
#include "picture/Geometry.h"
#include "picture/ListLayout.h"
#include "picture/NumberedValues.h"
#include "picture/PictureMessages.h"
#include "picture/XmlText.h"
#include "tree/DataObject.h"

namespace vormel {

// Draws one list as an <svg> element: a shape per element kind with its text
// lines clipped to the box, a line with an arrowhead per connector. Each child
// is one group <g id="L<list>-E<child>" class="<type in small letters>"
// data-tag="<tag>"> whose <title> names its type, tag and name and holds the
// messages about it; an element that a message names also has the class
// "flagged".
class ListDrawing {
public:
    ListDrawing(const XmlText& text, const PictureMessages& messages);

    // Appends the <svg> element of list number Index to Out. StyleAt is set
    // to the offset in Out just after the opening tag, where a standalone
    // file puts its style sheet.
    void Draw(std::string& out, const TDataObject& list, int index, std::size_t& styleAt);

    // The style sheet of the drawings, for a <style> element.
    static std::string_view StyleSheet();

private:
    void OpenSvg(const Box& viewBox, int index);
    void DrawChild(const TDataObject& child, int list, int position, const ListLayout& layout);
    void OpenGroup(const TDataObject& child, std::string_view tag, int list, int position,
                   const std::vector<int>* about);
    void WriteTitle(const TDataObject& child, std::string_view tag, std::string_view name,
                    const std::vector<int>* about);
    void DrawShape(ElementKind kind, const Box& box);
    void DrawConnector(std::span<const Point> path, int list);
    void DrawCommentArrow(const Box& box, std::span<const Point> path);
    void DrawName(std::string_view name, ElementKind kind, const Box& box);
    void DrawLines(const TDataObject& child, ElementKind kind, const Box& box);
    void DrawText(int x, int y, std::string_view cssClass, std::string_view bytes, std::size_t maxCharacters);

    // Name="Value", made in one piece: a few appends per number would cost
    // more than its bytes.
    template <std::size_t NameSize>
    void Attribute(const char (&name)[NameSize], long long value) {
        static_assert(NameSize <= 16, "a short name");
        char text[NameSize + 24];
        char* next = text;
        *next++ = ' ';
        next = std::copy_n(name, NameSize - 1, next);
        *next++ = '=';
        *next++ = '"';
        next = std::to_chars(next, text + sizeof text - 1, value).ptr;
        *next++ = '"';
        out_->append(text, next);
    }
    void Points(std::span<const Point> points);

    const XmlText& text_;
    const PictureMessages& messages_;
    std::string* out_ = nullptr;
    NumberedValues lines_{kStringStem};  // the text lines of one element at a time
    // The attributes read from every element.
    const NamedAttribute tag_{kTagAttribute};
    const NamedAttribute name_{kNameAttribute};
    const NamedAttribute lineCount_{kStringsCount};
};

}  // namespace vormel
