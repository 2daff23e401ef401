/*
 * Sizes and draws the contents of an element's box through an SvgWriter. SizedToText estimates a
 * box from character counts at the base font size. Draw picks the text room (TextArea, or
 * HexagonArea for a condition too wide for its diamond), draws the shape, then the name band and
 * the lines, which fit_ wraps and shrinks. The static members use no writer, so boxes can be sized
 * before anything is drawn.
 */
#include "picture/ElementFace.h"

#include <algorithm>
#include <array>

namespace vormel {

namespace {

constexpr int kPadding = 6;
constexpr int kTopPadding = 3;
constexpr int kBarInset = 8;     // the side bars of a block
constexpr int kCornerSize = 10;  // the folded corner of a declaration
constexpr int kBracketArm = 10;  // the arms of a comment's bracket
constexpr int kTerminatorRadius = 15;
constexpr int kNameFontSize = 9;  // as the style sheet sets it
// Boxes sized to their text: at least as the editor makes them, and their
// lines wrapped at 32 characters.
constexpr int kLeastWidth = 120;
constexpr int kLeastHeight = 40;
constexpr int kLeastConditionHeight = 50;
constexpr int kMostColumns = 32;
constexpr int kMostRows = 40;  // the rest is counted by the mark

// The kinds that can show a name band.
bool HasNameKind(ElementKind kind) {
    return kind == ElementKind::Process || kind == ElementKind::Block || kind == ElementKind::Constants ||
           kind == ElementKind::Variables || kind == ElementKind::Other;
}

std::string_view NamePrefix(ElementKind kind) {
    if (kind == ElementKind::Constants) return "const ";
    if (kind == ElementKind::Variables) return "var ";
    return {};
}

// How far the hexagon of a wide condition reaches in from the box's sides.
int HexagonInset(const Box& box) { return std::min(box.height / 2, box.width / 4); }

// The middle half of the box, the rectangle a diamond holds.
Box DiamondArea(const Box& box) {
    return {box.x + box.width / 4, box.y + box.height / 4, box.width / 2, box.height / 2};
}

// For a 200×60 box the inset is min(30, 50) = 30, giving {x+30, y+2, 140, 56}, where the diamond
// leaves only {x+50, y+15, 100, 30}.
Box HexagonArea(const Box& box) {
    const int inset = HexagonInset(box);
    return {box.x + inset, box.y + 2, box.width - 2 * inset, box.height - 4};
}

}  // namespace

// Constants and variables always get a band, even with an empty name, because their prefix is not
// empty.
bool ElementFace::HasBand(ElementKind kind, std::string_view name) {
    return HasNameKind(kind) && (!name.empty() || !NamePrefix(kind).empty());
}

Box ElementFace::TextArea(ElementKind kind, const Box& box, bool band) {
    // A condition's text room ignores the band and is the diamond's middle half.
    if (kind == ElementKind::Condition) return DiamondArea(box);
    const int inset = kind == ElementKind::Block ? kBarInset + kPadding : kPadding;
    const int top = kTopPadding + (band ? kBandHeight : 0);
    return {box.x + inset, box.y + top, box.width - 2 * inset, box.height - top - kTopPadding};
}

Box ElementFace::SizedToText(ElementKind kind, std::string_view name,
                             std::span<const std::string_view> lines) {
    // Terminators have one fixed size, whatever their text.
    if (IsTerminator(kind)) return {0, 0, 80, 30};
    // The name's length plus six, scaled from the name font size to the base one, competes with
    // the longest line for the width.
    std::size_t longest = HasBand(kind, name) ? (name.size() + 6) * kNameFontSize / kBaseFontSize : 0;
    for (const std::string_view line : lines) longest = std::max(longest, line.size());
    // Clamped so that lines longer than 32 characters wrap, and a box with no text still has one
    // column.
    const int columns = std::clamp(static_cast<int>(longest), 1, kMostColumns);
    int rows = 0;
    for (const std::string_view line : lines) rows += WrappedRowCount(line, columns, kMostRows);
    rows = std::min(std::max(rows, 1), kMostRows);
    // The product is divided by 10 rounding up, plus 1: 10 columns at 55 per character give (550 +
    // 9) / 10 + 1 = 56.
    const int textWidth = (columns * CharacterWidthTenths(kBaseFontSize) + 9) / 10 + 1;
    const int textHeight = rows * LineHeightOf(kBaseFontSize);
    if (kind == ElementKind::Condition) {
        // Doubled because the diamond gives the text only the middle half of the box each way.
        return {0, 0, std::max(kLeastWidth, 2 * textWidth + 4),
                std::max(kLeastConditionHeight, 2 * textHeight + 4)};
    }
    // The text area of an empty box has negative size, so subtracting it adds the insets: a block
    // with a band gains 28 in width and 19 in height.
    const Box area = TextArea(kind, {0, 0, 0, 0}, HasBand(kind, name));
    return {0, 0, std::max(kLeastWidth, textWidth - area.width),
            std::max(kLeastHeight, textHeight - area.height)};
}

void ElementFace::Draw(ElementKind kind, const Box& box, std::string_view name,
                       std::span<const std::string_view> lines) {
    const bool band = HasBand(kind, name);
    Box area = TextArea(kind, box, band);
    // Decided at the base size: if the lines would have to shrink to fit in the diamond, the wider
    // hexagon area is used instead.
    const bool wide = kind == ElementKind::Condition && !lines.empty() &&
                      !fit_.FitsAtBaseSize(lines, area.width, area.height);
    if (wide) area = HexagonArea(box);
    DrawShape(kind, box, wide);
    // A terminator shows only its name, centred on one row and cut to the columns its width holds;
    // its lines are not drawn.
    if (IsTerminator(kind)) {
        const Point c = box.Center();
        svg_.OpenText(c.x, c.y + 4, "middle", kBaseFontSize);
        svg_.Text().AppendClipped(
            svg_.Out(), name, static_cast<std::size_t>(ColumnsIn(box.width - 2 * kPadding, kBaseFontSize)));
        svg_.CloseText();
        return;
    }
    if (band) DrawBand(kind, box, name);
    DrawLines(kind, area, lines);
}

void ElementFace::DrawShape(ElementKind kind, const Box& box, bool wide) {
    switch (kind) {
        case ElementKind::Entry:
        case ElementKind::Exit:
            svg_.OpenRect("shape", box);
            svg_.Attribute("rx", kTerminatorRadius);
            svg_.Out() += "/>";
            return;
        case ElementKind::Condition: DrawCondition(box, wide); return;
        case ElementKind::Comment: DrawComment(box); return;
        // Process, Other, Connector and the declarations fall through to a plain rectangle.
        default: DrawRectangle(kind, box);
    }
}

void ElementFace::DrawRectangle(ElementKind kind, const Box& box) {
    svg_.OpenRect("shape", box);
    svg_.Out() += "/>";
    if (kind == ElementKind::Block) {
        // A block's two side bars run the full height, kBarInset in from each side.
        for (const int x : {box.x + kBarInset, box.Right() - kBarInset})
            svg_.StepPath("line", {x, box.y}, {{'V', box.Bottom()}});
    } else if (kind == ElementKind::Constants || kind == ElementKind::Variables) {
        // The fold is drawn as a path down from the top edge and across to the right side, cutting
        // off the top-right corner.
        svg_.StepPath("line", {box.Right() - kCornerSize, box.y},
                      {{'V', box.y + kCornerSize}, {'H', box.Right()}});
    }
}

void ElementFace::DrawCondition(const Box& box, bool wide) {
    const Point c = box.Center();
    if (!wide) {
        // The diamond's points are the midpoints of the box's four sides.
        svg_.Polygon("shape", std::array<Point, 4>{
                                  {{c.x, box.y}, {box.Right(), c.y}, {c.x, box.Bottom()}, {box.x, c.y}}});
        return;
    }
    const int inset = HexagonInset(box);
    svg_.Polygon("shape", std::array<Point, 6>{{{box.x + inset, box.y},
                                                {box.Right() - inset, box.y},
                                                {box.Right(), c.y},
                                                {box.Right() - inset, box.Bottom()},
                                                {box.x + inset, box.Bottom()},
                                                {box.x, c.y}}});
}

void ElementFace::DrawComment(const Box& box) {
    // A comment has no outline, only a bracket down its left side with short arms at the top and
    // bottom.
    svg_.StepPath("line", {box.x + kBracketArm, box.y},
                  {{'H', box.x}, {'V', box.Bottom()}, {'H', box.x + kBracketArm}});
}

// The name, cut to the band's width.
void ElementFace::DrawBand(ElementKind kind, const Box& box, std::string_view name) {
    // Starts past a block's side bar; declarations also stop short of their folded corner on the
    // right.
    const int left = (kind == ElementKind::Block ? kBarInset : 0) + 4;
    const int right = kind == ElementKind::Constants || kind == ElementKind::Variables ? kCornerSize : left;
    const std::string_view prefix = NamePrefix(kind);
    const auto columns = static_cast<std::size_t>(ColumnsIn(box.width - left - right, kNameFontSize));
    svg_.OpenText(box.x + left, box.y + kBandHeight - 3, "name", kBaseFontSize);
    if (prefix.empty()) {
        svg_.Text().AppendClipped(svg_.Out(), name, columns);
    } else {
        // The prefix and the name are cut as one text, so "var " plus a long name loses only the
        // end of the name.
        svg_.Text().AppendClipped(svg_.Out(), std::string(prefix) + std::string(name), columns);
    }
    svg_.CloseText();
}

// The rows of the lines from the top of the area; in a condition, centred
// across it both ways. A last row "+N lines" says how many lines are not
// shown whole.
void ElementFace::DrawLines(ElementKind kind, const Box& area, std::span<const std::string_view> lines) {
    if (lines.empty()) return;
    // Fit decides the rows, the font size, the line height and how many lines stay hidden;
    // everything below reads them from fit_.
    fit_.Fit(lines, area.width, area.height);
    const bool centred = kind == ElementKind::Condition;
    const int lineHeight = fit_.LineHeight();
    int top = area.y;
    // Moves the first row up by half the height of all rows drawn, so the block of rows is centred
    // on the area.
    if (centred) top = area.Center().y - fit_.RowsDrawn() * lineHeight / 2;
    const int x = centred ? area.Center().x : area.x;
    const std::string_view rowClass = centred ? "middle" : "";
    int baseline = top + fit_.FontSize() - 1;
    for (const std::string_view row : fit_.Rows()) {
        svg_.Text(x, baseline, rowClass, row, fit_.FontSize());
        baseline += lineHeight;
    }
    // Three hidden lines give "+3 lines", one gives "+1 line"; the mark sits on the row after the
    // last one drawn.
    if (fit_.HiddenLines() == 0) return;
    std::string mark = "+";
    AppendNumber(mark, fit_.HiddenLines());
    mark += fit_.HiddenLines() == 1 ? " line" : " lines";
    svg_.Text(x, baseline, centred ? "more middle" : "more", mark, fit_.FontSize());
}

}  // namespace vormel
