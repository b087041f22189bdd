// The render environment: its failure lines, the process-wide program cache, and the glow's flags.
#include "RenderFakes.h"
#include "engine/render/GlowShaderSource.h"

#include <gtest/gtest.h>

using namespace vo;
using namespace vo::test;
using namespace vo::GlBorderAura;

namespace {

// Stderr is captured only while the environment is being built, so the returned text is exactly
// what set-up logged. A failed set-up leaves null in `out`; without `out` the environment is
// dropped.
std::string captureMakeEnvironment(FakeDesktop& d, std::shared_ptr<RenderEnvironment>* out = nullptr, int colours = 3) {
    testing::internal::CaptureStderr();
    auto env = d.environmentFor(colours);
    std::string log = testing::internal::GetCapturedStderr();
    if (out) *out = env;
    return log;
}

} // namespace

// Each row breaks one part of an otherwise working desktop and compares the whole captured text,
// so a second line or a missing newline fails as well as a wrong message.
TEST(RenderEnvironment, EachSetUpFailureLogsOneLineAndBuildsNothing) {
    struct Case {
        const char* name;
        std::function<void(FakeDesktop&)> arrange;
        std::string line;
    };
    const Case cases[] = {
        {"no compositor", [](FakeDesktop& d) { d.compositor.compositing = false; },
         "vivad-ozuv: glow: no compositing manager is running, and the glow needs one to draw transparent overlays "
         "(a desktop with effects, or picom); the glow is unavailable\n"},
        {"no device", [](FakeDesktop& d) { d.gpu = nullptr; },
         "vivad-ozuv: glow: no OpenGL device or display; the glow is unavailable\n"},
        {"no screen", [](FakeDesktop& d) { d.screens.list.clear(); },
         "vivad-ozuv: glow: no OpenGL device or display; the glow is unavailable\n"},
        {"no context", [](FakeDesktop& d) { d.gpu->contextOK = false; },
         "vivad-ozuv: glow: could not set up OpenGL; the glow is unavailable\n"},
        {"compile error", [](FakeDesktop& d) { d.gpu->compileError = "0:12: syntax error"; },
         "vivad-ozuv: glow: shader compile failed (0:12: syntax error); the glow is unavailable\n"},
        {"functions missing", [](FakeDesktop& d) { d.gpu->functionsPresent = false; },
         "vivad-ozuv: glow: shader functions missing; the glow is unavailable\n"},
        {"link error", [](FakeDesktop& d) { d.gpu->linkError = "link failed"; },
         "vivad-ozuv: glow: shader program link failed (link failed); the glow is unavailable\n"},
    };
    for (const auto& c : cases) {
        // A fresh desktop per row also resets the program cache in its constructor, so a program
        // compiled for one row can't serve the next.
        FakeDesktop d;
        c.arrange(d);
        std::shared_ptr<RenderEnvironment> env;
        EXPECT_EQ(captureMakeEnvironment(d, &env), c.line) << c.name;
        EXPECT_EQ(env, nullptr) << c.name;
        // Nothing was cached from the failed attempt: a working device afterwards compiles afresh.
        if (d.gpu) {
            // Every kind of failure is undone, not just the row's own, so one block repairs all
            // rows that still have a device. The row with a null device can't be repaired this way
            // and skips it.
            d.gpu->compileError.reset();
            d.gpu->contextOK = d.gpu->functionsPresent = true;
            d.gpu->linkError.reset();
            d.screens.list = {FakeScreenSource::screen(1, QRectF(0, 0, 800, 600))};
            d.compositor.compositing = true;
            // The count is taken as a difference because rows arrive here with different totals:
            // the compile-error row has already compiled once, while a row that failed earlier may
            // not have.
            const int before = d.gpu->compiles;
            EXPECT_NE(d.environmentFor(), nullptr) << c.name;
            EXPECT_EQ(d.gpu->compiles, before + 1) << c.name;
        }
    }
}

