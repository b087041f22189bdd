/*
 * Turns the pointer's recorded path into the block of points the glow shader reads. Node positions
 * become offsets from the item's centre, non-finite numbers are replaced by zero, and the extremes
 * met on the way, widened by a margin, give the trail's bounds.
 */
#include "engine/render/PointerTrail.h"

#include <algorithm>
#include <cmath>

namespace vo {

PointerTrailBuffer pointerTrailBuffer(const PointerPathHistory& path, const QRectF& itemFrame) {
    PointerTrailBuffer trail;
    // A history without active nodes has no path at all: an empty trail draws nothing, where a single node would
    // light an ember at the frame's centre.
    if (path.count < 1) return trail;
    // Keeps the loop inside `storage` should `count` exceed the capacity.
    const int n = std::min(path.count, PointerPathHistory::capacity);
    trail.count = n;
    trail.maxAge = float(path.maxAge);
    trail.restAmount = unitFraction(path.restAmount);
    trail.speedNorm = unitFraction(path.speedNorm);

    const double cx = midX(itemFrame), cy = midY(itemFrame);
    float lowX = 0, lowY = 0, highX = 0, highY = 0;
    for (int i = 0; i < n; ++i) {
        const auto& node = path.storage[size_t(i)];
        float x = float(node.point.x() - cx), y = float(node.point.y() - cy);
        if (!std::isfinite(x)) x = 0;
        if (!std::isfinite(y)) y = 0;
        // A non-finite age counts as 0, the newest.
        const float age = std::isfinite(node.age) ? float(std::clamp(node.age, 0.0, path.maxAge)) : 0.0f;
        const float width = 1 + 0.3f * unitFraction(node.speed);
        trail.setPoint(i, {x, y, age, width});
        // The first node seeds the bounds; starting from the zeros above would stretch them to the
        // item's centre.
        if (i == 0) {
            lowX = highX = x;
            lowY = highY = y;
        } else {
            lowX = std::min(lowX, x);
            highX = std::max(highX, x);
            lowY = std::min(lowY, y);
            highY = std::max(highY, y);
        }
    }
    const float margin = float(PointerPathHistory::boundsMargin);
    trail.boundsMin[0] = lowX - margin;
    trail.boundsMin[1] = lowY - margin;
    trail.boundsMax[0] = highX + margin;
    trail.boundsMax[1] = highY + margin;
    return trail;
}

} // namespace vo
