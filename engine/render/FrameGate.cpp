#include "engine/render/FrameGate.h"

#include <algorithm>
#include <cstring>

namespace vo::AuraLayout {

double steadyAfterSeconds(const Uniforms& u) {
    // The held look rises over its first 0.35 s; the greenlight style's crest rides a progress that runs 2.4 s.
    return u.motionStyle == 3 ? 2.4 : 0.35;
}

double selfMotionRate(const Uniforms& u, const FramePace& pace) {
    const double refresh = pace.refreshRate;
    const double steady = std::min(refresh, pace.steadyRate);
    const bool held = u.duration < 0;
    if (u.greenlightTime >= 0) return refresh;
    const bool calm = held && u.reduceMotion != 0;
    switch (uniformMode(u.notchScale)) {
    case UniformMode::bezel:
        if (calm) return u.time < steadyAfterSeconds(u) ? refresh : 0;
        return u.time < pace.steadyAfterSeconds ? refresh : steady;
    case UniformMode::notch:
        // With reduced motion it rises over its first 0.35 s and then only breathes.
        return u.time < (calm ? 0.35 : pace.steadyAfterSeconds) ? refresh : steady;
    case UniformMode::window:
        if (calm) return u.time < steadyAfterSeconds(u) ? refresh : 0;
        return refresh;
    case UniformMode::pointer:
        // The pointer comes up over its first 0.32 s; with reduced motion it then only breathes. A held ribbon at
        // rest breathes and swells over seconds, which the steady rate keeps smooth; a moving pointer changes the
        // trail, which asks for a frame at every tick anyway. A timed ribbon's beats are brief: every frame.
        if (calm) return u.time < 0.32f ? refresh : steady;
        if (held) return u.time < pace.steadyAfterSeconds ? refresh : steady;
        return refresh;
    }
    return refresh;
}

} // namespace vo::AuraLayout

namespace vo::GlBorderAura {

namespace {

bool sameApartFromTime(AuraLayout::Uniforms a, AuraLayout::Uniforms b) {
    a.time = 0;
    b.time = 0;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

FrameGate::FrameGate(const AuraLayout::FramePace& pace) : pace_(pace) {
    pace_.refreshRate = std::max(pace_.refreshRate, 1.0);
}

bool FrameGate::needsFrame(std::size_t item, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                           double alpha, double now) const {
    if (item >= shown_.size() || !shown_[item]) return true;
    const Shown& last = *shown_[item];
    if (alpha != last.alpha || !(trail == last.trail) || !sameApartFromTime(uniforms, last.uniforms)) return true;
    const double rate =
        std::max(AuraLayout::selfMotionRate(last.uniforms, pace_), AuraLayout::selfMotionRate(uniforms, pace_));
    if (rate <= 0) return false;
    // Half a timer period of slack, so that a rate equal to the timer's draws on every tick.
    return now - last.at >= 1.0 / rate - 0.5 / pace_.refreshRate;
}

void FrameGate::presented(std::size_t item, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                          double alpha, double now) {
    if (item >= shown_.size()) shown_.resize(item + 1);
    shown_[item] = Shown{uniforms, trail, alpha, now};
}

void FrameGate::reset() { shown_.clear(); }

} // namespace vo::GlBorderAura
