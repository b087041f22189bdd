#include "app/core/StringHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vo {
namespace {

TEST(StringHelpers, AgentSlug) {
    struct Case {
        std::string input;
        std::string slug;
    };
    const Case cases[] = {
        {"Claude Code", "claude-code"},
        {"  --My__Agent--  ", "my-agent"},
        {"Caf\xC3\xA9 Bot", "caf-bot"},   // precomposed é is dropped whole
        {"Cafe\xCC\x81 Bot", "cafe-bot"}, // e + combining acute keeps the e
        {"Zovaz 2.0", "zovaz-20"},        // the dot is dropped, not turned into a dash
        {"!!!", ""},
        {"", ""},
        {"a\tb/c.d", "abcd"},                // tabs, slashes and dots are dropped
        {"a - _ b", "a-b"},                  // a run of separators ends as one dash
        {"\xF0\x9F\x98\x80 Robot", "robot"}, // emoji dropped, the dash it left is trimmed
        {"\xD0\x91\xD0\xBE\xD1\x82", ""},    // non-Latin letters give nothing
        {"_a_", "a"},
        {std::string(40, 'a'), std::string(32, 'a')},
        {std::string(32, 'a'), std::string(32, 'a')},
        {std::string(31, 'a') + " b", std::string(31, 'a')}, // the cut leaves a dash, which is trimmed
        {"ABC-123", "abc-123"},
    };
    for (const auto& c : cases) EXPECT_EQ(agentSlug(c.input), c.slug) << "input: " << c.input;
}

TEST(StringHelpers, DisplayNameFromSlug) {
    struct Case {
        std::string input;
        std::string name;
    };
    const Case cases[] = {
        {"my-agent", "My Agent"},
        {"gpt_4o", "Gpt 4o"},
        {"claude-CODE", "Claude CODE"}, // the rest of a piece is not lower-cased
        {"my agent", "My agent"},       // a blank does not split
        {"--", ""},
        {"", ""},
        {"a--b__c", "A B C"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"}, // full Unicode upper-casing of the first character
        {"42-things", "42 Things"},
    };
    for (const auto& c : cases) EXPECT_EQ(displayNameFromSlug(c.input), c.name) << "input: " << c.input;
}

TEST(StringHelpers, NormalizedHexColor) {
    struct Case {
        std::string input;
        std::optional<std::string> colour;
    };
    const Case cases[] = {
        {" #abc ", "#AABBCC"},
        {"38bdf8", "#38BDF8"},
        {"\n#38BDF8\t", "#38BDF8"},
        {"#000", "#000000"},
        {"#38BDF8FF", std::nullopt},
        {"0x38BDF8", std::nullopt},
        {"##ABC", std::nullopt},
        {"#GGGGGG", std::nullopt},
        {"#12345", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"#", std::nullopt},
        {"#1 2345", std::nullopt},
        {"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93", std::nullopt}, // full-width digits are no hex digits
        {"blue", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizedHexColor(c.input), c.colour) << "input: " << c.input;
}

TEST(StringHelpers, NormalizedHexColorsKeepsOrderAndDuplicates) {
    // "bad" is three hexadecimal digits, so it is a colour
    EXPECT_EQ(normalizedHexColors({"#fff", "bad", "000000", "nope", "#fff"}),
              (std::vector<std::string>{"#FFFFFF", "#BBAADD", "#000000", "#FFFFFF"}));
    EXPECT_TRUE(normalizedHexColors({}).empty());
}

TEST(StringHelpers, LightenedHexColor) {
    struct Case {
        std::string input;
        double amount;
        std::optional<std::string> colour;
    };
    const Case cases[] = {
        {"#38BDF8", 0.55, "#A5E1FC"},
        {"#000000", 0.5, "#808080"}, // 127.5 rounds away from zero
        {"#000000", 0.55, "#8C8C8C"},
        {"#123456", -1, "#123456"},
        {"#123456", 2, "#FFFFFF"},
        {"#123456", 0, "#123456"},
        {"abc", 1, "#FFFFFF"},
        {"blue", 0.55, std::nullopt},
        {"#123456", std::nan(""), "#123456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lightenedHexColor(c.input, c.amount), c.colour) << c.input << " by " << c.amount;
}

TEST(StringHelpers, TrimmingAndCharacters) {
    EXPECT_EQ(uppercasedText("stra\xC3\x9F"
                             "e"),
              "STRASSE");
    // a base letter with a combining accent is one character
    EXPECT_EQ(characterCount("e\xCC\x81"
                             "a"),
              2u);
    EXPECT_EQ(prefixCharacters("e\xCC\x81"
                               "abc",
                               2),
              "e\xCC\x81"
              "a");
    EXPECT_EQ(prefixCharacters("ab", 5), "ab");
    EXPECT_EQ(prefixCharacters("ab", 0), "");
}

TEST(StringHelpers, OutsideTextAmongOurWordsIsIsolated) {
    EXPECT_EQ(isolated("My Bot"), "\u2068My Bot\u2069");
    // A right-to-left override inside stays inside: the isolate ends it.
    EXPECT_EQ("Connected to " + isolated("\u202Eevil") + " · Wi-Fi", "Connected to \u2068\u202Eevil\u2069 · Wi-Fi");
    EXPECT_EQ(isolated(""), "");
}

} // namespace
} // namespace vo

namespace vo {

TEST(StringHelpers, OutsideTextIsCleanedAndBoundedInBytes) {
    // Bidirectional overrides, NUL, line breaks, escapes and zero-width marks go wherever they stand.
    EXPECT_EQ(withoutControlCharacters("\xE2\x80\xAEtxt.exe"), "txt.exe");
    EXPECT_EQ(withoutControlCharacters(std::string("a\0b\nc\x1B[31md\xE2\x80\x8B"
                                                   "e",
                                                   15)),
              "abc[31mde");
    EXPECT_EQ(withoutControlCharacters("caf\xC3\xA9 \xF0\x9F\x98\x80"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(withoutControlCharacters("ok\xFF\xFE"), "ok");

    // Characters first, then bytes; never a broken sequence.
    EXPECT_EQ(boundedText("abcdef", 3, 100), "abc");
    EXPECT_EQ(boundedText("\xC3\xA9\xC3\xA9\xC3\xA9", 10, 5), "\xC3\xA9\xC3\xA9");
    // One letter carrying thousands of combining marks is one character but thousands of bytes.
    std::string zalgo = "a";
    for (int i = 0; i < 2700; ++i) zalgo += "\xCC\x81";
    const std::string cut = boundedText(zalgo, 32, 128);
    EXPECT_LE(cut.size(), 128u);
    EXPECT_EQ(cut.substr(0, 3), "a\xCC\x81");
    EXPECT_EQ(withoutControlCharacters(cut), cut); // still whole code points
    EXPECT_EQ(boundedText("ab" + zalgo, 32, 128), "ab");

    EXPECT_EQ(quotedPrefix("  turbo\n"), "turbo");
    const std::string huge(15 * 1024, 'x');
    EXPECT_EQ(quotedPrefix(huge), std::string(40, 'x') + "…");
}

} // namespace vo
