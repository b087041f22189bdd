// The pure rules behind delivery and the studio's settings: surfaces and their notes, mutes, palettes, colour
// lists, rule edits and the end of onboarding.
#include "app/core/AgentPalettes.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/PaletteCatalog.h"
#include "app/core/StudioSettings.h"
#include "platform/ApplicationAliases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vo;

namespace {

using S = AuraSurface;

// The requested surfaces are filtered by the active ones, and a note explains a loss only when the
// user could act on it. Asking for notch, window and pointer with bezel and pointer active
// delivers the pointer and names the other two. Before onboarding, or with nothing active at all,
// the result is empty without a note.
TEST(StudioRules, SurfaceResolution) {
    struct Case {
        const char* name;
        SurfaceList requested;
        SurfaceSet active;
        bool onboarded;
        SurfaceList expected;
        const char* note; // "" for none
    };
    const Case cases[] = {
        {"all active", {S::bezel, S::pointer}, {S::bezel, S::pointer}, true, {S::bezel, S::pointer}, ""},
        {"one off is named", {S::notch, S::bezel}, {S::bezel}, true, {S::bezel}, "Camera Notch is off in Surfaces"},
        {"two off are named in order",
         {S::notch, S::window, S::pointer},
         {S::bezel, S::pointer},
         true,
         {S::pointer},
         "Camera Notch, Active Window are off in Surfaces"},
        {"before onboarding nothing is named", {S::notch}, {S::bezel}, false, {}, ""},
        {"a rule without surfaces", {}, {S::bezel}, true, {}, "No surfaces selected for Done in Events"},
        {"nothing active: no note", {S::bezel}, {}, true, {}, ""},
    };
    // The event kind is fixed to done because it shows up only in the wording for a rule without
    // surfaces.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = resolveSurfaces(c.requested, c.active, c.onboarded, VeskEventKind::done);
        EXPECT_EQ(r.surfaces, c.expected);
        // A missing note and an empty one compare equal here, so the table cannot tell them apart.
        EXPECT_EQ(r.note.value_or(""), c.note);
    }
    // The list comes out in a fixed order, notch, bezel, window, pointer, however the request was
    // written; notes and summaries that name surfaces read in that same order.
    EXPECT_EQ(requestedSurfaces({S::pointer, S::window, S::bezel, S::notch}),
              (SurfaceList{S::notch, S::bezel, S::window, S::pointer}));
}

// An empty active set has two meanings. Until onboarding is complete it stands for defaults: the
// pointer plus the notch when the flag is true, or plus the bezel when it is false. Afterwards it
// is the user's own choice and stays empty.
TEST(StudioRules, ActiveSurfacesBeforeOnboardingFollowTheDisplays) {
    ProPreferences p = ProPreferences::initialValue();
    p.activeSurfaces.clear();
    EXPECT_EQ(effectiveActiveSurfaces(p, true), (SurfaceSet{S::notch, S::pointer}));
    EXPECT_EQ(effectiveActiveSurfaces(p, false), (SurfaceSet{S::bezel, S::pointer}));
    p.hasCompletedOnboarding = true;
    EXPECT_EQ(effectiveActiveSurfaces(p, false), SurfaceSet{});
}

