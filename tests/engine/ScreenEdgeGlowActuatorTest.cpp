/*
 * Checks how a glow request is turned into the colours and surfaces that get drawn. Construction
 * keeps the values as given and only fills in a missing colour list; `parseColors` later drops
 * what it can't read and spreads a lone colour into six stops, and `resolvedSurfaces` settles what
 * to light. The tests build requests through one helper with fixed defaults, so each names just
 * the fields it is about. Expected stops are computed separately and also compared as hex text.
 */
#include "engine/ScreenEdgeGlowActuator.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

using Options = ScreenEdgeGlowActuator::Options;
using Texts = std::vector<std::string>;

// The fields left out of the parameters are the same for all requests. The default shape and
// display matter for the surface tests, where they decide the result if no surfaces are given.
Options request(std::string colorHex, std::optional<Texts> colors, std::optional<SurfaceList> surfaces = std::nullopt,
                DisplayTarget display = DisplayTarget::all, AuraShape shape = AuraShape::bezel) {
    return Options({.colorHex = std::move(colorHex),
                    .colors = std::move(colors),
                    .durationMs = 2200,
                    .cornerRadius = 18,
                    .display = display,
                    .hold = false,
                    .agent = "hermes",
                    .motionStyle = AuraMotionStyle::completion,
                    .hapticsEnabled = false,
                    .shape = shape,
                    .surfaces = std::move(surfaces),
                    .targetWindowID = std::nullopt});
}

// The order counts, because the stops are compared as a list: the colour, two lighter tints, the
// colour again, a dark shade, and the first tint once more.
std::vector<RGB> sixStops(const RGB& c) {
    const RGB white = RGB::clamped(1, 1, 1);
    return {c,
            c.mixed(white, 0.42),
            c.mixed(white, 0.72),
            c,
            RGB::clamped(c.r() * 0.45, c.g() * 0.45, c.b() * 0.45),
            c.mixed(white, 0.42)};
}

std::vector<std::string> hex(const std::vector<RGB>& colours) {
    std::vector<std::string> out;
    for (const auto& c : colours) out.push_back(c.hexString());
    return out;
}

// Nothing is checked or tidied at construction: spaces, a negative duration or radius, and
// repeated surfaces all survive. Only a missing or empty colour list changes, becoming a list with
// `colorHex` as its one entry.
TEST(GlowOptions, ConstructionStoresFieldsAsGivenAndFillsThePalette) {
    EXPECT_EQ(request("#ff0000", std::nullopt).colors, Texts{"#ff0000"});
    EXPECT_EQ(request("#ff0000", Texts{}).colors, Texts{"#ff0000"});
    // Unreadable entries stay in the list as well; they are dropped later, in `parseColors`.
    EXPECT_EQ(request("nope", Texts{"zzz", " #abc"}).colors, (Texts{"zzz", " #abc"}));

    const Options kept({.colorHex = " Red ",
                        .colors = std::nullopt,
                        .durationMs = -40,
                        .cornerRadius = -3.5,
                        .display = DisplayTarget::window,
                        .hold = true,
                        .agent = " Claude ",
                        .motionStyle = AuraMotionStyle::greenlight,
                        .hapticsEnabled = true,
                        .shape = AuraShape::pointer,
                        .surfaces = SurfaceList{AuraSurface::pointer, AuraSurface::pointer},
                        .targetWindowID = 0xFFFFFFFFu});
    EXPECT_EQ(kept.colorHex, " Red ");
    EXPECT_EQ(kept.durationMs, -40);
    EXPECT_EQ(kept.cornerRadius, -3.5);
    EXPECT_EQ(kept.display, DisplayTarget::window);
    EXPECT_TRUE(kept.hold);
    EXPECT_EQ(kept.agent, " Claude ");
    EXPECT_EQ(kept.motionStyle, AuraMotionStyle::greenlight);
    EXPECT_TRUE(kept.hapticsEnabled);
    EXPECT_EQ(kept.shape, AuraShape::pointer);
    EXPECT_EQ(kept.surfaces, (SurfaceList{AuraSurface::pointer, AuraSurface::pointer}));
    EXPECT_EQ(kept.targetWindowID, 0xFFFFFFFFu);
    EXPECT_EQ(request("#000", std::nullopt).durationMs, 2200);
}

