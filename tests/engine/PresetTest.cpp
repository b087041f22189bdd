/*
 * Checks how agent names are brought to one canonical key and how that key selects a built-in
 * preset. canonicalAgentID cleans and maps the text, and Preset::defaultPreset is expected to
 * accept the same spellings, so the lookup table here uses aliases as well as plain keys. The
 * constructor's rules for colours and duration are tested apart from the constant tables. A last
 * test ties the tables together by running their colours through RGB and looking up each built-in
 * key.
 */
#include "engine/AgentAliases.h"
#include "engine/Preset.h"
#include "engine/RGB.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

// Trimming and lower-casing come before the alias lookup, so " Claude-Code\n" becomes
// "claude-code" and then "claude". A word without an alias comes back cleaned, as "OpenCode" gives
// "opencode", and blank text gives an empty string. Blanks inside the text stay, which is why
// "claude code" does not match.
TEST(CanonicalAgentID, TrimsLowerCasesAndMapsAliases) {
    struct Case {
        const char* input;
        const char* canonical;
    } const cases[] = {
        {" Claude-Code\n", "claude"},
        {"anthropic", "claude"},
        {"CURSOR", "grok"},
        {"grok-build", "grok"},
        {"xAI", "grok"},
        {"agy", "antigravity"},
        {"ChatGPT", "codex"},
        {"openai", "codex"},
        {"google", "gemini"},
        {"Gemini-CLI", "gemini"},
        {"attention", "approval"},
        {"Waiting", "approval"},
        {"\tinput ", "approval"},
        {"Hermes", "hermes"},
        {"done", "done"},
        {"error", "error"},
        {"custom", "custom"},
        {"claude code", "claude code"},
        {"", ""},
        {"  \n", ""},
        {"OpenCode", "opencode"},
        {"cursor-agent", "cursor-agent"}, // only whole words are aliases
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(canonicalAgentID(c.input), c.canonical);
    }
}

TEST(Preset, ConstructorFillsPaletteAndClampsDuration) {
    // A missing list and an empty list both fall back to the main colour alone, so a new preset
    // has at least one colour to show.
    EXPECT_EQ(Preset("x", "#123456", std::nullopt, 2200).colors, std::vector<std::string>{"#123456"});
    EXPECT_EQ(Preset("x", "#123456", std::vector<std::string>{}, 2200).colors, std::vector<std::string>{"#123456"});
    // Names and colours are kept as given, the list need not start with the main colour.
    const Preset kept(" Mine ", "abc", std::vector<std::string>{"#000000", "zzz"}, 2200);
    EXPECT_EQ(kept.name, " Mine ");
    EXPECT_EQ(kept.colorHex, "abc");
    EXPECT_EQ(kept.colors, (std::vector<std::string>{"#000000", "zzz"}));

    // The rows sit on and beside both limits: 299 rises to 300, 15001 drops to 15000, and the
    // limits themselves pass unchanged.
    struct Case {
        std::int64_t given, stored;
    } const durations[] = {{0, 300},       {-5, 300},      {299, 300},     {300, 300},
                           {15000, 15000}, {15001, 15000}, {20000, 15000}, {2200, 2200}};
    for (const auto& c : durations) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(Preset("x", "#fff", std::nullopt, c.given).durationMs, c.stored);
        // The static helper must agree with the constructor for the same input.
        EXPECT_EQ(Preset::clampDuration(c.given), c.stored);
    }
    // Setting the field directly does not clamp.
    Preset p("x", "#fff", std::nullopt, 2200);
    p.durationMs = 10;
    EXPECT_EQ(p.durationMs, 10);
}

TEST(Preset, BuiltInPresetsByCanonicalKey) {
    struct Case {
        const char* key;
        const char* name;
        const char* colorHex;
        // A reference, so each row compares against the list Preset itself hands out, not a copy.
        const std::vector<std::string>& colors;
        std::int64_t durationMs;
    } const cases[] = {
        {"antigravity", "antigravity", "#4285F4", Preset::antigravityColors(), 2200},
        {"AGY", "antigravity", "#4285F4", Preset::antigravityColors(), 2200},
        {"google", "gemini", "#4285F4", Preset::geminiColors(), 2200},
        {"gemini", "gemini", "#4285F4", Preset::geminiColors(), 2200},
        {" Hermes ", "hermes", "#0A84FF", Preset::agentDefaultColors(), 2200},
        {"claude-code", "claude", "#D97757", Preset::claudeColors(), 2200},
        {"codex", "codex", "#6366F1", Preset::codexColors(), 2200},
        {"cursor", "grok", "#D4D4D8", Preset::grokColors(), 2200},
        {"Waiting", "approval", "#FFD60A", Preset::approvalColors(), 2400},
        {"error", "error", "#C1121F", Preset::errorColors(), 2400},
        {"custom", "custom", "#FFFFFF", Preset::defaultCustomColors(), 2200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto preset = Preset::defaultPreset(c.key);
        // The lines below dereference the optional, so an empty one has to end the test here.
        ASSERT_TRUE(preset);
        EXPECT_EQ(preset->name, c.name);
        EXPECT_EQ(preset->colorHex, c.colorHex);
        EXPECT_EQ(preset->colors, c.colors);
        EXPECT_EQ(preset->durationMs, c.durationMs);
    }
    // A canonical key without a built-in preset gives nothing, not a generic preset. The fallback
    // for such names belongs to PulseConfig::preset.
    for (const char* key : {"done", "opencode", "", "claude code"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(Preset::defaultPreset(key).has_value());
    }
    // The main colour is not taken from the list.
    EXPECT_EQ(Preset::codexColors().at(1), "#6366F1");
    // at() throws on a list that is too short, where operator[] would read past its end.
    EXPECT_EQ(Preset::agentDefaultColors().at(3), "#0A84FF");
}

TEST(Preset, ConstantListsAreNormalisedColoursAndEveryBuiltInKeyHasAPreset) {
    const std::vector<const std::vector<std::string>*> lists{
        &Preset::antigravityColors(), &Preset::geminiColors(), &Preset::agentDefaultColors(),
        &Preset::claudeColors(),      &Preset::codexColors(),  &Preset::grokColors(),
        &Preset::approvalColors(),    &Preset::errorColors(),  &Preset::defaultCustomColors()};
    for (const auto* list : lists)
        for (const auto& hex : *list) {
            // Parsing and printing gives back the same text only if the entry is already written
            // as # and six upper-case digits.
            const auto colour = RGB::fromHex(hex);
            ASSERT_TRUE(colour) << hex;
            EXPECT_EQ(colour->hexString(), hex);
        }
    EXPECT_EQ(Preset::agentDefaultColors().size(), 8u);
    // The first colour is repeated on purpose of the table's content at index 4, so the entries
    // are not all distinct.
    EXPECT_EQ(Preset::agentDefaultColors()[0], Preset::agentDefaultColors()[4]);
    EXPECT_EQ(Preset::builtInKeys().size(), 9u);
    for (const auto& key : Preset::builtInKeys()) {
        const auto preset = Preset::defaultPreset(key);
        ASSERT_TRUE(preset) << key;
        // The name equals the key only if the listed keys are already canonical.
        EXPECT_EQ(preset->name, key);
    }
    // Vector equality also fixes the order. The keys approval, error and custom have presets but
    // are not agents, so they are left out.
    EXPECT_EQ(Preset::agentKeys(),
              (std::vector<std::string>{"antigravity", "hermes", "claude", "codex", "grok", "gemini"}));
}

} // namespace
} // namespace vo
