#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace vormel {

// Points and boxes of a drawing, in the editor's pixels. Every coordinate the
// drawing takes from a tree is kept within 16 bits, so no picture grows
// without bound whatever the input says.

inline constexpr int kMinCoordinate = -32768;
inline constexpr int kMaxCoordinate = 32767;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Point Center() const { return {x + width / 2, y + height / 2}; }
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
};

// An attribute's value read with StrToInt and kept within the 16-bit range.
int CoordinateOf(std::string_view value);
// The same for a size: a negative value counts as 0.
int SizeOf(std::string_view value);
int ClampCoordinate(long long value);
int ClampSize(long long value);

// Where the line from the centre of Box towards Target leaves the box, or
// the diamond drawn in it.
Point BorderPointTowards(const Box& box, Point target);
Point DiamondPointTowards(const Box& box, Point target);

// Route cut where it leaves the box of its start and where it enters the box
// of its end, so that it runs from border to border; a route that never
// leaves its start or never reaches its end stays as it is.
std::vector<Point> ClippedRoute(std::span<const Point> route, const Box& from, const Box& to);

// End, a point on the border of Box reached from Before along a vertical or
// horizontal line, moved along that line onto the diamond drawn in the box.
Point OntoDiamond(Point end, Point before, const Box& box);

// The smallest box that holds every point and box added to it.
class Extent {
public:
    void Add(Point point);
    void Add(const Box& box);
    bool Empty() const { return empty_; }
    // The box grown by Margin on every side; a box of Margin around the
    // origin when nothing was added.
    Box WithMargin(int margin) const;

private:
    bool empty_ = true;
    int left_ = 0;
    int top_ = 0;
    int right_ = 0;
    int bottom_ = 0;
};

}  // namespace vormel