TEST(StudioRules, Mutes) {
    ProPreferences p = ProPreferences::initialValue();
    EventRule rule = EventRule::defaultRule(VeskEventKind::error, {});
    EXPECT_EQ(pauseOrRuleMute(p, rule, VeskEventKind::error), std::nullopt);
    rule.enabled = false;
    EXPECT_EQ(pauseOrRuleMute(p, rule, VeskEventKind::error), "Error signals are off in Events");
    // The rule is still disabled at this point, so the answer shows that the pause is reported
    // ahead of the rule's own mute.
    p.isEnabled = false;
    EXPECT_EQ(pauseOrRuleMute(p, rule, VeskEventKind::error), "Vesk is paused");

    struct Case {
        SignalCadence cadence;
        bool delegated;
        // Empty when no earlier cue has played, in which case no cooldown can apply.
        std::optional<double> since;
        const char* note;
    };
    // Delegation mutes under calm and focusQuiet even without an earlier cue, while lively lets
    // everything here through. Only calm has a cooldown, and its end is exclusive: 2.49 is still
    // muted, 2.5 is not. For focusQuiet a cue 0.1 after the last one still plays.
    const Case cases[] = {
        {SignalCadence::lively, true, 0.1, ""},
        {SignalCadence::calm, true, std::nullopt, "Calm kept a delegated helper quiet"},
        {SignalCadence::focusQuiet, true, std::nullopt, "Quiet kept a delegated helper quiet"},
        {SignalCadence::calm, false, 2.49, "Calm cooldown — a cue just played"},
        {SignalCadence::calm, false, 2.5, ""},
        {SignalCadence::focusQuiet, false, 0.1, ""},
        {SignalCadence::calm, false, std::nullopt, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cadenceMute(c.cadence, c.delegated, c.since).value_or(""), c.note);
}

// An explicit identifier wins over the one known for the agent's name. Both are trimmed, and the
// name is matched without regard to case, so " Antigravity " is found.
TEST(StudioRules, BundleIdentifiersAndMeetings) {
    EXPECT_EQ(agentBundleIdentifier("hermes", std::nullopt), "com.nousresearch.hermes");
    EXPECT_EQ(agentBundleIdentifier(" Antigravity ", std::nullopt), "com.google.antigravity");
    EXPECT_EQ(agentBundleIdentifier("cursor", std::nullopt), "com.todesktop.230313mzl4w4u92");
    // An agent without a known application gives nothing rather than a guess, so it needs the
    // explicit identifier used in the next check.
    EXPECT_EQ(agentBundleIdentifier("codex", std::nullopt), std::nullopt);
    EXPECT_EQ(agentBundleIdentifier("codex", std::string("  org.gnome.Terminal ")), "org.gnome.Terminal");
    // A blank identifier counts as none and falls back to the name.
    EXPECT_EQ(agentBundleIdentifier("hermes", std::string("   ")), "com.nousresearch.hermes");
    EXPECT_TRUE(isMeetingApplication("US.ZOOM.XOS"));
    EXPECT_FALSE(isMeetingApplication("org.gnome.Terminal"));
}

TEST(StudioRules, LinuxMeetingProgramsCountAsMeetings) {
    // Each by the name the desktop reports for it: process, window class or desktop entry.
    for (const char* program : {"zoom", "teams-for-linux", "webex", "CiscoCollabHost", "Jitsi Meet", "jitsi-meet",
                                "org.jitsi.jitsi-meet.desktop"}) {
        // Meeting detection works on identifiers, so the desktop's program name has to go through
        // the alias table first. The assertion below stops the test before an empty result is
        // dereferenced.
        const auto identity = aliasedApplicationIdentifier(program);
        ASSERT_TRUE(identity) << program;
        EXPECT_TRUE(isMeetingApplication(*identity)) << program;
    }
    // A program may have no alias at all; its plain name is then tested, so the check holds either
    // way.
    for (const char* other : {"slack", "discord", "firefox", "xterm"})
        EXPECT_FALSE(isMeetingApplication(aliasedApplicationIdentifier(other).value_or(other))) << other;
}

TEST(StudioRules, AgentPaletteResolution) {
    ProPreferences p = ProPreferences::initialValue();
    // Expected colours are looked up by palette name, so changing a palette's colours does not
    // break these comparisons. The empty second argument supplies no custom colours.
    const auto colorsOf = [](const char* id) { return paletteColors(id, {}); };
    EXPECT_EQ(agentPaletteOverride(p, StudioAgent::codex), "codex");
    // An agent's initial palette need not carry its own name: cursor and opencode both start on
    // "grok".
    EXPECT_EQ(agentPaletteOverride(p, StudioAgent::cursor), "grok");
    EXPECT_EQ(agentPaletteOverride(p, StudioAgent::opencode), "grok");
    EXPECT_EQ(resolvedAgentColors(p, StudioAgent::claude), colorsOf("claude"));

    // "custom" with fewer than two own colours falls back to the agent's own palette, not the studio's list.
    p.agentPaletteOverrides["claude"] = "custom";
    p.agentCustomColors["claude"] = {"#112233"};
    EXPECT_EQ(resolvedAgentColors(p, StudioAgent::claude), colorsOf("claude"));
    // Eight valid colours are stored but six are used, taken from the front.
    p.agentCustomColors["claude"] = {"#111111", "#222222", "#333333", "#444444",
                                     "#555555", "#666666", "#777777", "#888888"};
    EXPECT_EQ(resolvedAgentColors(p, StudioAgent::claude),
              (std::vector<std::string>{"#111111", "#222222", "#333333", "#444444", "#555555", "#666666"}));

    CustomAgent custom;
    custom.paletteID = "custom";
    // Only valid colours count towards the minimum of two. "nope" is dropped, which leaves one, so
    // the fixed pair below is used instead.
    custom.customColors = {"#ABCDEF", "nope"};
    EXPECT_EQ(resolvedCustomColors(p, custom), (std::vector<std::string>{"#38BDF8", "#A855F7"}));
    custom.paletteID = "claude";
    EXPECT_EQ(resolvedCustomColors(p, custom), colorsOf("claude"));

    // The approval rule starts with a palette of its own, which holds even when an agent is known.
    // The done rule follows the agent, giving "codex" here, and ends at "hermes" when there is no
    // agent.
    EXPECT_EQ(rulePaletteID(p, VeskEventKind::approval, StudioAgent::codex), "approval");
    EXPECT_EQ(rulePaletteID(p, VeskEventKind::done, StudioAgent::codex), "codex");
    EXPECT_EQ(rulePaletteID(p, VeskEventKind::done, std::nullopt), "hermes");
}

// Each case removes the source that won before it, or sets one against a weaker one, so the table
// reads from the strongest source to the last resort. Given colours beat a given palette and the
// agent, a rule's named palette beats the agent, and the key is consulted when nothing else
// speaks.
TEST(StudioRules, SignalPaletteOrder) {
    ProPreferences p = ProPreferences::initialValue();
    // Two colours are the fewest that make "custom" count; with one, this override would not
    // supply the colours expected below.
    p.agentPaletteOverrides["gemini"] = "custom";
    p.agentCustomColors["gemini"] = {"#010203", "#040506"};
    const EventRule agentRule = EventRule::defaultRule(VeskEventKind::done, {});
    // Differs from the agent-following rule in its palette alone, so that field decides the
    // outcome of the case using it.
    EventRule namedRule = agentRule;
    namedRule.paletteID = "error";
    CustomAgent bot;
    bot.id = "bot";
    bot.paletteID = "codex";
    using Colors = std::optional<std::vector<std::string>>;
    struct Case {
        const char* name;
        // Held by reference, so both rules must be declared before the table and outlive it.
        const EventRule& rule;
        Colors given;
        std::optional<std::string> palette;
        std::optional<StudioAgent> agent;
        std::optional<CustomAgent> custom;
        const char* key;
        // Colours are filled in only for "custom"; a named palette is returned by name with no
        // colours. In the first case "#abc" and "#DEF" are expanded to six digits and "x" is
        // dropped, leaving the two that win.
        PaletteResolution expected;
    };
    const Case cases[] = {
        {"two given colours win",
         agentRule,
         Colors({"#abc", "#DEF", "x"}),
         "claude",
         StudioAgent::codex,
         std::nullopt,
         "codex",
         {"custom", Colors({"#AABBCC", "#DDEEFF"})}},
        {"one given colour does not",
         agentRule,
         Colors({"#abc"}),
         "claude",
         std::nullopt,
         std::nullopt,
         "x",
         {"claude", std::nullopt}},
        {"the rule's own palette",
         namedRule,
         std::nullopt,
         std::nullopt,
         StudioAgent::codex,
         std::nullopt,
         "codex",
         {"error", std::nullopt}},
        {"the agent's override with its colours",
         agentRule,
         std::nullopt,
         std::nullopt,
         StudioAgent::gemini,
         std::nullopt,
         "gemini",
         {"custom", Colors({"#010203", "#040506"})}},
        {"the harness's palette",
         agentRule,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         bot,
         "bot",
         {"codex", std::nullopt}},
        {"a key named like a palette",
         agentRule,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "Grok",
         {"grok", std::nullopt}},
        {"anything else",
         agentRule,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "mystery",
         {"hermes", std::nullopt}},
    };
    // The preferences are shared by all cases, which works because resolving only reads them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolveSignalPalette(p, c.rule, c.given, c.palette, c.agent, c.custom, c.key), c.expected);
    }
}

