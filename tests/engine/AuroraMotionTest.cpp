/*
 * Checks the motion formulas as pure functions: each takes a timing and a moment and returns an
 * opacity, an angle, a scale or an offset, with no state kept between calls. Two helpers build the
 * timings, one for a glow that plays once and one for a glow that is held and repeats; the tests
 * then switch off animation or change the style on copies. Expected values are worked out from key
 * times and fractions of a turn, so changing a constant in the motion code means changing it here
 * as well.
 */
#include "engine/render/aurora/AuroraMotion.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vo {
namespace {

using namespace AuroraMotion;
constexpr double pi = std::numbers::pi;

// Sets both durations to the same value, so the envelope and the rings end together and one number
// describes the whole glow.
Timing plain(double duration, AuraMotionStyle style = AuraMotionStyle::completion) {
    Timing t;
    t.duration = t.ribbonDuration = duration;
    t.motionStyle = style;
    return t;
}

// Only the ribbon's duration is set. The held envelope follows its own breathing cycle, which the
// cases below sample at 1.2 and 2.4.
Timing heldTiming() {
    Timing t;
    t.hold = t.repeats = true;
    t.ribbonDuration = 24;
    return t;
}

TEST(AuroraMotionTest, EnvelopeKeyframesByMotionStyle) {
    struct Case {
        AuraMotionStyle style;
        std::vector<double> values, keyTimes;
        int segments;
    };
    const Case cases[] = {
        {AuraMotionStyle::completion, {0, 1, 0.86, 1, 0}, {0, 0.14, 0.48, 0.72, 1}, 4},
        {AuraMotionStyle::approval, {0, 1, 0.72, 1, 0.8, 1, 0}, {0, 0.12, 0.24, 0.4, 0.58, 0.74, 1}, 6},
        {AuraMotionStyle::error, {0, 1, 0.94, 1, 0}, {0, 0.11, 0.5, 0.72, 1}, 4},
        {AuraMotionStyle::greenlight, {0, 1, 0.86, 1, 0}, {0, 0.14, 0.48, 0.72, 1}, 4},
    };
    for (const Case& c : cases) {
        const Keyframes k = envelopeKeyframes(c.style);
        EXPECT_EQ(k.values, c.values);
        EXPECT_EQ(k.keyTimes, c.keyTimes);
        EXPECT_EQ(envelopeSegmentCount(c.style), c.segments);
        // There is one curve between each pair of neighbouring keyframes, so five values need four
        // curves and seven need six. The assertion guards the front, back and index reads that
        // follow.
        ASSERT_EQ(k.curves.size(), static_cast<std::size_t>(c.segments));
        // Rise, ease in-out for the middle segments, fall.
        EXPECT_EQ(k.curves.front().y1, rise.y1);
        EXPECT_EQ(k.curves.back().x1, fall.x1);
        // Writing i + 1 < size leaves out the last curve without subtracting from an unsigned
        // size. One control coordinate is enough to tell the named curves apart here.
        for (std::size_t i = 1; i + 1 < k.curves.size(); ++i) EXPECT_EQ(k.curves[i].x1, easeInOut.x1);
    }
}

TEST(AuroraMotionTest, EnvelopeOverTime) {
    struct Case {
        const char* name;
        Timing timing;
        double t, value;
    };
    // With a duration of 2 each key time is doubled: the dip to 0.72 at 0.24 is reached at t =
    // 0.48, and the second peak at 0.74 is reached at 1.48.
    Timing approval = plain(2, AuraMotionStyle::approval);
    Timing lightApproval = approval;
    lightApproval.opacityScale = 0.88;
    // A held glow without animation does not breathe. It stays at 0.92, scaled by the appearance,
    // so t = 37 gives 0.92 × 0.88 just as another moment would.
    Timing calmHeld = heldTiming();
    calmHeld.reduceMotion = true;
    calmHeld.animate = false;
    calmHeld.opacityScale = 0.88;
    Timing calmPlain = plain(1);
    calmPlain.reduceMotion = true;
    calmPlain.animate = false;
    const Case cases[] = {
        {"approval starts dark", approval, 0, 0},
        {"approval peaks", approval, 0.24, 1},
        {"approval dips", approval, 0.48, 0.72},
        {"approval back up", approval, 0.8, 1},
        {"approval second dip", approval, 1.16, 0.8},
        {"approval second peak", approval, 1.48, 1},
        {"approval ends dark", approval, 2, 0},
        {"approval stays dark", approval, 3, 0},
        {"light appearance scales", lightApproval, 0.48, 0.72 * 0.88},
        {"held breathes out", heldTiming(), 0, 0.85},
        {"held breathes in", heldTiming(), 1.2, 1},
        {"held breathes out again", heldTiming(), 2.4, 0.85},
        {"held calm is steady", calmHeld, 37, 0.92 * 0.88},
        {"calm plain rises", calmPlain, 0.18, 1},
        {"calm plain holds", calmPlain, 0.5, 1},
        {"calm plain falls", calmPlain, 1, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(envelope(c.timing, c.t), c.value, 1e-6) << c.name;
}

TEST(AuroraMotionTest, RingsTurnSwellAndDrift) {
    // Without animation each ring rests at its own starting angle, so the layers stay offset from
    // one another, and the other motions return their neutral values.
    Timing still = heldTiming();
    still.animate = false;
    EXPECT_EQ(ringAngle(still, Ring::bloom, 5), 0);
    EXPECT_EQ(ringAngle(still, Ring::body, 5), 0.4);
    EXPECT_EQ(ringAngle(still, Ring::specular, 5), -0.3);
    EXPECT_EQ(swell(still, 5), 1);
    EXPECT_EQ(orbit(still, 49.5, 5), QPointF());
    EXPECT_EQ(pointerSpin(still, 5), 0);

    const Timing turning = heldTiming();
    EXPECT_NEAR(ringAngle(turning, Ring::bloom, 0), 0, 1e-9);
    // Halfway through the 24 the bloom has covered the eased half of its 1.45π turn, which need
    // not be half the angle.
    EXPECT_NEAR(ringAngle(turning, Ring::bloom, 12), 1.45 * pi * spinEase.at(0.5), 1e-9);
    // Sampled just before the wrap: at 23.999 the body has nearly finished its -1.25π turn, while
    // at 24 it would be back at 0.4.
    EXPECT_NEAR(ringAngle(turning, Ring::body, 23.999), 0.4 - 1.25 * pi, 1e-3);
    EXPECT_NEAR(ringAngle(turning, Ring::specular, 24), -0.3, 1e-9) << "a held ring starts its turn again";
    EXPECT_NEAR(ringAngle(plain(2), Ring::specular, 5), -0.3 + 2.2 * pi, 1e-9) << "a plain ring keeps its end";
    EXPECT_NEAR(swell(turning, 0), 1.022, 1e-9);
    // The swell reaches its low point at 52% of the ribbon's duration, 12.48 here.
    EXPECT_NEAR(swell(turning, 24 * 0.52), 1.007, 1e-9);

    const QPointF start = orbit(turning, 49.5, 0);
    EXPECT_NEAR(start.x(), 49.5, 1e-9);
    EXPECT_NEAR(start.y(), 0, 1e-9);
    EXPECT_EQ(orbit(turning, 1, 3), QPointF()) << "no drift for a radius of 1 or less";
    double furthest = 0;
    // Steps of 0.1 can miss the exact extreme, so the furthest point is compared with a tolerance
    // of 3.
    for (double t = 0; t < 24; t += 0.1) furthest = std::max(furthest, std::abs(orbit(turning, 49.5, t).x()));
    EXPECT_NEAR(furthest, 49.5, 3) << "the drift stays about its radius";

    EXPECT_NEAR(pointerSpin(turning, 3), pi, 1e-9) << "a full turn every 6 s while held";
    EXPECT_NEAR(pointerSpin(plain(1), 1.6), pi, 1e-9) << "every 3.2 s otherwise";
    // A spin that does not repeat stops after one turn: 9 is well past 3.2, yet the angle stays at
    // 2π.
    EXPECT_NEAR(pointerSpin(plain(1), 9), 2 * pi, 1e-9) << "once";
}

TEST(AuroraMotionTest, TimingCurves) {
    for (const Curve& c : {spinEase, rise, fall, easeInOut, linear}) {
        EXPECT_EQ(c.at(0), 0);
        EXPECT_EQ(c.at(1), 1);
        double previous = 0;
        for (double x = 0.05; x < 1; x += 0.05) {
            // A curve that dipped on the way would make a fade flicker or a ring turn back for a
            // moment, so each sample must be at least as high as the one before.
            EXPECT_GE(c.at(x), previous);
            previous = c.at(x);
        }
    }
    EXPECT_NEAR(linear.at(0.3), 0.3, 1e-9);
    EXPECT_NEAR(easeInOut.at(0.5), 0.5, 1e-9);
    EXPECT_GT(rise.at(0.2), 0.5) << "the rise comes up fast";
}

} // namespace
} // namespace vo