TEST(GlowOptions, OneColourSpreadsIntoSixStops) {
    const RGB red = RGB::clamped(1, 0, 0);
    const auto stops = ScreenEdgeGlowActuator::parseColors(request("#ff0000", std::nullopt));
    EXPECT_EQ(stops, sixStops(red));
    // For red, the green and blue channels rise to 0.42 × 255 = 107 (6B) and 0.72 × 255 = 184
    // (B8), and the dark stop is 0.45 × 255 = 115 (73).
    EXPECT_EQ(hex(stops), (Texts{"#FF0000", "#FF6B6B", "#FFB8B8", "#FF0000", "#730000", "#FF6B6B"}));
    EXPECT_EQ(stops[4], RGB::clamped(0.45, 0, 0));
    // The same colour as the only list entry, or behind invalid entries, gives the same stops.
    EXPECT_EQ(ScreenEdgeGlowActuator::parseColors(request("#00ff00", Texts{"#FF0000"})), stops);
    // "bat" is dropped because t is no hex digit, while "f00" is read without its #. One valid
    // entry is left, so it is spread, and the green `colorHex` plays no part.
    EXPECT_EQ(ScreenEdgeGlowActuator::parseColors(request("#00ff00", Texts{"bat", "f00"})), stops);
}

TEST(GlowOptions, ColourResolutionDropsInvalidEntriesAndFallsBack) {
    // `colorHex` counts only when no list entry can be read. Two valid entries are used as they
    // are, even when equal: spreading depends on how many there are, not on how they differ. If
    // nothing can be read the result is empty, so callers must cope with no colours.
    struct Case {
        const char* colorHex;
        Texts colors;
        std::vector<RGB> expected;
    } const cases[] = {
        {"#ffffff", {"zzz", "#00ff00", "nope", "#0000ff"}, {RGB::clamped(0, 1, 0), RGB::clamped(0, 0, 1)}},
        {"#123456", {"zzz"}, sixStops(*RGB::fromHex("#123456"))},
        {"xyz", {"zzz"}, {}},
        {"", {}, {}},
        {"#fff", {"#abc", "#abc"}, {*RGB::fromHex("#abc"), *RGB::fromHex("#abc")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorHex);
        EXPECT_EQ(ScreenEdgeGlowActuator::parseColors(request(c.colorHex, c.colors)), c.expected);
    }
    Texts ten;
    // Ten distinct colours, #000000 to #090000, show that `parseColors` keeps all of them in
    // order. The limit of 8 is applied when the environment is built.
    for (int i = 0; i < 10; ++i) ten.push_back("#0" + std::to_string(i) + "0000");
    const auto all = ScreenEdgeGlowActuator::parseColors(request("#fff", ten));
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[9].hexString(), "#090000");
}

TEST(GlowOptions, ResolvedSurfaces) {
    using S = AuraSurface;
    // A repeated surface is dropped and the first one keeps its place, so pointer stays ahead of
    // bezel.
    EXPECT_EQ(request("#fff", std::nullopt, SurfaceList{S::pointer, S::bezel, S::pointer}).resolvedSurfaces(),
              (SurfaceList{S::pointer, S::bezel}));
    // An empty list counts as no list. The window target then wins over the notch shape; with a
    // target of all displays, as in the next check, the shape decides.
    EXPECT_EQ(request("#fff", std::nullopt, SurfaceList{}, DisplayTarget::window, AuraShape::notch).resolvedSurfaces(),
              SurfaceList{S::window});
    EXPECT_EQ(request("#fff", std::nullopt, std::nullopt, DisplayTarget::all, AuraShape::notch).resolvedSurfaces(),
              SurfaceList{S::notch});
}

} // namespace
} // namespace vo
