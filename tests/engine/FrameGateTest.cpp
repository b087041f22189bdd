/*
 * Decides whether a glow item has to be drawn again, and checks that decision on hand-made
 * uniforms and times. selfMotionRate gives the frame rate that a look's own motion needs, with 0
 * for one that stands still. FrameGate adds a memory of what each item last showed, so needsFrame
 * is asked first and presented is reported only after a draw.
 */
#include "engine/render/FrameGate.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

using AuraLayout::Uniforms;
using GlBorderAura::FrameGate;

// A duration of −1 marks a held glow. In these tests notchScale selects the look: 0 is the screen
// edge, 2 the notch, −2 the pointer and −102 a window halo.
Uniforms heldUniforms(float notchScale, float time, bool reduceMotion) {
    Uniforms u;
    u.duration = -1;
    u.time = time;
    u.notchScale = notchScale;
    u.reduceMotion = reduceMotion ? 1 : 0;
    return u;
}

// Fading in, following and finishing need the full 60, while slow drift and breathing get by with
// 30. A rate of 0 appears only with reduced motion and after the rise: the calm bezel needs 60 at
// 0.2 s and nothing at 0.4 s. The calm pointer and notch keep breathing, so they never reach 0
// here.
TEST(FrameGateTest, TheRateEachLookNeedsForItsOwnMotion) {
    struct Case {
        const char* name;
        Uniforms uniforms;
        double rate;
    };
    Uniforms plain = heldUniforms(0, 5, true);
    plain.duration = 2;
    Uniforms approving = heldUniforms(0, 5, true);
    approving.greenlightTime = 0.1f;
    // This style rises for longer: at 1 s it still needs 60, though a calm bezel of the default
    // style is at rest by 0.4 s. At 2.5 s it has settled too.
    Uniforms greenStyle = heldUniforms(0, 1, true);
    greenStyle.motionStyle = 3;
    Uniforms greenStyleLater = greenStyle;
    greenStyleLater.time = 2.5f;
    Uniforms plainPointer = plain;
    plainPointer.notchScale = -2;
    Uniforms plainFadingIn = plain;
    plainFadingIn.time = 0.3f;
    const Case cases[] = {
        {"plain edge glow faded in", plain, 30},
        {"plain edge glow fading in", plainFadingIn, 60},
        {"approval finish", approving, 60},
        {"held bezel fading in", heldUniforms(0, 0.3f, false), 60},
        {"held bezel in motion", heldUniforms(0, 5, false), 30},
        {"held notch in motion", heldUniforms(2, 5, false), 30},
        {"held window halo in motion", heldUniforms(-102, 5, false), 60},
        {"held pointer at rest breathes", heldUniforms(-2, 5, false), 30},
        {"held pointer coming up", heldUniforms(-2, 0.3f, false), 60},
        {"timed pointer pulses", plainPointer, 60},
        {"held calm bezel still rising", heldUniforms(0, 0.2f, true), 60},
        {"held calm bezel risen", heldUniforms(0, 0.4f, true), 0},
        {"held calm window halo risen", heldUniforms(-102, 9, true), 0},
        {"held calm greenlight style still cresting", greenStyle, 60},
        {"held calm greenlight style risen", greenStyleLater, 0},
        {"held calm pointer breathes", heldUniforms(-2, 5, true), 30},
        {"held calm notch breathes", heldUniforms(2, 5, true), 30},
    };
    const AuraLayout::FramePace pace{60, 0.6, 30};
    for (const Case& c : cases) EXPECT_EQ(AuraLayout::selfMotionRate(c.uniforms, pace), c.rate) << c.name;
    // Breathing would ask for 30, but a loop that runs at 24 cannot deliver more.
    EXPECT_EQ(AuraLayout::selfMotionRate(heldUniforms(-2, 5, true), {24, 0.6, 30}), 24)
        << "never above the loop's own rate";
}

