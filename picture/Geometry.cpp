/*
 * Integer geometry for boxes and routes: stored values clamped into the coordinate range, the
 * point where a line from a box's centre meets its border or its diamond, route ends trimmed and
 * snapped to the boxes they join, and an extent grown around points and boxes. Products are taken
 * in long long or double so that they do not overflow int.
 */
#include "picture/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "common/TextUtils.h"

namespace vormel {

int ClampCoordinate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, kMinCoordinate, kMaxCoordinate));
}

// A negative size becomes 0.
int ClampSize(long long value) { return std::max(0, ClampCoordinate(value)); }

int CoordinateOf(std::string_view value) { return ClampCoordinate(StrToInt(value)); }

int SizeOf(std::string_view value) { return ClampSize(StrToInt(value)); }

Point BorderPointTowards(const Box& box, Point target) {
    const Point center = box.Center();
    const long long dx = target.x - center.x;
    const long long dy = target.y - center.y;
    // A target at the centre, or a box without width or height, gives the centre itself.
    if ((dx == 0 && dy == 0) || box.width == 0 || box.height == 0) return center;
    // The line leaves through the side it reaches first: compare
    // (width/2)/|dx| with (height/2)/|dy| without dividing.
    const long long halfWidth = box.width / 2;
    const long long halfHeight = box.height / 2;
    // Box 100×40 centred at (0,0), target (50,10): 50·10 = 500 ≤ 20·50 = 1000, so the side is
    // reached first, at (50, 10·50/50) = (50,10).
    if (dy == 0 || halfWidth * std::llabs(dy) <= halfHeight * std::llabs(dx)) {
        return {static_cast<int>(center.x + (dx > 0 ? halfWidth : -halfWidth)),
                static_cast<int>(center.y + dy * halfWidth / std::llabs(dx))};
    }
    // dy is not 0 here, since dy == 0 takes the branch above.
    return {static_cast<int>(center.x + dx * halfHeight / std::llabs(dy)),
            static_cast<int>(center.y + (dy > 0 ? halfHeight : -halfHeight))};
}

Point DiamondPointTowards(const Box& box, Point target) {
    const Point center = box.Center();
    const long long dx = target.x - center.x;
    const long long dy = target.y - center.y;
    const long long halfWidth = box.width / 2;
    const long long halfHeight = box.height / 2;
    // The diamond is |x| / halfWidth + |y| / halfHeight = 1 around the centre.
    const long long divisor = std::llabs(dx) * halfHeight + std::llabs(dy) * halfWidth;
    if (divisor == 0) return center;
    return {static_cast<int>(center.x + dx * halfWidth * halfHeight / divisor),
            static_cast<int>(center.y + dy * halfWidth * halfHeight / divisor)};
}

namespace {

bool Inside(const Box& box, Point point) {
    // Strict comparisons: a point on the border counts as outside.
    return point.x > box.x && point.x < box.Right() && point.y > box.y && point.y < box.Bottom();
}

// Where the segment from Outside to Inside first touches the box.
Point EntryPoint(const Box& box, Point outside, Point inside) {
    const double dx = inside.x - outside.x;
    const double dy = inside.y - outside.y;
    double t = 0;
    // t is the largest of the parameters at which the segment crosses each side that Outside lies
    // beyond; it stays 0 when Outside is beyond none.
    if (outside.x < box.x && dx != 0) t = std::max(t, (box.x - outside.x) / dx);
    if (outside.x > box.Right() && dx != 0) t = std::max(t, (box.Right() - outside.x) / dx);
    if (outside.y < box.y && dy != 0) t = std::max(t, (box.y - outside.y) / dy);
    if (outside.y > box.Bottom() && dy != 0) t = std::max(t, (box.Bottom() - outside.y) / dy);
    return {ClampCoordinate(std::llround(outside.x + t * dx)),
            ClampCoordinate(std::llround(outside.y + t * dy))};
}

// Points without those at the start that lie inside Box, the first outside
// joined to the border where it leaves the box.
std::vector<Point> LeavingBox(std::vector<Point> points, const Box& box) {
    std::size_t inside = 0;
    while (inside < points.size() && Inside(box, points[inside])) ++inside;
    // With no point inside, or every point inside, the route is returned unchanged.
    if (inside == 0 || inside == points.size()) return points;
    const Point border = EntryPoint(box, points[inside], points[inside - 1]);
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(inside));
    // Not added again when the first outside point already lies on the border.
    if (!(points.front() == border)) points.insert(points.begin(), border);
    return points;
}

