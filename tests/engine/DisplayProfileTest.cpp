/*
 * Checks how raw screen readings become the pixel size, notch, corner radius, headroom and frame
 * rate of a profile. Many cases start from one plausible notched panel, change an input or two and
 * measure again, so a different result can be traced to that change. The fromScreen cases add
 * environment switches and a fake low-power state, where it matters which of the two wins. The
 * last cases cover the notch search, the aspect ratio, the colour curve and the distance to the
 * glass edge.
 */
#include "engine/DisplayProfile.h"
#include "platform/fakes/FakeScreenSource.h"
#include "platform/fakes/FakeSystemState.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace vo;

namespace {

// The built-in 1512 × 982 panel at scale 2 with a 204 × 32 point camera housing in the middle.
DisplayProfile::Inputs notchedPanel() {
    DisplayProfile::Inputs in;
    in.isBuiltin = true;
    in.frame = QRectF(0, 0, 1512, 982);
    in.backingScale = 2;
    in.safeAreaTopInset = 32;
    // The housing is the gap between the two areas: 858 − 654 = 204 points, or 408 px at scale 2.
    // Its centre, 756, is also the middle of the 1512-point frame.
    in.auxiliaryTopLeftArea = QRectF(0, 950, 654, 32);
    in.auxiliaryTopRightArea = QRectF(858, 950, 654, 32);
    in.reportedMaxFramesPerSecond = 120;
    // Well above the 1.75 limit, so a test that expects 1.75 from this panel sees the limit at
    // work.
    in.reportedEDR = 16;
    return in;
}

} // namespace

TEST(DisplayProfile, NotchedBuiltinPanel) {
    const auto p = DisplayProfile::measure(notchedPanel());
    EXPECT_EQ(p.resolutionPx, QSizeF(3024, 1964));
    EXPECT_EQ(p.backingScaleFactor, 2);
    EXPECT_EQ(p.notch, (NotchGeometry{0, 408, 64, 20}));
    EXPECT_TRUE(p.notch.isPresent());
    EXPECT_FLOAT_EQ(p.cornerRadiusPx, 44); // 22 × 2 < 0.024 × 1964
    // The array must keep the order of the geometry's fields, because plain floats carry no names
    // that would reveal a swap.
    EXPECT_EQ(p.notch.shaderVector(), (std::array<float, 4>{0, 408, 64, 20}));
    EXPECT_FLOAT_EQ(p.edrHeadroom, 1.75f);
    EXPECT_TRUE(p.supportsEDR());
    EXPECT_EQ(p.maxFramesPerSecond, 120);
}

// Each case breaks a condition for a notch, and the answer must be exactly zero, not a clamped or
// partial shape. The lambdas capture nothing, which is what lets them convert to the plain
// function pointer in the table.
TEST(DisplayProfile, NotchGeometryIsRejectedWhenImplausible) {
    struct Case {
        const char* what;
        void (*change)(DisplayProfile::Inputs&);
    } cases[] = {
        {"no auxiliary areas",
         [](auto& in) {
             in.auxiliaryTopLeftArea.reset();
             in.auxiliaryTopRightArea.reset();
         }},
        {"only one auxiliary area", [](auto& in) { in.auxiliaryTopRightArea.reset(); }},
        {"areas 3 points apart", [](auto& in) { in.auxiliaryTopRightArea = QRectF(657, 950, 855, 32); }},
        {"gap of half the width",
         [](auto& in) {
             // The gap is 1134 − 378 = 756 points, exactly half of 1512, so a housing of half the
             // width is already too wide.
             in.auxiliaryTopLeftArea = QRectF(0, 950, 378, 32);
             in.auxiliaryTopRightArea = QRectF(1134, 950, 378, 32);
         }},
        {"housing taller than a fifth",
         [](auto& in) {
             // 200 points is just over a fifth of 982 (196.4). The inset and both areas rise
             // together, because the lower of them would otherwise decide the height and keep it
             // plausible.
             in.safeAreaTopInset = 200;
             in.auxiliaryTopLeftArea->setHeight(200);
             in.auxiliaryTopRightArea->setHeight(200);
         }},
        {"inset of 4 points", [](auto& in) { in.safeAreaTopInset = 4; }},
        {"inset not a number", [](auto& in) { in.safeAreaTopInset = NAN; }},
        {"centre left of the frame",
         [](auto& in) {
             // The gap runs from −200 to −100, so its centre at −150 lies outside a frame that
             // starts at 0.
             in.auxiliaryTopLeftArea = QRectF(-400, 950, 200, 32);
             in.auxiliaryTopRightArea = QRectF(-100, 950, 200, 32);
         }},
    };
    for (const auto& c : cases) {
        // A fresh panel for each case keeps the changes from adding up.
        auto in = notchedPanel();
        c.change(in);
        const auto p = DisplayProfile::measure(in);
        EXPECT_EQ(p.notch, NotchGeometry::zero()) << c.what;
        EXPECT_FALSE(p.notch.isPresent()) << c.what;
    }
}

