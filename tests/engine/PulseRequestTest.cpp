/*
 * Covers the last steps before a glow is shown: building a PulseRequest from a preset, and
 * resolving a preset or a list of surfaces from a PulseConfig. fromPreset has two forms. The short
 * one takes the preset as it is, while the one with a colour list and a duration checks them and
 * may refuse. The config lookups do not refuse but fall back step by step until something usable
 * is found.
 */
#include "engine/config/PulseRequest.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

TEST(PulseRequest, BuildsFromAPreset) {
    Preset preset("claude", "#D97757", Preset::claudeColors(), 2200);
    // Set after construction to get past the constructor's clamp. The request below still holds
    // 20000, so this form of fromPreset does not bound the duration again.
    preset.durationMs = 20000;
    // With no colours left, the request must fall back to the main colour.
    preset.colors.clear();
    PulseRequest::Choices choices;
    // The source agent is brought to its canonical key, so the blank and the capitals disappear
    // and "claude" remains.
    choices.sourceAgent = " Claude-Code";
    choices.revisitIdleSeconds = -10;
    choices.hold = true;
    choices.shape = AuraShape::pointer;
    const PulseRequest request = PulseRequest::fromPreset(preset, choices);
    EXPECT_EQ(request.agent, "claude");
    EXPECT_EQ(request.colors, std::vector<std::string>{"#D97757"});
    EXPECT_EQ(request.durationMs, 20000);
    EXPECT_EQ(request.sourceAgent, "claude");
    // A negative idle time is raised to 0.
    EXPECT_EQ(request.revisitIdleSeconds, 0);
    EXPECT_TRUE(request.hold);
    EXPECT_EQ(request.shape, AuraShape::pointer);
    EXPECT_EQ(PulseRequest::fromPreset(preset, {}).sourceAgent, std::nullopt);
}

TEST(PulseRequest, BuildsWithAColourListAndDuration) {
    const Preset preset = *Preset::defaultPreset("codex");
    // Explicit input is judged more strictly than a config entry: an unreadable list or a duration
    // of 0 or less gives no request at all. A positive duration is only clamped, so 100 becomes
    // 300 and 20000 becomes 15000. The first colour of a valid list becomes the main colour.
    struct Case {
        std::optional<std::string> colorList;
        std::optional<std::int64_t> durationMs;
        bool built;
        std::string colorHex;
        std::int64_t expectedDuration;
    } const cases[] = {
        {std::nullopt, std::nullopt, true, preset.colorHex, preset.durationMs},
        {"#f00, #00ff00", std::nullopt, true, "#FF0000", preset.durationMs},
        {"nope", std::nullopt, false, "", 0},
        {std::nullopt, 0, false, "", 0},
        {std::nullopt, -1, false, "", 0},
        {std::nullopt, 100, true, preset.colorHex, 300},
        {std::nullopt, 20000, true, preset.colorHex, 15000},
    };
    for (const auto& c : cases) {
        // The dash and -99 only label an absent value in the failure output and are not passed on.
        SCOPED_TRACE(c.colorList.value_or("-") + " " + std::to_string(c.durationMs.value_or(-99)));
        const auto request = PulseRequest::fromPreset(preset, c.colorList, c.durationMs, {});
        ASSERT_EQ(request.has_value(), c.built);
        // Rows that expect a refusal have nothing more to compare.
        if (!request) continue;
        EXPECT_EQ(request->colorHex, c.colorHex);
        EXPECT_EQ(request->durationMs, c.expectedDuration);
    }
    EXPECT_EQ(PulseRequest::fromPreset(preset, "#f00,#00ff00", std::nullopt, {})->colors,
              (std::vector<std::string>{"#FF0000", "#00FF00"}));
}

TEST(PulseConfigResolution, PresetsAndKnownKeys) {
    const PulseConfig defaults = PulseConfig::defaults();
    // A name without a preset keeps its own canonical name but takes the white main colour and the
    // colour list of "custom".
    const Preset opencode = defaults.preset("OpenCode");
    EXPECT_EQ(opencode.name, "opencode");
    EXPECT_EQ(opencode.colorHex, "#FFFFFF");
    EXPECT_EQ(opencode.colors, Preset::defaultCustomColors());
    EXPECT_EQ(opencode.durationMs, 2200);
    EXPECT_EQ(defaults.preset("Anthropic"), *Preset::defaultPreset("claude"));
    // An unreadable colour is ignored and the preset stays whole, while a valid one replaces both
    // the main colour and the list.
    EXPECT_EQ(defaults.preset("claude", std::string("nope")), *Preset::defaultPreset("claude"));
    EXPECT_EQ(defaults.preset("claude", std::string("#010203")).colors, std::vector<std::string>{"#010203"});

    PulseConfig withDone = defaults;
    withDone.presets["done"] = PresetOverride{"#00ff00", std::nullopt, std::nullopt};
    // Only canonical keys are consulted.
    withDone.presets["Claude-Code"] = PresetOverride{"#000000", std::nullopt, std::nullopt};
    // "done" has no built-in preset, so it is known only once the config has an entry for it. The
    // lookup cleans the name, so " Done" finds it.
    EXPECT_FALSE(defaults.hasPreset("done"));
    EXPECT_TRUE(withDone.hasPreset(" Done"));
    EXPECT_TRUE(defaults.hasPreset("custom"));
    EXPECT_FALSE(defaults.hasPreset("foo"));
    // The entry's colour is normalised when it is applied.
    EXPECT_EQ(withDone.preset("done").colorHex, "#00FF00");
    EXPECT_EQ(withDone.preset("claude").colorHex, "#D97757");
}

// The most specific non-empty choice wins: the list for the event, then the general list, then the
// window display, then the shape, and last the bezel. In "empty event list" the event has an entry
// without surfaces, so the general list is used and its repeated window is reduced to one. An
// event is found by its canonical name, as "Waiting" finds "approval", or by its exact text, as "
// Odd" does.
TEST(PulseConfigResolution, SurfacesForAnEvent) {
    using S = AuraSurface;
    struct Case {
        const char* name;
        std::optional<std::map<std::string, SurfaceList>> events;
        std::optional<SurfaceList> surfaces;
        std::optional<DisplayTarget> display;
        std::optional<AuraShape> shape;
        std::optional<std::string> event;
        SurfaceList expected;
    } const cases[] = {
        {"canonical event",
         std::map<std::string, SurfaceList>{{"approval", {S::bezel, S::bezel, S::notch}}},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "Waiting",
         {S::bezel, S::notch}},
        {"exact event text",
         std::map<std::string, SurfaceList>{{" Odd", {S::pointer}}},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         " Odd",
         {S::pointer}},
        {"empty event list",
         std::map<std::string, SurfaceList>{{"approval", {}}},
         SurfaceList{S::window, S::window},
         std::nullopt,
         std::nullopt,
         "approval",
         {S::window}},
        {"no event",
         std::map<std::string, SurfaceList>{{"approval", {S::notch}}},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {S::bezel}},
        {"window display", std::nullopt, std::nullopt, DisplayTarget::window, AuraShape::notch, "done", {S::window}},
        {"shape", std::nullopt, SurfaceList{}, DisplayTarget::all, AuraShape::pointer, "done", {S::pointer}},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "done", {S::bezel}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PulseConfig config;
        config.eventSurfaces = c.events;
        config.surfaces = c.surfaces;
        config.display = c.display;
        config.shape = c.shape;
        EXPECT_EQ(config.surfacesFor(c.event), c.expected);
    }
}

} // namespace
} // namespace vo
