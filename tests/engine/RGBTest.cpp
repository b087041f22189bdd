/*
 * Checks the colour type that turns hex text into three channels from 0 to 1 and back into
 * upper-case text. Input enters through fromHex or through clamped, which forces numbers into
 * range, and hexString rounds each channel to a byte. Many tests compare the printed form, so they
 * cover parsing and printing together. Mixing and colour lists build on the same rules.
 */
#include "engine/RGB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vo {
namespace {

struct HexCase {
    const char* input;
    const char* printed; // nullptr: no colour
};

TEST(RGB, ParsesAndNormalisesHexText) {
    // Blanks are trimmed first, then one # and after it one 0x may be removed, in that order, so
    // "#0xabc" is read but "0x#abc" is not. What remains must be 3, 6 or 8 hex digits. Three
    // digits are doubled, "abc" giving "AABBCC", and the last two of eight are dropped, "12345678"
    // giving "123456".
    const HexCase cases[] = {
        {"fff", "#FFFFFF"},
        {"#FfF", "#FFFFFF"},
        {"0XFFF", "#FFFFFF"},
        {"#fff\n", "#FFFFFF"},
        {" \t#123456 ", "#123456"},
        {"\u00a0#abcdef\u2028", "#ABCDEF"}, // Unicode blanks and line separators are trimmed too
        {"#0xabc", "#AABBCC"},
        {" 0xabc ", "#AABBCC"},
        {"#ff000080", "#FF0000"},
        {"#12345678", "#123456"},
        {"000", "#000000"},
        {"0x1a2B3c", "#1A2B3C"},
        // no colour
        {"", nullptr},
        {"   ", nullptr},
        {"#", nullptr},
        {"0x", nullptr},
        {"#0x", nullptr},
        {"0x#abc", nullptr},
        {"##abc", nullptr},
        {"ff00", nullptr},
        {"12345", nullptr},
        {"1234567", nullptr},
        {"123456789", nullptr},
        {"f", nullptr},
        {"ff", nullptr},
        {"#12 456", nullptr},
        {"+12345", nullptr},
        {"-12345", nullptr},
        {"#ggg", nullptr},
        {"\uff11\uff12\uff13", nullptr}, // full-width digits
        {"#abc;", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto colour = RGB::fromHex(c.input);
        // Must be asked before any comparison, because a std::string cannot be compared with a
        // null pointer.
        if (c.printed == nullptr) {
            EXPECT_FALSE(colour.has_value());
        } else {
            ASSERT_TRUE(colour.has_value());
            EXPECT_EQ(colour->hexString(), c.printed);
        }
    }
}

// Exact comparison works because the expected value comes from the same division, 128 / 255.0 for
// the byte 80.
TEST(RGB, ParsedChannelsAreByteOver255) {
    const auto c = RGB::fromHex("#ff8000");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->r(), 1.0);
    EXPECT_EQ(c->g(), 128 / 255.0);
    EXPECT_EQ(c->b(), 0.0);
    EXPECT_EQ(*RGB::fromHex("FFF"), RGB::clamped(1, 1, 1));
}

TEST(RGB, FormatsRoundingHalvesAwayFromZero) {
    struct Case {
        double channel;
        const char* printed;
    } const cases[] = {
        {0.5, "#808080"}, {0.1, "#1A1A1A"},         {0.2, "#333333"},         {0.0, "#000000"},
        {1.0, "#FFFFFF"}, {1.5 / 255.0, "#020202"}, {0.4 / 255.0, "#000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(RGB::clamped(c.channel, c.channel, c.channel).hexString(), c.printed);
    }
}

TEST(RGB, ClampKeepsChannelsInRangeAndTurnsNaNIntoZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto c = RGB::clamped(-0.2, 1.7, 0.25);
    EXPECT_EQ(c.r(), 0.0);
    EXPECT_EQ(c.g(), 1.0);
    EXPECT_EQ(c.b(), 0.25);

    // NaN fails every ordered comparison, so a plain range check would let it through. It has to
    // be turned into 0 explicitly, while the infinities go to the nearest limit.
    const auto odd = RGB::clamped(nan, inf, -inf);
    EXPECT_EQ(odd.r(), 0.0);
    EXPECT_EQ(odd.g(), 1.0);
    EXPECT_EQ(odd.b(), 0.0);
    EXPECT_EQ(odd.hexString(), "#00FF00");
    EXPECT_EQ(RGB::clamped(nan, nan, nan).hexString(), "#000000");
}

TEST(RGB, MixesTowardAnotherColourWithClampedAmount) {
    const RGB red = RGB::clamped(1, 0, 0);
    const RGB white = RGB::clamped(1, 1, 1);
    EXPECT_EQ(red.mixed(white, -1), red);
    EXPECT_EQ(red.mixed(white, 0), red);
    EXPECT_EQ(red.mixed(white, 1), white);
    EXPECT_EQ(red.mixed(white, 2), white);
    // A NaN amount counts as 0 and leaves the colour unchanged.
    EXPECT_EQ(red.mixed(white, std::numeric_limits<double>::quiet_NaN()), red);
    const RGB tint = red.mixed(white, 0.35);
    // The mixed channels are computed, so a tiny rounding difference is allowed. For green, 0.35
    // of the way from 0 to 1 is 0.35, and 0.35 * 255 = 89.25 rounds to 89, which is 59 in hex.
    EXPECT_DOUBLE_EQ(tint.r(), 1.0);
    EXPECT_DOUBLE_EQ(tint.g(), 0.35);
    EXPECT_DOUBLE_EQ(tint.b(), 0.35);
    EXPECT_EQ(tint.hexString(), "#FF5959");
}

// Blank parts between commas are skipped and repeated colours are kept, but one unreadable part
// rejects the whole list. A list without a single colour gives nothing, not an empty vector.
// PresetOverride::apply is more lenient and skips the bad entries.
TEST(RGB, ParsesColourListsWholeOrNotAtAll) {
    using List = std::vector<std::string>;
    EXPECT_EQ(RGB::parseColorList("#fff, , 000"), (List{"#FFFFFF", "#000000"}));
    EXPECT_EQ(RGB::parseColorList("#abc,#abc"), (List{"#AABBCC", "#AABBCC"}));
    EXPECT_EQ(RGB::parseColorList(" 0x123456 ,#ff000080,"), (List{"#123456", "#FF0000"}));
    EXPECT_EQ(RGB::parseColorList("#fff,zzz"), std::nullopt);
    EXPECT_EQ(RGB::parseColorList(" , ,, "), std::nullopt);
    EXPECT_EQ(RGB::parseColorList(""), std::nullopt);
}

} // namespace
} // namespace vo