// The height in pixels is the measured or fallback height times the scale: 32 × 2 = 64 when the
// inset decides, 24 × 2 = 48 when it caps areas that still report 32.
TEST(DisplayProfile, HousingHeightFallsBackToTheInsetAndIsCappedByIt) {
    auto in = notchedPanel();
    in.auxiliaryTopLeftArea->setHeight(3); // areas too low to measure: the inset decides
    EXPECT_FLOAT_EQ(DisplayProfile::measure(in).notch.heightPx, 64);
    in = notchedPanel();
    in.safeAreaTopInset = 24; // areas taller than the inset: the inset caps
    EXPECT_FLOAT_EQ(DisplayProfile::measure(in).notch.heightPx, 48);
}

TEST(DisplayProfile, GlassCornerRadius) {
    auto in = notchedPanel();
    // One missing area is enough to lose the notch, and a built-in panel without one gets the
    // smaller radius: 10 points instead of 22, and 0.012 of the height instead of 0.024.
    in.auxiliaryTopLeftArea.reset();
    EXPECT_FLOAT_EQ(DisplayProfile::measure(in).cornerRadiusPx, 20); // 10 × 2 < 0.012 × 1964

    DisplayProfile::Inputs external;
    external.frame = QRectF(0, 0, 1920, 1080);
    EXPECT_FLOAT_EQ(DisplayProfile::measure(external).cornerRadiusPx, 10); // min(10, 0.01 × 1080)
    // Here the proportional limit wins: 0.01 × 600 = 6 is below 10.
    external.frame = QRectF(0, 0, 800, 600);
    EXPECT_FLOAT_EQ(DisplayProfile::measure(external).cornerRadiusPx, 6);
}

// A headroom of 1 means no extended range. 1.5 passes unchanged, while 1.01 is too small a gain
// and becomes 1. Infinity gives 1 and not 1.75, so a reading must be found finite before it is
// capped. Either switch alone forces 1, even with 16 reported.
TEST(DisplayProfile, ExtendedRangeHeadroom) {
    struct Case {
        double reported;
        bool lowPower;
        bool forceSDR;
        float expected;
    } cases[] = {
        {16, false, false, 1.75f}, {1.5, false, false, 1.5f},   {1.01, false, false, 1}, {1.0, false, false, 1},
        {NAN, false, false, 1},    {INFINITY, false, false, 1}, {16, true, false, 1},    {16, false, true, 1},
    };
    for (const auto& c : cases) {
        auto in = notchedPanel();
        in.reportedEDR = c.reported;
        in.lowPower = c.lowPower;
        in.forceSDR = c.forceSDR;
        EXPECT_FLOAT_EQ(DisplayProfile::measure(in).edrHeadroom, c.expected) << c.reported;
    }
}

// Positive readings are held between 30 and 240. Zero and negative ones count as unknown and
// become 60, so they must be replaced before the clamp, which would turn −5 into 30. Low power
// lowers 120 to 60 but does not lift a slow screen: 24 still gives 30.
TEST(DisplayProfile, FrameRateCap) {
    struct Case {
        std::int64_t reported;
        bool lowPower;
        std::int64_t expected;
    } cases[] = {
        {0, false, 60},    {-5, false, 60}, {24, false, 30}, {120, false, 120},
        {500, false, 240}, {120, true, 60}, {24, true, 30},  {0, true, 60},
    };
    for (const auto& c : cases) {
        auto in = notchedPanel();
        in.reportedMaxFramesPerSecond = c.reported;
        in.lowPower = c.lowPower;
        EXPECT_EQ(DisplayProfile::measure(in).maxFramesPerSecond, c.expected) << c.reported << " " << c.lowPower;
    }
}

