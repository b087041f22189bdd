#include "engine/render/FrameGate.h"

#include <algorithm>
#include <cstring>

namespace vo::MetalAuraLayout {

double steadyAfterSeconds(const Uniforms& u) {
    // The held look rises over its first 0.35 s; the greenlight style's crest rides a progress that runs 2.4 s.
    return u.motionStyle == 3 ? 2.4 : 0.35;
}

double selfMotionRate(const Uniforms& u, double refreshRate) {
    const bool held = u.duration < 0;
    if (!held || u.greenlightTime >= 0 || u.reduceMotion == 0) return refreshRate;
    switch (uniformMode(u.notchScale)) {
    case UniformMode::bezel:
    case UniformMode::window: return u.time < steadyAfterSeconds(u) ? refreshRate : 0;
    case UniformMode::pointer:
        // The pointer also comes up over its first 0.32 s.
        if (u.time < 0.32f) return refreshRate;
        return std::min(refreshRate, breathingFramesPerSecond);
    case UniformMode::notch:
        if (u.time < 0.35f) return refreshRate;
        return std::min(refreshRate, breathingFramesPerSecond);
    }
    return refreshRate;
}

} // namespace vo::MetalAuraLayout

namespace vo::MetalBorderAura {

namespace {

bool sameApartFromTime(MetalAuraLayout::Uniforms a, MetalAuraLayout::Uniforms b) {
    a.time = 0;
    b.time = 0;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

FrameGate::FrameGate(double refreshRate) : refreshRate_(std::max(refreshRate, 1.0)) {}

bool FrameGate::needsFrame(std::size_t item, const MetalAuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                           double alpha, double now) const {
    if (item >= shown_.size() || !shown_[item]) return true;
    const Shown& last = *shown_[item];
    if (alpha != last.alpha || !(trail == last.trail) || !sameApartFromTime(uniforms, last.uniforms)) return true;
    const double rate = std::max(MetalAuraLayout::selfMotionRate(last.uniforms, refreshRate_),
                                 MetalAuraLayout::selfMotionRate(uniforms, refreshRate_));
    if (rate <= 0) return false;
    // Half a timer period of slack, so that a rate equal to the timer's draws on every tick.
    return now - last.at >= 1.0 / rate - 0.5 / refreshRate_;
}

void FrameGate::presented(std::size_t item, const MetalAuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                          double alpha, double now) {
    if (item >= shown_.size()) shown_.resize(item + 1);
    shown_[item] = Shown{uniforms, trail, alpha, now};
}

void FrameGate::reset() { shown_.clear(); }

} // namespace vo::MetalBorderAura
