#include "picture/Geometry.h"

#include <algorithm>
#include <cstdlib>

#include "common/TextUtils.h"

namespace vormel {

int ClampCoordinate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, kMinCoordinate, kMaxCoordinate));
}

int ClampSize(long long value) { return std::max(0, ClampCoordinate(value)); }

int CoordinateAttribute(const TDataObject& object, const NamedAttribute& name) {
    return ClampCoordinate(StrToInt(name.In(object)));
}

int SizeAttribute(const TDataObject& object, const NamedAttribute& name) {
    return ClampSize(StrToInt(name.In(object)));
}

Point BorderPointTowards(const Box& box, Point target) {
    const Point center = box.Center();
    const long long dx = target.x - center.x;
    const long long dy = target.y - center.y;
    if ((dx == 0 && dy == 0) || box.width == 0 || box.height == 0) return center;
    // The line leaves through the side it reaches first: compare
    // (width/2)/|dx| with (height/2)/|dy| without dividing.
    const long long halfWidth = box.width / 2;
    const long long halfHeight = box.height / 2;
    if (dy == 0 || halfWidth * std::llabs(dy) <= halfHeight * std::llabs(dx)) {
        return {static_cast<int>(center.x + (dx > 0 ? halfWidth : -halfWidth)),
                static_cast<int>(center.y + dy * halfWidth / std::llabs(dx))};
    }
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

void Extent::Add(Point point) {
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
    if (empty_) return {-margin, -margin, 2 * margin, 2 * margin};
    return {left_ - margin, top_ - margin, right_ - left_ + 2 * margin, bottom_ - top_ + 2 * margin};
}

}  // namespace vormel