TEST(DisplayProfile, ScaleAndResolutionAreSanitised) {
    for (double scale : {0.5, 0.0, -2.0, double(NAN), double(INFINITY)}) {
        DisplayProfile::Inputs in;
        in.frame = QRectF(0, 0, 1280, 800);
        in.backingScale = scale;
        // The resolution must be computed from the corrected scale; with the raw 0.5 it would be
        // 640 × 400.
        const auto p = DisplayProfile::measure(in);
        EXPECT_EQ(p.backingScaleFactor, 1) << scale;
        EXPECT_EQ(p.resolutionPx, QSizeF(1280, 800)) << scale;
    }
    DisplayProfile::Inputs tiny;
    // Both sides would round down to nothing, so each is raised to at least one pixel.
    tiny.frame = QRectF(0, 0, 0.2, 0);
    EXPECT_EQ(DisplayProfile::measure(tiny).resolutionPx, QSizeF(1, 1));
}

TEST(DisplayProfile, FromScreenAppliesTheEnvironmentSwitches) {
    auto screen = FakeScreenSource::notchedScreen(1, QRectF(0, 0, 1512, 982), 2, 204, 32);
    screen.maximumPotentialEDR = 2;
    screen.maximumFramesPerSecond = 120;
    const FakeLowPowerMode systemLow(true), systemNormal(false);

    // The low-power switch overrides the system in both directions, but only as exactly "0" or
    // "1". Other text leaves the decision to the system, as "true" and " 1" show. Forcing SDR
    // takes the headroom and leaves 120 frames, whereas low power reduces both.
    struct Case {
        Environment env;
        const LowPowerMode* system;
        float headroom;
        std::int64_t fps;
    } cases[] = {
        {{}, &systemNormal, 1.75f, 120},
        {{}, &systemLow, 1, 60},
        {{{"VIVAD_OZUV_LOW_POWER", "0"}}, &systemLow, 1.75f, 120},
        {{{"VIVAD_OZUV_LOW_POWER", "1"}}, &systemNormal, 1, 60},
        {{{"VIVAD_OZUV_LOW_POWER", "true"}}, &systemLow, 1, 60},
        {{{"VIVAD_OZUV_LOW_POWER", " 1"}}, &systemNormal, 1.75f, 120},
        {{{"VIVAD_OZUV_FORCE_SDR", "1"}}, &systemNormal, 1, 120},
        {{{"VIVAD_OZUV_FORCE_SDR", " 1"}}, &systemNormal, 1.75f, 120},
        {{{"VIVAD_OZUV_FORCE_SDR", "true"}}, &systemNormal, 1.75f, 120},
    };
    for (const auto& c : cases) {
        const auto p = DisplayProfile::fromScreen(screen, c.env, *c.system);
        EXPECT_FLOAT_EQ(p.edrHeadroom, c.headroom);
        EXPECT_EQ(p.maxFramesPerSecond, c.fps);
        // Notch and corners come from the panel's geometry, so no switch may change them.
        EXPECT_TRUE(p.notch.isPresent());
        EXPECT_FLOAT_EQ(p.cornerRadiusPx, 44);
    }
}

TEST(DisplayProfile, UnidentifiedDisplayGetsTheExternalCornerFactor) {
    auto screen = FakeScreenSource::screen(1, QRectF(0, 0, 1920, 1000), 1);
    const FakeLowPowerMode off;
    screen.isBuiltin.reset();
    EXPECT_FLOAT_EQ(DisplayProfile::fromScreen(screen, {}, off).cornerRadiusPx, 10);
    screen.frame = QRectF(0, 0, 700, 500);
    EXPECT_FLOAT_EQ(DisplayProfile::fromScreen(screen, {}, off).cornerRadiusPx, 5);
    screen.isBuiltin = true;
    // The same 500-point height now gives 0.012 × 500 = 6 instead of 0.01 × 500 = 5, which tells
    // the two factors apart.
    EXPECT_FLOAT_EQ(DisplayProfile::fromScreen(screen, {}, off).cornerRadiusPx, 6);
}