TEST(FrameGateTest, DrawsOnlyWhatWouldLookDifferent) {
    FrameGate gate({60, 0.6, 30});
    PointerTrailBuffer trail;
    Uniforms still = heldUniforms(0, 1, true);
    EXPECT_TRUE(gate.needsFrame(0, still, trail, 1, 10)) << "nothing shown yet";
    gate.presented(0, still, trail, 1, 10);

    Uniforms later = still;
    // If time were compared like the other uniforms, each tick would look new and a still glow
    // would be redrawn without end.
    later.time = 30;
    EXPECT_FALSE(gate.needsFrame(0, later, trail, 1, 40)) << "the time alone changes nothing on a steady look";
    // From here each check changes one thing against the shown frame. The look's own rate is 0, so
    // only the comparison can ask for the draw.
    EXPECT_TRUE(gate.needsFrame(0, later, trail, 0.9, 40)) << "opacity";
    Uniforms moved = later;
    moved.notchRect = {1, 2, 3, 4};
    EXPECT_TRUE(gate.needsFrame(0, moved, trail, 1, 40)) << "geometry";
    Uniforms morphing = later;
    morphing.colors[0] = {0, 1, 0, 1};
    EXPECT_TRUE(gate.needsFrame(0, morphing, trail, 1, 40)) << "colours";
    PointerTrailBuffer moving;
    moving.count = 3;
    EXPECT_TRUE(gate.needsFrame(0, later, moving, 1, 40)) << "pointer trail";
    EXPECT_TRUE(gate.needsFrame(1, later, trail, 1, 40)) << "another item has shown nothing";

    // The last frame of the rise still moved: the first steady frame is drawn once.
    Uniforms rising = heldUniforms(0, 0.3f, true);
    gate.presented(0, rising, trail, 1, 20);
    Uniforms risen = heldUniforms(0, 0.4f, true);
    // The look at 0.4 s has rate 0, but the screen still shows the unfinished rise from 0.3 s.
    // Without this one extra draw the glow would stay slightly short of its final state.
    EXPECT_TRUE(gate.needsFrame(0, risen, trail, 1, 20.1));
    gate.presented(0, risen, trail, 1, 20.1);
    EXPECT_FALSE(gate.needsFrame(0, heldUniforms(0, 0.5f, true), trail, 1, 20.2));

    // Item 0 last showed exactly these uniforms, so without the reset the next answer would be
    // false and new items would stay blank.
    gate.reset();
    EXPECT_TRUE(gate.needsFrame(0, risen, trail, 1, 21)) << "rebuilt items draw again";
}

TEST(FrameGateTest, AFollowingLookIsDrawnEveryTickAndADriftingOneEveryOther) {
    FrameGate gate({60, 0.6, 30});
    PointerTrailBuffer trail;
    const double tick = 1.0 / 60;
    int following = 0, drifting = 0, breathing = 0;
    for (int k = 0; k < 60; ++k) {
        const double now = 100 + k * tick;
        // Starting at 1 s puts each look past its fade-in, which would otherwise need 60 and spoil
        // the counts.
        const float t = static_cast<float>(k * tick + 1);
        const auto draw = [&](std::size_t item, const Uniforms& u, int& count) {
            // A skipped tick is not reported, so the interval keeps running from the last frame
            // drawn. At 30 frames a second that lets every second tick through.
            if (!gate.needsFrame(item, u, trail, 1, now)) return;
            gate.presented(item, u, trail, 1, now);
            ++count;
        };
        draw(0, heldUniforms(-102, t, false), following);
        draw(1, heldUniforms(0, t, false), drifting);
        draw(2, heldUniforms(-2, t, true), breathing);
    }
    EXPECT_EQ(following, 60) << "a window halo in motion";
    EXPECT_EQ(drifting, 30) << "a screen edge that has faded in";
    EXPECT_EQ(breathing, 30) << "a calm pointer's breathing";
}

} // namespace
} // namespace vo
