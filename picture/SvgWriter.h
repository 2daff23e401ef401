#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "picture/Geometry.h"
#include "picture/XmlText.h"

namespace vormel {

// The pieces of SVG that the drawings are made of, appended to one string at
// a time.
class SvgWriter {
public:
    explicit SvgWriter(const XmlText& text) : text_(text) {}

    void Start(std::string& out) { out_ = &out; }
    std::string& Out() { return *out_; }
    const XmlText& Text() const { return text_; }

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
    // points="x,y x,y ..."
    void Points(std::span<const Point> points);
    // <rect class="CssClass" x=.. y=.. width=.. height=..; left open for more
    // attributes.
    void OpenRect(std::string_view cssClass, const Box& box);
    void Polygon(std::string_view cssClass, std::span<const Point> points);
    // A step of a path of straight lines across ('H') or down ('V') to To.
    struct Step {
        char direction;
        int to;
    };
    // <path class="CssClass" d="MStart Steps..."/>
    void StepPath(std::string_view cssClass, Point start, std::initializer_list<Step> steps);
    // <text> at X, Y with the classes CssClass (none when empty) and, unless
    // it is the base size, its own font size, holding Bytes.
    void Text(int x, int y, std::string_view cssClass, std::string_view bytes, int fontSize);
    // The same in two halves, for text made in place.
    void OpenText(int x, int y, std::string_view cssClass, int fontSize);
    void CloseText() { *out_ += "</text>"; }

private:
    const XmlText& text_;
    std::string* out_ = nullptr;
};

}  // namespace vormel
