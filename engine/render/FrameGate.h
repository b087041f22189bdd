#pragma once
#include "engine/render/AuraLayout.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vo::MetalAuraLayout {

// Frames per second that the look of one uniform block needs for its own motion, everything else (trail,
// geometry, colours, opacity) staying as it is:
//  - a plain glow, the approval finish, and any held glow without reduced motion move every frame (the
//    refresh rate);
//  - a held bezel or window halo with reduced motion only rises during its first moments (longer for the
//    greenlight style, whose crest travels while the glow comes up) and then holds a steady picture: 0;
//  - a held pointer ribbon or notch halo with reduced motion keeps a slow, shallow breathing, which stays
//    smooth at `breathingFramesPerSecond`.
double selfMotionRate(const Uniforms& uniforms, double refreshRate);

// The seconds after which a held reduced-motion bezel or window halo no longer changes with time.
double steadyAfterSeconds(const Uniforms& uniforms);

inline constexpr double breathingFramesPerSecond = 30;

} // namespace vo::MetalAuraLayout

namespace vo::MetalBorderAura {

// Keeps a frame loop from drawing pictures that would not differ from the ones on screen. Per item it remembers
// the last frame presented; a new frame is due when anything it draws with other than the time changed (the
// uniforms, the pointer trail or the window's opacity), or when the motion of the last or the new frame needs a
// new picture by now.
class FrameGate {
public:
    // `refreshRate`: the rate of the loop's frame timer.
    explicit FrameGate(double refreshRate);

    bool needsFrame(std::size_t item, const MetalAuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                    double alpha, double now) const;
    // Records the frame that item `item` presented.
    void presented(std::size_t item, const MetalAuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail,
                   double alpha, double now);
    // Forgets every item (the items were rebuilt): the next frame of each is due.
    void reset();

private:
    struct Shown {
        MetalAuraLayout::Uniforms uniforms;
        PointerTrailBuffer trail;
        double alpha = 0;
        double at = 0;
    };
    double refreshRate_;
    std::vector<std::optional<Shown>> shown_;
};

} // namespace vo::MetalBorderAura
