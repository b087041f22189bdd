/*
 * Pins down the words, defaults and repair rules of the data model. Enum values convert to stored
 * words and back by exact match, while event words from outside go through a more forgiving parser
 * with synonyms. Default rules and preferences are compared field by field, and equality is
 * checked for both sets and ordered lists. Custom agents pass through normalized(), which returns
 * a repaired copy and leaves its input as it was.
 */
#include "app/core/Model.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace vo {
namespace {

TEST(Model, RawValuesRoundTripInDeclarationOrder) {
    // Compared by index, so this list fixes the order of the agents as well as their words.
    const std::vector<std::string> agents{"antigravity", "hermes", "claude", "codex", "cursor", "gemini", "opencode"};
    ASSERT_EQ(kAllStudioAgents.size(), agents.size());
    for (std::size_t i = 0; i < agents.size(); ++i) {
        EXPECT_EQ(rawValue(kAllStudioAgents[i]), agents[i]);
        EXPECT_EQ(studioAgentFromRaw(agents[i]), kAllStudioAgents[i]);
    }
    // A round trip alone would still pass if a word were changed in both directions. The literal
    // checks below pin some of the words themselves.
    for (auto c : kAllSignalCadences) EXPECT_EQ(signalCadenceFromRaw(rawValue(c)), c);
    for (auto f : kAllIconFinishes) EXPECT_EQ(iconFinishFromRaw(rawValue(f)), f);
    for (auto e : kAllVeskEventKinds) EXPECT_EQ(veskEventKindFromRaw(rawValue(e)), e);
    EXPECT_EQ(rawValue(SignalCadence::focusQuiet), "focusQuiet");
    EXPECT_EQ(rawValue(DeliveryOutcome::noSurface), "noSurface");
    EXPECT_EQ(deliveryOutcomeFromRaw("unavailable"), DeliveryOutcome::unavailable);
    EXPECT_EQ(pairingIntentFromRaw("granted"), PairingIntent::granted);
    EXPECT_EQ(rawValue(IconFinish::antigravityGlass), "antigravityGlass");
}

TEST(Model, RawValueLookupIsExact) {
    // Raw lookup neither trims, folds case nor knows synonyms. An unknown word gives an empty
    // result, and the caller chooses the fallback.
    EXPECT_FALSE(veskEventKindFromRaw("Done"));
    EXPECT_FALSE(veskEventKindFromRaw(" done"));
    EXPECT_FALSE(studioAgentFromRaw("grok"));
    EXPECT_FALSE(studioAgentFromRaw("Claude"));
    EXPECT_FALSE(signalCadenceFromRaw("focusquiet"));
    EXPECT_FALSE(deliveryOutcomeFromRaw(""));
}

TEST(Model, EventWordSynonyms) {
    struct Case {
        const char* word;
        // Empty when the word is not an event at all.
        std::optional<VeskEventKind> kind;
    };
    // Words are trimmed and case-folded before the lookup, so "  Needs-Input\n" is an approval.
    // Spaces inside a word are not repaired: "needs input" matches nothing. Nor is there prefix
    // matching, as "errors" shows.
    const Case cases[] = {
        {"done", VeskEventKind::done},
        {"finish", VeskEventKind::done},
        {"finished", VeskEventKind::done},
        {"Complete", VeskEventKind::done},
        {"COMPLETED", VeskEventKind::done},
        {"success", VeskEventKind::done},
        {"approval", VeskEventKind::approval},
        {"approve", VeskEventKind::approval},
        {"attention", VeskEventKind::approval},
        {"waiting", VeskEventKind::approval},
        {"input", VeskEventKind::approval},
        {"  Needs-Input\n", VeskEventKind::approval},
        {"error", VeskEventKind::error},
        {"fail", VeskEventKind::error},
        {"failed", VeskEventKind::error},
        {"failure", VeskEventKind::error},
        {"\tBLOCKED ", VeskEventKind::error},
        {"errors", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"needs input", std::nullopt},
        {"clear", std::nullopt},
    };
    // The quotes in the message make blank words and stray spaces visible.
    for (const auto& c : cases) EXPECT_EQ(parseVeskEventKind(c.word), c.kind) << "word: '" << c.word << "'";
}

TEST(Model, DefaultRules) {
    const SurfaceSet surfaces{AuraSurface::bezel};
    const auto rules = EventRule::defaultRules(surfaces);
    ASSERT_EQ(rules.size(), 3u);
    struct Expect {
        const char* id;
        const char* palette;
        std::int64_t ms;
        bool haptics, hold;
    };
    const Expect expected[] = {{"done", "agent", 2200, false, false},
                               {"approval", "approval", 2600, true, true},
                               {"error", "error", 2800, true, false}};
    for (const auto& e : expected) {
        // at() throws for a missing key, which fails the test instead of inserting an empty rule.
        const auto& rule = rules.at(e.id);
        // The map key and the rule's own id must agree, since each rule carries its id a second
        // time.
        EXPECT_EQ(rule.id, e.id);
        EXPECT_TRUE(rule.enabled);
        EXPECT_EQ(rule.surfaces, surfaces);
        EXPECT_EQ(rule.paletteID, e.palette);
        EXPECT_EQ(rule.durationMs, e.ms);
        EXPECT_EQ(rule.hapticsEnabled, e.haptics);
        // Of the three defaults only approval holds until focused, and only done has no haptics.
        EXPECT_EQ(rule.holdUntilFocused, e.hold);
    }
}

TEST(Model, DefaultAndInitialPreferencesDifferOnlyInSurfacesAndRules) {
    const auto def = ProPreferences::defaultValue();
    const auto init = ProPreferences::initialValue();
    EXPECT_EQ(def.activeSurfaces, (SurfaceSet{AuraSurface::notch, AuraSurface::pointer}));
    EXPECT_TRUE(init.activeSurfaces.empty());
    EXPECT_EQ(def.eventRules, EventRule::defaultRules(notchAndPointer()));
    // The initial rules already name the default surfaces although no surface is active yet, so
    // the two fields are not derived from each other.
    EXPECT_EQ(init.eventRules, EventRule::defaultRules(surfaceSet(defaultSurfaces())));
    // Once the two differing fields are copied over, one comparison covers all the rest that
    // equality looks at.
    auto a = def;
    a.activeSurfaces = init.activeSurfaces;
    a.eventRules = init.eventRules;
    EXPECT_EQ(a, init);
    EXPECT_TRUE(def.isEnabled);
    EXPECT_EQ(def.selectedPaletteID, "hermes");
    EXPECT_EQ(def.customColors, (std::vector<std::string>{"#FFFFFF", "#BAE6FD", "#60A5FA"}));
    EXPECT_EQ(def.durationMs, 2200);
    EXPECT_EQ(def.iconFinish, IconFinish::hermesGlass);
    EXPECT_EQ(def.pairingIntent, PairingIntent::never);
}

TEST(Model, EqualityTreatsSetsAsSetsAndListsInOrder) {
    ProPreferences a, b;
    a.connectedAgentIDs = {"claude", "codex"};
    b.connectedAgentIDs = {"codex", "claude"};
    a.activeSurfaces = surfaceSet({AuraSurface::window, AuraSurface::bezel});
    // The repeated bezel collapses, and the order of insertion does not matter.
    b.activeSurfaces = surfaceSet({AuraSurface::bezel, AuraSurface::window, AuraSurface::bezel});
    EXPECT_EQ(a, b);
    b.customColors = {"#BAE6FD", "#FFFFFF", "#60A5FA"};
    EXPECT_NE(a, b);
    // Levels out the colours again, so that the next inequality can come only from the order of
    // the custom agents.
    b = a;
    CustomAgent x, y;
    x.id = "x";
    y.id = "y";
    a.customAgents = {x, y};
    b.customAgents = {y, x};
    EXPECT_NE(a, b);
}

TEST(Model, CustomAgentHashCoversEveryField) {
    CustomAgent a;
    a.id = "bot";
    a.displayName = "Bot";
    // An unordered set needs hash and equality to agree: equal agents must give the same hash, or
    // the lookup below could miss.
    std::unordered_set<CustomAgent> set{a};
    EXPECT_EQ(set.count(a), 1u);
    auto b = a;
    b.promptCopied = true;
    EXPECT_NE(a, b);
    set.insert(b);
    EXPECT_EQ(set.size(), 2u);
}

TEST(Model, CustomAgentRepair) {
    struct Case {
        const char* what;
        CustomAgent in;
        std::string id, name;
    };
    auto agent = [](std::string id, std::string name) {
        CustomAgent a;
        a.id = std::move(id);
        a.displayName = std::move(name);
        return a;
    };
    // In the first case the name is trimmed to "Night Owl!", and the empty id becomes its slug,
    // "night-owl". It also works the other way: a blank name is built from the id, so "night-owl"
    // gives "Night Owl". When both are empty the name is a fixed text and the id stays empty, so a
    // repaired agent can still lack an id.
    const Case cases[] = {
        {"empty id takes the slug of the name; the name is trimmed, not slugged", agent("", "  Night Owl!  "),
         "night-owl", "Night Owl!"},
        {"underscores around a letter", agent("__x__", "X"), "x", "X"},
        {"both slug to nothing", agent("!!", "%%"), "", "%%"},
        {"blank name comes from the id", agent("night-owl", "   "), "night-owl", "Night Owl"},
        {"nothing at all", agent("", ""), "", "Custom Zovaz"},
        {"long name is cut to 32 characters", agent("a", std::string(40, 'n')), "a", std::string(32, 'n')},
        {"a cut never splits a character",
         agent("a", std::string(31, 'n') + "e\xCC\x81"
                                           "x"),
         "a", std::string(31, 'n') + "e\xCC\x81"},
    };
    for (const auto& c : cases) {
        const auto out = c.in.normalized();
        EXPECT_EQ(out.id, c.id) << c.what;
        // The limit of 32 counts characters as a reader sees them. In the last case 31 letters and
        // an e with a combining accent make 32, though they take 34 bytes; the accent stays and
        // the x after it goes.
        EXPECT_EQ(out.displayName, c.name) << c.what;
    }
}

TEST(Model, CustomAgentRepairOfColoursSymbolAndPalette) {
    CustomAgent a;
    a.id = "bot";
    a.displayName = "Bot";
    a.customColors = {"#abc"};
    // The colour is valid, since short forms are expanded below, but one is too few, so the
    // default pair replaces it.
    EXPECT_EQ(a.normalized().customColors, (std::vector<std::string>{"#38BDF8", "#A855F7"}));
    // "1" and "x" are dropped first, leaving seven valid colours, and then the list is cut to six,
    // so "777" goes. Cutting before dropping would have left only five.
    a.customColors = {"1", "#111", "222", "#333333", "x", "444", "555", "666", "777"};
    EXPECT_EQ(a.normalized().customColors,
              (std::vector<std::string>{"#111111", "#222222", "#333333", "#444444", "#555555", "#666666"}));

    struct Symbol {
        const char* in;
        const char* out;
    };
    // An empty symbol falls back to "terminal"; the other known names pass unchanged.
    for (auto s : {Symbol{"Terminal", "terminal"}, Symbol{"wand.and.stars", "wand.and.stars"}, Symbol{"cpu", "cpu"},
                   Symbol{"", "terminal"}}) {
        a.symbolName = s.in;
        EXPECT_EQ(a.normalized().symbolName, s.out) << s.in;
    }

    struct Palette {
        const char* in;
        const char* out;
    };
    // Palette words are trimmed and lower-cased before the lookup. "agent" is a valid palette for
    // an event rule but not for an agent itself, so like unknown words it becomes "hermes".
    for (auto p : {Palette{"  GROK ", "grok"}, Palette{"agent", "hermes"}, Palette{"nonsense", "hermes"},
                   Palette{"CUSTOM", "custom"}, Palette{"", "hermes"}, Palette{"claude-code", "hermes"},
                   Palette{"error", "error"}}) {
        a.paletteID = p.in;
        EXPECT_EQ(a.normalized().paletteID, p.out) << p.in;
    }

    // Repair touches neither flag, so normalizing an agent does not lose its setup state.
    a.isLive = true;
    a.promptCopied = true;
    EXPECT_TRUE(a.normalized().isLive);
    EXPECT_TRUE(a.normalized().promptCopied);
    // Repairing twice must equal repairing once, so an agent already repaired does not change
    // again. The colours, symbol and palette set last above are still in place here.
    EXPECT_EQ(a.normalized().normalized(), a.normalized());
}

TEST(Model, OpenStudioNotificationName) { EXPECT_EQ(openStudioNotificationName(), "VivadOzuvOpenStudio"); }

} // namespace
} // namespace vo
