// Colours from stored hex strings and back, and the design tokens' values.
#include "app/ui/kit/ColorText.h"
#include "app/ui/kit/Theme.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

// Case, surrounding white space, a leading `#`, a `0x` and the two together make no difference. In
// the eight-digit form the last pair, here CC, is dropped and the colour stays opaque.
TEST(ColorText, ReadsEveryAcceptedFormAsTheSameColour) {
    const QColor sky = QColor(0x38, 0xBD, 0xF8);
    for (const char* text : {"#38BDF8", "#38bdf8", "38BDF8", " 38BDF8\n", "0x38BDF8", "#0x38bdf8", "#38BDF8CC"}) {
        const QColor c = colorFromHex(text);
        EXPECT_EQ(c.rgb(), sky.rgb()) << text;
        EXPECT_EQ(c.alphaF(), 1.0) << text;
    }
    EXPECT_EQ(colorFromHex("#FFF").rgb(), QColor(Qt::white).rgb());
    // Three digits are doubled one by one: 0, A, 8 become 00, AA, 88.
    EXPECT_EQ(colorFromHex("#0A8").rgb(), QColor(0x00, 0xAA, 0x88).rgb());
}

TEST(ColorText, UnreadableTextIsWhite) {
    // The near misses matter most: a second `#`, five or seven digits, a G among the digits, and a
    // prefix with no digits after it. None may be read in part; the answer is opaque white.
    for (const char* text : {"", "#", "##38BDF8", "38BDF", "blue", "38BDFG", "#38BDF8C", "0x"})
        EXPECT_EQ(colorFromHex(text).rgba(), QColor(Qt::white).rgba()) << '"' << text << '"';
}

TEST(ColorText, WritesClampedChannelsRoundedHalfUp) {
    struct Case {
        QColor colour;
        const char* text;
    };
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5, then 128, which is 80 in hex.
    // Out-of-range channels stop at the ends, so 1.5 writes FF and -0.25 writes 00.
    const Case cases[] = {
        {QColor(0x38, 0xBD, 0xF8), "#38BDF8"},
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f), "#808080"},       // 127.5 rounds up
        {QColor::fromRgbF(1.5f, -0.25f, 0.0f), "#FF0000"},     // beyond the range: clamped
        {QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.3f), "#FFFFFF"}, // opacity dropped
        {QColor(), "#FFFFFF"},                                 // no colour at all
        {QColor::fromHsvF(0.0f, 1.0f, 1.0f), "#FF0000"},       // another colour model
    };
    for (const Case& c : cases) EXPECT_EQ(hexString(c.colour), c.text) << c.text;
}

TEST(Theme, TokensHoldTheirColoursAndOpacities) {
    Theme theme;
    EXPECT_EQ(hexString(theme.brandSky), "#38BDF8");
    EXPECT_EQ(hexString(theme.brandIce), "#BAE6FD");
    EXPECT_EQ(hexString(theme.brandBlue), "#0A84FF");
    EXPECT_EQ(hexString(theme.brandAmber), "#FFD60A");
    EXPECT_EQ(hexString(theme.brandGreen), "#34D399");
    EXPECT_EQ(hexString(theme.brandRed), "#E01E37");
    const std::pair<QColor, double> whites[] = {{theme.textPrimary, 0.94},  {theme.textSecondary, 0.64},
                                                {theme.textTertiary, 0.44}, {theme.textMuted, 0.55},
                                                {theme.cardFill, 0.075},    {theme.cardStroke, 0.14}};
    // `hexString()` drops opacity, so it is checked separately. The tolerance is tight enough to
    // notice rounding to eight bits: 0.94 would become 240/255, about 0.9412, and miss by more
    // than 0.001.
    for (const auto& [colour, opacity] : whites) {
        EXPECT_EQ(hexString(colour), "#FFFFFF");
        EXPECT_NEAR(colour.alphaF(), opacity, 1e-3);
    }
}

TEST(Theme, TypeScaleIsInterAtTheDesignSizes) {
    Theme theme;
    const std::tuple<QFont, double, QFont::Weight> fonts[] = {
        {theme.caption9, 9.5, QFont::Normal}, {theme.caption10, 10.5, QFont::Normal},
        {theme.body12, 12, QFont::Normal},    {theme.title13, 13, QFont::DemiBold},
        {theme.title16, 16, QFont::DemiBold}, {theme.mono10, 10.5, QFont::Normal},
        {theme.mono11, 11, QFont::Medium}};
    // Sizes are read through `designSize()` rather than from the font, so the test holds the
    // design's number and not how the font stores it.
    for (const auto& [font, points, weight] : fonts) {
        // Points of the design are drawn as logical pixels.
        EXPECT_NEAR(theme.designSize(font), points, 1e-6);
        EXPECT_EQ(font.weight(), weight);
    }
    EXPECT_EQ(theme.caption9.family(), QStringLiteral("Inter"));
    // Only a difference is asked for, as the monospaced family may vary between machines.
    EXPECT_NE(theme.mono10.family(), QStringLiteral("Inter"));
    EXPECT_EQ(theme.weighted(theme.caption9, QFont::DemiBold).weight(), QFont::DemiBold);
}

} // namespace
} // namespace vo