// The end of the route moved along its last segment onto the border of Box
// where it stops a pixel or two short of it or beyond it.
void SnapToBorder(std::vector<Point>& points, const Box& box) {
    if (points.size() < 2) return;
    Point& end = points.back();
    const Point& before = points[points.size() - 2];
    const auto snap = [](int& value, int low, int high) {
        if (std::abs(value - low) <= 2) value = low;
        if (std::abs(value - high) <= 2) value = high;
    };
    // Only a final segment parallel to an axis is snapped, and only along that axis.
    if (before.x == end.x) snap(end.y, box.y, box.Bottom());
    if (before.y == end.y) snap(end.x, box.x, box.Right());
}

}  // namespace

std::vector<Point> ClippedRoute(std::span<const Point> route, const Box& from, const Box& to) {
    // Start trimmed against From, end snapped to To; then reversed so that the same two helpers
    // handle the other end.
    std::vector<Point> points = LeavingBox({route.begin(), route.end()}, from);
    SnapToBorder(points, to);  // the end of the route...
    std::reverse(points.begin(), points.end());
    points = LeavingBox(std::move(points), to);
    SnapToBorder(points, from);  // ...and its start
    std::reverse(points.begin(), points.end());
    return points;
}

Point OntoDiamond(Point end, Point before, const Box& box) {
    const Point c = box.Center();
    const long long halfWidth = box.width / 2;
    const long long halfHeight = box.height / 2;
    // A box without width or height leaves the end where it is.
    if (halfWidth == 0 || halfHeight == 0) return end;
    // |x - cx| / halfWidth + |y - cy| / halfHeight = 1 on the diamond.
    if (before.x == end.x) {
        // Vertical arrival, box 100×40 centred at (0,0), end.x 25: off = 20 − 25·20/50 = 10, so
        // from above the end moves to y = −10.
        const long long off = std::max(0LL, halfHeight - std::llabs(end.x - c.x) * halfHeight / halfWidth);
        return {end.x, ClampCoordinate(before.y < c.y ? c.y - off : c.y + off)};
    }
    if (before.y == end.y) {
        const long long off = std::max(0LL, halfWidth - std::llabs(end.y - c.y) * halfWidth / halfHeight);
        return {ClampCoordinate(before.x < c.x ? c.x - off : c.x + off), end.y};
    }
    // A diagonal last segment is not moved.
    return end;
}

void Extent::Add(Point point) {
    // The first point sets all four edges at once.
    if (empty_) {
        left_ = right_ = point.x;
        top_ = bottom_ = point.y;
        empty_ = false;
        return;
    }
    left_ = std::min(left_, point.x);
    right_ = std::max(right_, point.x);
    top_ = std::min(top_, point.y);
    bottom_ = std::max(bottom_, point.y);
}

void Extent::Add(const Box& box) {
    Add(Point{box.x, box.y});
    Add(Point{box.Right(), box.Bottom()});
}

Box Extent::WithMargin(int margin) const {
    // An empty extent gives a box of twice the margin each way, centred on the origin.
    if (empty_) return {-margin, -margin, 2 * margin, 2 * margin};
    return {left_ - margin, top_ - margin, right_ - left_ + 2 * margin, bottom_ - top_ + 2 * margin};
}

}  // namespace vormel
