#pragma once
#include "engine/render/AuraLayout.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vo::AuraLayout {

// How often a frame loop draws what moves by itself.
struct FramePace {
    double refreshRate = 60;         // the loop's timer
    double steadyAfterSeconds = 0.6; // a screen-edge or notch glow has faded in by then ...
    double steadyRate = 30;          // ... and its slow drift and breathing stay smooth at this rate
};

// Frames per second that the look of one uniform block needs for its own motion, everything else (trail,
// geometry, colours, opacity) staying as it is:
//  - the fade-in, the approval finish, a timed pointer ribbon and the window halo in motion (it follows the
//    window) take every frame (the refresh rate); a held pointer ribbon at rest breathes at the steady rate (when
//    the pointer moves, its trail changes and asks for a frame at every tick);
//  - a screen-edge or notch glow that has faded in drifts slowly: the steady rate;
//  - a held screen edge or window halo with reduced motion only rises during its first moments (longer for the
//    greenlight style, whose crest travels while the glow comes up) and then holds a steady picture: 0;
//  - a held pointer ribbon or notch halo with reduced motion keeps a slow, shallow breathing: the steady rate.
double selfMotionRate(const Uniforms& uniforms, const FramePace& pace);

// The seconds after which a held reduced-motion screen edge or window halo no longer changes with time.
double steadyAfterSeconds(const Uniforms& uniforms);

} // namespace vo::AuraLayout

namespace vo::GlBorderAura {

// Keeps a frame loop from drawing pictures that would not differ from the ones on screen. Per item it remembers
// the last frame presented; a new frame is due when anything it draws with other than the time changed (the
// uniforms, the pointer trail or the window's opacity), or when the motion of the last or the new frame needs a
// new picture by now.
class FrameGate {
public:
    explicit FrameGate(const AuraLayout::FramePace& pace);

    bool needsFrame(std::size_t item, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                    double alpha, double now) const;
    // Records the frame that item `item` presented.
    void presented(std::size_t item, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                   double alpha, double now);
    // Forgets every item (the items were rebuilt): the next frame of each is due.
    void reset();

private:
    struct Shown {
        AuraLayout::Uniforms uniforms;
        PointerTrailBuffer trail;
        double alpha = 0;
        double at = 0;
    };
    AuraLayout::FramePace pace_;
    std::vector<std::optional<Shown>> shown_;
};

} // namespace vo::GlBorderAura
