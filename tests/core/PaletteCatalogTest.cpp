/*
 * Checks the palette catalogue and the three functions that turn a stored palette id into colours,
 * a display name and a swatch pair. The catalogue is one shared list whose order is part of the
 * contract, since tests address entries by position. Lookup matches ids exactly, while the colour
 * and name functions first bring an id to its canonical form and fall back to a default when it is
 * unknown.
 */
#include "app/core/PaletteCatalog.h"

#include "engine/Preset.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

using Colors = std::vector<std::string>;

TEST(PaletteCatalog, CatalogueAndTray) {
    const auto& catalog = PaletteChoice::catalog();
    std::vector<std::string> ids, tray;
    for (const auto& e : catalog) ids.push_back(e.id);
    // The tray list is the catalogue in the same order without gemini and error.
    for (const auto& e : PaletteChoice::trayPalettes()) tray.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"hermes", "antigravity", "gemini", "claude", "codex", "grok", "approval",
                                             "error", "custom"}));
    EXPECT_EQ(tray,
              (std::vector<std::string>{"hermes", "antigravity", "claude", "codex", "grok", "approval", "custom"}));
    EXPECT_EQ(catalog[0].name, "Zedaro Duz");
    EXPECT_EQ(catalog[0].colors, Preset::agentDefaultColors());
    EXPECT_EQ(catalog[3].name, "Claude Warm");
    EXPECT_EQ(catalog[3].blurb, "Terracotta, coral and pale peach.");
    EXPECT_EQ(catalog[7].colors, (Colors{"#C1121F", "#7A0019", "#E01E37", "#6A040F", "#A4161A", "#BA1826"}));
    EXPECT_EQ(catalog[8].colors, (Colors{"#FFFFFF", "#BAE6FD", "#60A5FA"}));
    // Compares addresses, not contents: lookup() hands out pointers into this list, so it must
    // stay the same object.
    EXPECT_EQ(&PaletteChoice::catalog(), &catalog); // built once
}

TEST(PaletteCatalog, LookupIsExact) {
    ASSERT_NE(PaletteChoice::lookup("claude"), nullptr);
    EXPECT_EQ(PaletteChoice::lookup("claude")->name, "Claude Warm");
    EXPECT_EQ(PaletteChoice::lookup("Claude"), nullptr);
    EXPECT_EQ(PaletteChoice::lookup(" claude"), nullptr);
    ASSERT_NE(PaletteChoice::lookup("custom"), nullptr);
    EXPECT_EQ(PaletteChoice::lookup("custom"), &PaletteChoice::catalog()[8]);
    // The id agent is no catalogue entry, though paletteColors() and paletteDisplayName() both
    // accept it. Code that looks up a stored id must expect null here.
    EXPECT_EQ(PaletteChoice::lookup("agent"), nullptr);
}

TEST(PaletteCatalog, PaletteColors) {
    // One readable colour, one unreadable and one short form without a hash. For custom the middle
    // one is dropped and the others become #FF0000 and #00FF00; other ids ignore this list.
    const Colors mine{"#ff0000", "nope", "0f0"};
    struct Case {
        const char* id;
        Colors custom;
        Colors expected;
    };
    const Case cases[] = {
        {"agent", mine, Preset::agentDefaultColors()},
        {"custom", mine, {"#FF0000", "#00FF00"}},
        {"custom", {"nope", ""}, Preset::defaultCustomColors()},
        {"custom", {"#123456"}, {"#123456"}},   // a single colour is kept
        {"custom", {"#12345678"}, {"#123456"}}, // the engine's parser drops an alpha byte
        {"gemini", {}, Preset::antigravityColors()},
        {"antigravity", {}, Preset::antigravityColors()},
        {"claude-code", {}, Preset::claudeColors()}, // engine alias
        {"waiting", {}, Preset::approvalColors()},
        {"unheard-of", {}, Preset::agentDefaultColors()},
        {"", {}, Preset::agentDefaultColors()},
        // a stored id differing in case or spacing resolves as its canonical form, "custom" included
        {" Codex ", {}, Preset::codexColors()},
        {"Custom", mine, {"#FF0000", "#00FF00"}},
    };
    // The id is quoted in the message so that padding and the empty id can be seen.
    for (const auto& c : cases) EXPECT_EQ(paletteColors(c.id, c.custom), c.expected) << "id: '" << c.id << "'";
}

TEST(PaletteCatalog, DisplayNames) {
    struct Case {
        const char* id;
        const char* name;
    };
    // Ids outside the catalogue take the first entry's name, engine aliases such as claude-code
    // included; agent has a name of its own.
    const Case cases[] = {
        {"agent", "Zovaz Default"},
        {"custom", "Custom"},
        {"codex", "Codex Violet"},
        {"grok", "Grok Chrome"},
        {"error", "Error Crimson"},
        {"claude-code", "Zedaro Duz"},
        {"nothing", "Zedaro Duz"},
        {"", "Zedaro Duz"},
        // named after the palette it glows, whatever the case or padding of the stored id
        {" Claude\n", "Claude Warm"},
        {"APPROVAL", "Solar Gold"},
        {"Agent", "Zovaz Default"},
    };
    for (const auto& c : cases) EXPECT_EQ(paletteDisplayName(c.id), c.name) << "id: '" << c.id << "'";
}

TEST(PaletteCatalog, SwatchPairs) {
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(paletteSwatchPair("hermes"), (Pair{"#FFFFFF", "#BAE6FD"}));
    EXPECT_EQ(paletteSwatchPair("approval"), (Pair{"#FFE600", "#FFEA00"}));
    // Not simply the first two colours: the catalogue's custom entry is #FFFFFF, #BAE6FD, #60A5FA,
    // and the pair skips the middle one. The function takes no colour list, so the user's own
    // colours play no part.
    EXPECT_EQ(paletteSwatchPair("custom"), (Pair{"#FFFFFF", "#60A5FA"}));
    EXPECT_EQ(paletteSwatchPair("claude"), (Pair{"#D97757", "#B54A27"}));
}

} // namespace
} // namespace vo
