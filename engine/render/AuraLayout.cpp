/*
 * Packs a surface's kind, backing scale and fade into single floats by sign and range, decodes the
 * first two again, and guards access to pointer trail slots.
 */
#include "engine/render/AuraLayout.h"

#include <algorithm>
#include <cmath>

namespace vo {
namespace AuraLayout {

UniformMode uniformMode(float notchScale) {
    // Tested first: window codes are negative too and would otherwise pass as pointer.
    if (notchScale <= windowScaleSentinel) return UniformMode::window;
    if (notchScale > 0) return UniformMode::notch;
    if (notchScale < 0) return UniformMode::pointer;
    return UniformMode::bezel;
}

const char* uniformModeName(UniformMode mode) {
    switch (mode) {
    case UniformMode::notch: return "notch";
    case UniformMode::bezel: return "bezel";
    case UniformMode::pointer: return "pointer";
    case UniformMode::window: return "window";
    }
    return "bezel";
}

float windowNotchScale(double backingScale) {
    const double s = (std::isfinite(backingScale) && backingScale >= 1) ? backingScale : 1.0;
    // A scale of 2 gives -102, which windowBackingScale turns back into 2.
    return static_cast<float>(-(100.0 + s));
}

float windowBackingScale(float notchScale) { return std::max(-100.0f - notchScale, 1.0f); }

float windowHaloHeadroomCode(float visibility, float itemHeadroom) {
    if (visibility >= 0.999f) return itemHeadroom;
    // NaN visibility counts as fully faded: std::max keeps its first argument when the second is NaN.
    const float v = std::max(0.001f, std::isnan(visibility) ? 0.0f : visibility);
    // The ranges stay apart: visibility 0.5 gives -1.5 with headroom above 1, otherwise -0.5; the
    // 0.001 floor keeps the code negative.
    return itemHeadroom > 1 ? -(v + 1) : -v;
}

} // namespace AuraLayout

Float4 PointerTrailBuffer::pointAt(int slot) const {
    // A slot outside the buffer reads as zeros, and setPoint ignores it.
    if (slot < 0 || slot >= capacity) return Float4{0, 0, 0, 0};
    return points[static_cast<std::size_t>(slot)];
}

void PointerTrailBuffer::setPoint(int slot, const Float4& point) {
    if (slot < 0 || slot >= capacity) return;
    points[static_cast<std::size_t>(slot)] = point;
}

} // namespace vo
