// Palette bars and the canvas's accent colours.
#include "app/ui/kit/ColorText.h"
#include "app/ui/kit/Palettes.h"
#include "app/ui/kit/Theme.h"
#include "engine/Preset.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

std::vector<std::pair<double, std::string>> readable(const std::vector<GradientStop>& stops) {
    std::vector<std::pair<double, std::string>> out;
    for (const GradientStop& stop : stops) out.emplace_back(stop.position, hexString(stop.color));
    return out;
}

using Stops = std::vector<std::pair<double, std::string>>;

TEST(PaletteBarStops, EvenlySpacedWithWhiteForWhatDoesNotParse) {
    EXPECT_EQ(readable(paletteBarStops({})), (Stops{{0, "#FFFFFF"}, {1, "#FFFFFF"}}));
    EXPECT_EQ(readable(paletteBarStops({"nonsense"})), (Stops{{0, "#FFFFFF"}, {1, "#FFFFFF"}}));
    EXPECT_EQ(readable(paletteBarStops({"#38BDF8"})), (Stops{{0, "#38BDF8"}, {1, "#38BDF8"}}));
    EXPECT_EQ(readable(paletteBarStops({"#FF0000", "oops", "#0000FF"})),
              (Stops{{0, "#FF0000"}, {0.5, "#FFFFFF"}, {1, "#0000FF"}}));
    const auto four = readable(paletteBarStops({"#111111", "#222222", "#333333", "#444444"}));
    ASSERT_EQ(four.size(), 4u);
    EXPECT_NEAR(four[1].first, 1.0 / 3, 1e-12);
    EXPECT_NEAR(four[2].first, 2.0 / 3, 1e-12);
}

TEST(CanvasAccent, PaletteColoursOrTheAgentDefaultsAndAGradientOfAtLeastTwoStops) {
    // No colours: the engine's agent defaults.
    const auto defaults = accentColors({});
    ASSERT_EQ(defaults.size(), Preset::agentDefaultColors().size());
    EXPECT_EQ(hexString(firstAccent({})), hexString(colorFromHex(Preset::agentDefaultColors().front())));
    // One colour: from it to the brand blue.
    EXPECT_EQ(readable(accentGradientStops({"#FF8800"})), (Stops{{0, "#FF8800"}, {1, "#0A84FF"}}));
    // An unreadable colour is a white stop.
    EXPECT_EQ(readable(accentGradientStops({"#FF0000", "xyz"})), (Stops{{0, "#FF0000"}, {1, "#FFFFFF"}}));
    EXPECT_EQ(hexString(firstAccent({"zzz", "#00FF00"})), "#FFFFFF");
}

} // namespace
} // namespace vo

namespace vo {
namespace {

// A translucent colour as seen over an opaque one.
QColor over(const QColor& top, const QColor& beneath) {
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + beneath.redF() * (1 - a)),
                            float(top.greenF() * a + beneath.greenF() * (1 - a)),
                            float(top.blueF() * a + beneath.blueF() * (1 - a)));
}

TEST(FocusRing, StandsOutFromEverySurfaceItIsDrawnOn) {
    const Theme theme;
    const QColor black(0, 0, 0);
    // The window's backdrop at its three heights, a card on it, a raised menu, and a selected tile's sky fill.
    const QColor backdrop = over(theme.backdropTop, black);
    const std::vector<std::pair<const char*, QColor>> surfaces = {
        {"backdrop top", backdrop},
        {"backdrop bottom", over(theme.backdropBottom, black)},
        {"card", over(theme.cardFill, backdrop)},
        {"menu", theme.menuFill},
        {"selected tile", over(theme.withOpacity(theme.brandSky, 0.12), backdrop)},
    };
    for (const auto& [name, surface] : surfaces)
        EXPECT_GE(Theme::contrastRatio(theme.focusRing, surface), 3.0) << name;
    // At least two pixels thick, so the ring's area is at least that of a 2 px perimeter.
    EXPECT_GE(theme.focusRingWidth, 2.0);
}

TEST(Theme, ContrastRatioFollowsTheWcagFormula) {
    EXPECT_NEAR(Theme::contrastRatio(QColor(0, 0, 0), QColor(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(Theme::contrastRatio(QColor(119, 119, 119), QColor(255, 255, 255)), 4.48, 0.01);
    EXPECT_NEAR(Theme::contrastRatio(QColor(10, 20, 30), QColor(10, 20, 30)), 1.0, 1e-9);
}

TEST(MenuLook, TheDestructiveItemAndTheTextReadOnTheMenu) {
    const Theme theme;
    EXPECT_GE(Theme::contrastRatio(theme.destructive, theme.menuFill), 4.5);
    EXPECT_GE(Theme::contrastRatio(over(theme.textPrimary, theme.menuFill), theme.menuFill), 4.5);
}

TEST(LayersOverContent, AreOpaqueSoNothingBeneathReadsThrough) {
    const Theme theme;
    for (const QColor& fill : {theme.menuFill, theme.popoverFill, theme.materialOpaque}) EXPECT_EQ(fill.alpha(), 255);
}

} // namespace
} // namespace vo