TEST(DisplayProfile, AnyScreenHasNotch) {
    const FakeLowPowerMode off;
    FakeScreenSource screens;
    EXPECT_FALSE(DisplayProfile::anyScreenHasNotch(screens, off));
    screens.list.push_back(FakeScreenSource::screen(1, QRectF(0, 0, 1920, 1080)));
    EXPECT_FALSE(DisplayProfile::anyScreenHasNotch(screens, off));
    // The notched screen comes second, so the search must go on past a first screen without one.
    screens.list.push_back(FakeScreenSource::notchedScreen(2, QRectF(1920, 0, 1512, 982), 2, 204, 32));
    EXPECT_TRUE(DisplayProfile::anyScreenHasNotch(screens, off));
}

TEST(DisplayProfile, PrimaryAspectRatio) {
    FakeScreenSource screens;
    EXPECT_DOUBLE_EQ(DisplayProfile::primaryAspectRatio(screens), 1.6);
    screens.main = FakeScreenSource::screen(9, QRectF(0, 0, 1000, 500));
    EXPECT_DOUBLE_EQ(DisplayProfile::primaryAspectRatio(screens), 2.0); // the main screen stands in for an empty list
    // The main screen is still set and would give 2.0; the first listed screen takes precedence
    // over it.
    screens.list.push_back(FakeScreenSource::screen(1, QRectF(0, 0, 1512, 982)));
    EXPECT_DOUBLE_EQ(DisplayProfile::primaryAspectRatio(screens), 1512.0 / 982.0);
    // A frame this flat is not accepted, and the answer is the default 1.6, not the main screen's
    // 2.0.
    screens.list.front().frame = QRectF(0, 0, 1512, 1);
    EXPECT_DOUBLE_EQ(DisplayProfile::primaryAspectRatio(screens), 1.6);
}

TEST(DisplayProfile, SrgbToLinear) {
    EXPECT_FLOAT_EQ(DisplayProfile::srgbToLinear(0), 0);
    // This is the upper end of the curve's straight part, a division by 12.92. Above it the power
    // part applies: ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214.
    EXPECT_FLOAT_EQ(DisplayProfile::srgbToLinear(0.04045f), 0.04045f / 12.92f);
    EXPECT_NEAR(DisplayProfile::srgbToLinear(0.5f), 0.21404f, 1e-5);
    EXPECT_FLOAT_EQ(DisplayProfile::srgbToLinear(1), 1);
    // Values that are not finite become 0, so they cannot spread through later colour arithmetic.
    EXPECT_FLOAT_EQ(DisplayProfile::srgbToLinear(NAN), 0);
    EXPECT_FLOAT_EQ(DisplayProfile::srgbToLinear(INFINITY), 0);
}

TEST(DisplayProfile, SignedDistanceToTheGlass) {
    DisplayProfile p;
    p.resolutionPx = QSizeF(200, 100);
    // The default gives 3.2 px here, so the exact corner tested below lies about 3.2 × (√2 − 1) ≈
    // 1.3 px outside.
    p.cornerRadiusPx = 0; // the shader's default: 3.2 % of the shorter side
    // Points are measured from the centre of the glass and inside is negative. The nearest edge is
    // 50 px up or down, not 100 px to the side.
    EXPECT_NEAR(p.signedDistance(0, 0), -50, 1e-4);
    EXPECT_NEAR(p.signedDistance(100, 0), 0, 1e-4);
    EXPECT_NEAR(p.signedDistance(110, 0), 10, 1e-4);
    // A corner is rounded: the exact corner lies outside the glass.
    EXPECT_GT(p.signedDistance(100, 50), 0);

    // With a housing at the top centre, its inside is carved out of the glass.
    auto notched = DisplayProfile::measure(notchedPanel());
    // The y axis points up, so the top edge is at 982. The housing reaches 64 px down and 204 px
    // to either side, which puts the three points below inside it, under it and beside it.
    const float top = float(notched.resolutionPx.height() / 2);
    EXPECT_GT(notched.signedDistance(0, top - 10), 0);   // inside the housing
    EXPECT_LT(notched.signedDistance(0, top - 100), 0);  // below it, on the glass
    EXPECT_LT(notched.signedDistance(400, top - 10), 0); // beside it, on the glass
}