// Both environments come from one fake device. The fake counts each `createContext` in `queues`
// and each `compileShaders` in `compiles`, so totals of 1 after two builds show that the second
// build made neither call.
TEST(RenderEnvironment, SecondGlowOnTheSameDeviceReusesTheCompiledProgram) {
    FakeDesktop d;
    auto first = d.environmentFor();
    auto second = d.environmentFor();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(d.gpu->compiles, 1);
    EXPECT_EQ(d.gpu->queues, 1);
    EXPECT_EQ(first->device, second->device);

    auto other = std::make_shared<FakeGpuDevice>();
    // The fake's id defaults to 7, so without a new one both devices would report the same
    // `contextID`.
    other->id = 99;
    d.gpu = other;
    ASSERT_TRUE(d.environmentFor());
    EXPECT_EQ(other->compiles, 1) << "another device compiles its own set and takes the slot";
}

TEST(RenderEnvironment, GlowFlags) {
    FakeDesktop d;
    // Nine colours are cut to 8, the number of entries in a palette; a single colour still counts
    // as 1.
    EXPECT_EQ(d.environmentFor(9)->colorCount, 8);
    EXPECT_EQ(d.environmentFor(1)->colorCount, 1);

    // Only the exact text "1" turns sharing on. " 1" gives 0, so the value is not trimmed first.
    for (const auto& [value, sharing] :
         std::vector<std::pair<std::string, int>>{{"1", 1}, {"true", 0}, {"yes", 0}, {" 1", 0}}) {
        d.environment["VIVAD_OZUV_SHARE_VISIBLE"] = value;
        EXPECT_EQ(d.environmentFor()->sharingType, sharing) << value;
    }
    // Clearing the variables lets the desktop's own settings decide the flags checked next.
    d.environment.clear();
    d.desktop.reduceMotion = true;
    d.lowPower.on = true;
    auto env = d.environmentFor();
    EXPECT_TRUE(env->reduceMotion);
    EXPECT_TRUE(env->lowPowerMode);
    EXPECT_TRUE(env->lightMode) << "light unless the desktop asks for dark";
    EXPECT_EQ(env->agent, "claude");
    // A variable wins over the desktop: `reduceMotion` is still true there, yet "0" switches it
    // off.
    d.environment["VIVAD_OZUV_REDUCE_MOTION"] = "0";
    d.environment["VIVAD_OZUV_APPEARANCE"] = "dark";
    env = d.environmentFor();
    EXPECT_FALSE(env->reduceMotion);
    EXPECT_FALSE(env->lightMode);
}

TEST(RenderEnvironment, ExtendedRangeIsAskedForOnlyWhenWantedAndStaysStandard) {
    FakeDesktop d;
    auto env = d.environmentFor();
    ensureEDRProgram(*env, false);
    EXPECT_EQ(d.gpu->edrAttempts, 0);
    testing::internal::CaptureStderr();
    ensureEDRProgram(*env, true);
    // The reason in parentheses is the text the fake returns when asked to link for
    // `formatRGBA16F`, so this also checks that the device's message is passed on.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vivad-ozuv: glow: extended-range pipeline unavailable (extended dynamic range is not available on this "
              "platform); staying SDR\n");
    EXPECT_FALSE(env->edrProgram.has_value());
    // The first refusal is not remembered. The fake refuses every such link, so two wanted calls
    // make two attempts, and the unwanted call before them made none.
    ensureEDRProgram(*env, true);
    EXPECT_EQ(d.gpu->edrAttempts, 2) << "a later call tries again";
}

namespace vo {

// This is a plain text search that needs no GPU: it shows the source is embedded and names both
// entry points and the uniform block, not that it compiles.
TEST(GlowShaderSource, TheResourceHoldsBothStagesOfTheProgram) {
    const std::string_view text = GlBorderAura::shaderSource();
    EXPECT_NE(text.find("void causticVertex()"), std::string_view::npos);
    EXPECT_NE(text.find("void causticFragment()"), std::string_view::npos);
    EXPECT_NE(text.find("uniform Uniforms"), std::string_view::npos);
}

} // namespace vo
