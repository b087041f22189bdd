/*
 * Checks the small functions that turn query items and loose values into settings, with no URL
 * involved. The item readers search a list of name and optional value pairs, and the others take
 * one or two values and normalize them. An empty optional means that nothing usable was given. It
 * is kept apart from an empty string, which queryValue returns for an item that is present but
 * blank.
 */
#include "app/core/SignalQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vo {
namespace {

using Items = std::vector<QueryItem>;
using Colors = std::vector<std::string>;

// A first item without a value and a missing item both give nullopt, so the result alone cannot
// tell them apart. Order beats exact spelling: "AGENT" placed first wins over a later "agent".
TEST(SignalQuery, QueryValueTakesTheFirstMatchingItem) {
    const Items items{{"agent", std::nullopt}, {"agent", "codex"}, {"EVENT", " Done "}, {"color", ""}};
    EXPECT_EQ(queryValue("agent", items), std::nullopt) << "the first item answers even without a value";
    EXPECT_EQ(queryValue("event", items), " Done ") << "found without regard to case, value untrimmed";
    EXPECT_EQ(queryValue("color", items), "");
    EXPECT_EQ(queryValue("palette", items), std::nullopt);
    EXPECT_EQ(queryValue("agent", Items{{"AGENT", "claude"}, {"agent", "codex"}}), "claude");
}

TEST(SignalQuery, QueryFlag) {
    struct Case {
        std::optional<std::string> value;
        bool flag;
    };
    // Only 1, true and yes count, after trimming and without regard to case. Whole words are
    // compared, so "yess" is false.
    const Case cases[] = {{" Yes ", true}, {"1", true}, {"TRUE", true},  {"on", false},
                          {"0", false},    {"", false}, {"yess", false}, {std::nullopt, false}};
    for (const auto& c : cases)
        EXPECT_EQ(queryFlag("subagent", Items{{"subagent", c.value}}), c.flag) << c.value.value_or("<none>");
    EXPECT_FALSE(queryFlag("subagent", Items{}));
}

TEST(SignalQuery, ClampedDuration) {
    struct Case {
        double seconds;
        std::optional<std::int64_t> ms;
    };
    // 1e300 must be clamped before it becomes an integer, as converting a double that does not fit
    // is undefined in C++. Rounding is to the nearest millisecond: 300.4 gives 300 and 300.6 gives
    // 301. NaN and the infinities give no duration instead of the nearest bound.
    const Case cases[] = {
        {0, 300},
        {0.25, 300},
        {2.5, 2500},
        {14.9996, 15000},
        {61, 15000},
        {-1, 300},
        {1e300, 15000},
        {0.3004, 300},
        {0.3006, 301},
        {7.2345, 7235}, // halves away from zero
        {std::nan(""), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(clampedDuration(c.seconds), c.ms) << c.seconds;
}

TEST(SignalQuery, SanitizedIdentifier) {
    struct Case {
        std::optional<std::string> in;
        std::optional<std::string> out;
    };
    // ASCII letters, digits and the characters : . _ - survive, the rest is removed without a
    // placeholder, and the result is cut to 32.
    const Case cases[] = {
        {"  run 42/a  ", "run42a"},
        {std::string(40, 'x'), std::string(32, 'x')},
        {" / / ", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"sess:1.2_A-b", "sess:1.2_A-b"},
        {"caf\xC3\xA9-\xE6\x97\xA5", "caf-"}, // non-ASCII letters dropped, not replaced
        {"a\nb", "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(sanitizedIdentifier(c.in), c.out) << c.in.value_or("<none>");
}

TEST(SignalQuery, ParseColors) {
    struct Case {
        const char* what;
        std::optional<std::string> colors, color;
        std::optional<Colors> out;
    };
    // The row with eight colours stops after 123, so 456 and 789 are lost. In "ff0000,zz" only one
    // entry is valid, one short of a list, so color decides. A lone black gives #8C8C8C as its
    // partner, while white cannot get lighter and is paired with itself.
    const Case cases[] = {
        {"two valid colours", "ff0000,#0f0", std::nullopt, Colors{"#FF0000", "#00FF00"}},
        {"first six of eight", "f00,0f0,00f,fff,000,123,456,789", std::nullopt,
         Colors{"#FF0000", "#00FF00", "#0000FF", "#FFFFFF", "#000000", "#112233"}},
        {"invalid and empty pieces dropped", ",#abc,, nope ,def,", std::nullopt, Colors{"#AABBCC", "#DDEEFF"}},
        {"one valid colour defers to color", "ff0000,zz", "00f", Colors{"#0000FF", "#8C8CFF"}},
        {"one valid colour and no color", "ff0000", std::nullopt, std::nullopt},
        {"color alone", std::nullopt, "#000000", Colors{"#000000", "#8C8C8C"}},
        {"invalid color", std::nullopt, "blue", std::nullopt},
        {"nothing", std::nullopt, std::nullopt, std::nullopt},
        {"colors wins over color", "#111,#222", "#333", Colors{"#111111", "#222222"}},
        {"white stays white", std::nullopt, "fff", Colors{"#FFFFFF", "#FFFFFF"}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseColors(c.colors, c.color), c.out) << c.what;
}

TEST(SignalQuery, SignalName) {
    struct Case {
        std::optional<std::string> in;
        std::optional<std::string> out;
    };
    // Control characters are removed, not turned into spaces, so "Build\tBot" joins up. Unlike an
    // identifier, a name keeps inner spaces, accents and emoji. One left blank counts as absent.
    const Case cases[] = {
        {"Build\tBot", "BuildBot"},
        {"  Build Bot  ", "Build Bot"},
        {"\x01\x7F", std::nullopt},
        {" \n ", std::nullopt},
        {std::nullopt, std::nullopt},
        {std::string(40, 'n'), std::string(32, 'n')},
        {"evil\xE2\x80\xAE"
         "gnp.exe",
         "evilgnp.exe"}, // a right-to-left override is cut out
        {"Caf\xC3\xA9 \xF0\x9F\xA6\x89", "Caf\xC3\xA9 \xF0\x9F\xA6\x89"},
    };
    for (const auto& c : cases) EXPECT_EQ(signalName(c.in), c.out) << c.in.value_or("<none>");
}

TEST(SignalQuery, KnownPaletteIDs) {
    for (const char* id : {"agent", "custom", "hermes", "gemini", "error", "claude-code", "waiting", " Codex "})
        EXPECT_TRUE(isKnownPaletteID(id)) << id;
    // " Codex " passes above but "Agent" fails here, so "agent" itself has to be spelled exactly.
    // Event words are not all palettes either: "waiting" is known and "done" is not.
    for (const char* id : {"sparkle", "", "done", "opencode", "Agent"}) EXPECT_FALSE(isKnownPaletteID(id)) << id;
}

// Built-in spellings resolve first, and other text becomes a lower-case slug with hyphens for
// gaps. In the row expecting "t", the accented letters are dropped and only the T survives.
TEST(SignalQuery, AgentQueryItem) {
    struct Case {
        std::optional<std::string> agent;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"grok-build", "cursor"},
        {" GrokBuild ", "cursor"},
        {"grok_build", "cursor"},
        {"Claude", "claude"},
        {"My Harness!", "my-harness"},
        {"  ", std::nullopt},
        {std::nullopt, std::nullopt},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"}, // no slug: the text itself, lower-cased
        {"\xC3\x89T\xC3\x89", "t"},
        {"grok", "grok"}, // not a built-in agent key
    };
    for (const auto& c : cases)
        EXPECT_EQ(agentQueryItem(Items{{"agent", c.agent}}), c.key) << c.agent.value_or("<none>");
    EXPECT_EQ(agentQueryItem(Items{{"event", "done"}}), std::nullopt);
    // An item name with a non-ASCII first letter must not match "agent".
    EXPECT_EQ(agentQueryItem(Items{{"\xC3\x84GENT", "x"}}), std::nullopt);
}

} // namespace
} // namespace vo