TEST(StudioRules, ColourListsAndAgentOverrides) {
    // Each channel moves 35% of the way to 255. For 0A that is 10 + 245 × 0.35 = 95.75, rounded to
    // 96 or 60 in hex; 84 becomes AF, and FF cannot go higher.
    EXPECT_EQ(paleColorAfter(std::string("#0A84FF")), "#60AFFF");
    EXPECT_EQ(paleColorAfter(std::string("#000000")), "#595959"); // 255 × 0.35 = 89.25
    // With no colour to start from, or text that is not one, the result is white.
    EXPECT_EQ(paleColorAfter(std::nullopt), "#FFFFFF");
    EXPECT_EQ(paleColorAfter(std::string("not a colour")), "#FFFFFF");
    // An empty list still has to give something to draw with, so a fixed accent stands in.
    EXPECT_EQ(accentColor({}), "#38BDF8");

    using Colors = std::optional<std::vector<std::string>>;
    struct Case {
        const char* name;
        std::optional<std::string> palette;
        Colors colors;
        std::optional<std::string> override_;
        Colors own;
    };
    const Colors old({"#111111", "#222222"});
    // Choosing "custom" never discards stored colours unless at least two valid new ones replace
    // them. In the second case "#1" is invalid and is skipped before counting, so the six kept run
    // from "#000001" to "#000006" and the seventh valid one is cut. Leaving "custom" for another
    // palette erases the stored colours.
    const Case cases[] = {
        {"custom with one colour keeps the old ones", "custom", Colors({"#fff"}), "custom", old},
        {"custom with colours stores the first six", "custom",
         Colors({"#1", "#000001", "#000002", "#000003", "#000004", "#000005", "#000006", "#000007"}), "custom",
         Colors({"#000001", "#000002", "#000003", "#000004", "#000005", "#000006"})},
        {"custom without colours keeps them", "custom", std::nullopt, "custom", old},
        {"another palette drops them", "hermes", std::nullopt, "hermes", std::nullopt},
        {"no palette clears both", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from fresh preferences with an override and colours already in place,
        // so keeping, replacing and erasing can be told apart.
        ProPreferences p = ProPreferences::initialValue();
        p.agentPaletteOverrides["claude"] = "codex";
        p.agentCustomColors["claude"] = *old;
        applyAgentPalette(p, StudioAgent::claude, c.palette, c.colors);
        const auto o = p.agentPaletteOverrides.find("claude");
        // Clearing must remove the map entry itself. An entry left behind with an empty value
        // would differ from the expected nullopt, and the same goes for the colours below.
        EXPECT_EQ(o == p.agentPaletteOverrides.end() ? std::nullopt : std::optional(o->second), c.override_);
        const auto own = p.agentCustomColors.find("claude");
        EXPECT_EQ(own == p.agentCustomColors.end() ? Colors() : Colors(own->second), c.own);
    }
}

// None and all four have wording of their own. Anything between is joined in the fixed surface
// order, so pointer and notch read with the notch first.
TEST(StudioRules, SurfaceSummary) {
    EXPECT_EQ(surfaceSummary({}), "No surface selected");
    EXPECT_EQ(surfaceSummary({S::bezel}), "Screen Edge");
    EXPECT_EQ(surfaceSummary({S::pointer, S::notch}), "Camera Notch + Cursor Ribbon");
    EXPECT_EQ(surfaceSummary({S::pointer, S::window}), "Active Window + Cursor Ribbon");
    EXPECT_EQ(surfaceSummary({S::pointer, S::window, S::bezel, S::notch}), "All four surfaces");
}

// The toggles build on each other: each starts from the preferences the previous one left, so
// their order matters. The three rules begin with only the bezel, both surfaces and only the
// pointer, which covers losing everything, losing a part and losing nothing.
TEST(StudioRules, CanvasTogglesRepairTheRules) {
    ProPreferences p = ProPreferences::initialValue();
    p.activeSurfaces = {S::bezel, S::pointer};
    p.eventRules["done"].surfaces = {S::bezel};
    p.eventRules["approval"].surfaces = {S::bezel, S::pointer};
    p.eventRules["error"].surfaces = {S::pointer};

    toggleActiveSurface(p, S::bezel); // the done rule's only surface goes off
    EXPECT_EQ(p.activeSurfaces, SurfaceSet{S::pointer});
    // Losing the bezel emptied this rule, so it was refilled from what is still active. The
    // approval rule reaches the same set differently, by simply keeping its pointer.
    EXPECT_EQ(p.eventRules["done"].surfaces, SurfaceSet{S::pointer});
    EXPECT_EQ(p.eventRules["approval"].surfaces, SurfaceSet{S::pointer});

    toggleActiveSurface(p, S::pointer); // the last one: rules are left empty
    EXPECT_TRUE(p.activeSurfaces.empty());
    for (const auto& [key, rule] : p.eventRules) EXPECT_TRUE(rule.surfaces.empty()) << key;

    toggleActiveSurface(p, S::notch); // on again: every empty rule takes the new set
    for (const auto& [key, rule] : p.eventRules) EXPECT_EQ(rule.surfaces, SurfaceSet{S::notch}) << key;

    toggleActiveSurface(p, S::window); // rules that have surfaces keep them
    // The window is active now, yet this rule does not gain it: only empty rules are refilled.
    EXPECT_EQ(p.eventRules["done"].surfaces, SurfaceSet{S::notch});
}

// Seconds are rounded to whole milliseconds, and after normalisation the stored value lies between
// 300 and 15000. So 2.0005 is 2000.5 ms and becomes 2001, 0.1 is raised to 300, and 20 is cut to
// 15000. A negative number is merely raised, but NaN and infinity give no duration at all.
TEST(StudioRules, DurationsFromASlider) {
    struct Case {
        double seconds;
        std::optional<std::int64_t> stored; // after normalisation
    };
    const Case cases[] = {{1.25, 1250},
                          {0.1, 300},
                          {20, 15000},
                          {2.0005, 2001},
                          {-1, 300},
                          {std::nan(""), std::nullopt},
                          {std::numeric_limits<double>::infinity(), std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto ms = durationFromSeconds(c.seconds);
        // Has to come before the skip below, or a finite value wrongly refused would pass
        // unnoticed.
        ASSERT_EQ(ms.has_value(), c.stored.has_value());
        if (!ms) continue;
        ProPreferences p = ProPreferences::initialValue();
        // The callback edits the stored rule in place; normalising afterwards is what the expected
        // values in the table rely on.
        changeEventRule(p, VeskEventKind::error, [&](EventRule& r) { r.durationMs = *ms; });
        p.normalize();
        EXPECT_EQ(p.eventRules["error"].durationMs, *c.stored);
    }
}

// The second argument is a fallback for an empty active set, and the third ends up as
// hasConfiguredCadence. Afterwards each rule is cut down to the active surfaces, and a rule left
// with none takes the whole active set.
TEST(StudioRules, OnboardingCompletionIntersectsTheRules) {
    ProPreferences p = ProPreferences::initialValue();
    p.activeSurfaces.clear();
    completeOnboarding(p, {S::bezel, S::pointer}, false);
    EXPECT_EQ(p.activeSurfaces, (SurfaceSet{S::bezel, S::pointer}));
    EXPECT_TRUE(p.hasCompletedOnboarding);
    EXPECT_FALSE(p.hasConfiguredCadence);

    // A set that already has surfaces is kept, so the bezel offered as a fallback below must not
    // appear in any result.
    p.activeSurfaces = {S::notch, S::pointer};
    // Window is not active, so this rule's intersection is empty and it is refilled with notch and
    // pointer. Approval keeps the notch it shares, and the error rule, empty from the start, is
    // treated like done.
    p.eventRules["done"].surfaces = {S::window};
    p.eventRules["approval"].surfaces = {S::notch, S::window};
    p.eventRules["error"].surfaces = {};
    completeOnboarding(p, {S::bezel, S::pointer}, true);
    EXPECT_EQ(p.activeSurfaces, (SurfaceSet{S::notch, S::pointer}));
    EXPECT_EQ(p.eventRules["done"].surfaces, (SurfaceSet{S::notch, S::pointer}));
    EXPECT_EQ(p.eventRules["approval"].surfaces, SurfaceSet{S::notch});
    EXPECT_EQ(p.eventRules["error"].surfaces, (SurfaceSet{S::notch, S::pointer}));
    EXPECT_TRUE(p.hasConfiguredCadence);
}

} // namespace
