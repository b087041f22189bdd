/*
 * Follows a PulseConfig from JSON text to the values the rest of the program uses. fromJson reads
 * the text, merged lays the result over the defaults, and the effective getters and preset() apply
 * bounds last. Reading and merging therefore keep odd numbers such as a negative idle time as they
 * are, and tests of the stored members and of the getters expect different values for the same
 * input. Most members are optional, and absent differs from present but empty throughout. Presets
 * are read more strictly than the other members, since a malformed one rejects the document.
 */
#include "engine/config/PulseConfig.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

using nlohmann::json;

// Parses text that is expected to be accepted. It uses EXPECT because the ASSERT macros need a
// function returning void, and it falls back to an empty config so the calling test can go on
// after a failure. The text must be valid JSON, since json::parse throws otherwise.
PulseConfig read(const char* text) {
    const auto config = PulseConfig::fromJson(json::parse(text));
    EXPECT_TRUE(config.has_value()) << text;
    return config.value_or(PulseConfig{});
}

// The order of the arguments matters: the second config wins over the first, so the parsed text
// goes last.
PulseConfig mergedOverDefaults(const char* text) { return PulseConfig::merged(PulseConfig::defaults(), read(text)); }

TEST(PulseConfig, DefaultsHoldEveryBuiltInPresetAndTheGroups) {
    const PulseConfig defaults = PulseConfig::defaults();
    EXPECT_EQ(defaults.version, 1);
    EXPECT_EQ(defaults.presets.size(), Preset::builtInKeys().size());
    const PresetOverride& claude = defaults.presets.at("claude");
    EXPECT_EQ(claude.color, "#D97757");
    EXPECT_EQ(claude.colors, Preset::claudeColors());
    EXPECT_EQ(claude.durationMs, 2200);
    EXPECT_EQ(defaults.mode, NotificationMode::calm);
    EXPECT_EQ(defaults.display, DisplayTarget::all);
    // The members are enabled, idleSeconds and maxWaitSeconds, with the times in seconds, so the
    // longest wait is 8 hours.
    EXPECT_EQ(defaults.revisit, (RevisitConfig{true, 180, 28800}));
    EXPECT_EQ(defaults.awake, (AwakeConfig{3600, 20}));
    // These are optionals, so the test asks whether they are present, not what they hold. A
    // haptics member present with the value false would fail here too.
    EXPECT_FALSE(defaults.haptics || defaults.shape || defaults.surfaces || defaults.eventSurfaces);
}

// Each member: absent, null, wrong type and unknown words leave it absent; good values are read.
TEST(PulseConfig, ReadsEachMemberTolerantly) {
    struct Case {
        const char* json;
        PulseConfig expected;
    };
    // Each expected config starts out empty and sets one member, so comparing whole objects also
    // shows that reading one member leaves the others alone.
    PulseConfig lively;
    lively.mode = NotificationMode::lively;
    PulseConfig window;
    window.display = DisplayTarget::window;
    PulseConfig notch;
    notch.shape = AuraShape::notch;
    PulseConfig noHaptics;
    noHaptics.haptics = false;
    PulseConfig version7;
    version7.version = 7;
    PulseConfig surfaces;
    surfaces.surfaces = SurfaceList{AuraSurface::pointer, AuraSurface::bezel};
    PulseConfig noSurfaces;
    // An empty list is a present value and not the same as no list, a difference that merging
    // relies on.
    noSurfaces.surfaces = SurfaceList{};
    PulseConfig events;
    // Event names are kept as written when read, so "Waiting" is not turned into "approval" here.
    events.eventSurfaces = std::map<std::string, SurfaceList>{{"Waiting", {AuraSurface::window}}, {"done", {}}};
    PulseConfig revisit;
    // A null inside the group makes only that member absent, and the unknown "extra" is ignored.
    revisit.revisit = RevisitConfig{false, std::nullopt, 60};
    PulseConfig awake;
    // 250 is stored although it is no possible percentage, because bounds are applied by the
    // getter and not by the reader.
    awake.awake = AwakeConfig{std::nullopt, 250};
    const PulseConfig empty;
    // One bad part drops the whole member it belongs to. The unknown word "halo" discards the
    // surfaces list, "edge" under one event discards the lists of all events, and a quoted
    // idleSeconds discards the whole revisit group. The large version number is the highest
    // unsigned 64-bit value and does not fit a signed one, so it is treated like a wrong type.
    const Case cases[] = {
        {R"({})", empty},
        {R"({"version": "2"})", empty},
        {R"({"version": null})", empty},
        {R"({"version": 2.5})", empty},
        {R"({"version": 18446744073709551615})", empty},
        {R"({"version": 7})", version7},
        {R"({"mode": "lively"})", lively},
        {R"({"mode": "quiet"})", empty},
        {R"({"mode": "Lively"})", empty},
        {R"({"mode": 1})", empty},
        {R"({"display": "window"})", window},
        {R"({"display": "screen"})", empty},
        {R"({"shape": "notch"})", notch},
        {R"({"shape": ["notch"]})", empty},
        {R"({"haptics": false})", noHaptics},
        {R"({"haptics": "false"})", empty},
        {R"({"surfaces": ["pointer", "bezel"]})", surfaces},
        {R"({"surfaces": []})", noSurfaces},
        {R"({"surfaces": ["pointer", "halo"]})", empty},
        {R"({"surfaces": "bezel"})", empty},
        {R"({"surfaces": [1]})", empty},
        {R"({"eventSurfaces": {"Waiting": ["window"], "done": []}})", events},
        {R"({"eventSurfaces": {"Waiting": ["window"], "done": ["edge"]}})", empty},
        {R"({"eventSurfaces": []})", empty},
        {R"({"revisit": {"enabled": false, "idleSeconds": null, "maxWaitSeconds": 60, "extra": "x"}})", revisit},
        {R"({"revisit": {"idleSeconds": "10"}})", empty},
        {R"({"revisit": {"enabled": 1}})", empty},
        {R"({"revisit": true})", empty},
        {R"({"awake": {"minBatteryPercent": 250}})", awake},
        {R"({"awake": {"ttlSeconds": 1.5}})", empty},
        {R"({"unknown": {"anything": [1, 2]}, "presets": null})", empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(read(c.json), c.expected);
    }
}

// Presets are the strict part: a wrong type anywhere inside them rejects the document, as does a
// top level that is not an object. A null for presets as a whole is still accepted, as the
// tolerant table above shows.
TEST(PulseConfig, MalformedPresetsOrANonObjectFailTheWholeDocument) {
    for (const char* text :
         {R"([])", R"("text")", R"({"presets": []})", R"({"presets": {"claude": 1}})",
          R"({"presets": {"claude": {"color": 5}}})", R"({"presets": {"claude": {"colors": "#fff"}}})",
          R"({"presets": {"claude": {"colors": ["#fff", 2]}}})", R"({"presets": {"claude": {"durationMs": "5000"}}})",
          R"({"presets": {"claude": {"durationMs": 1.5}}})"}) {
        SCOPED_TRACE(text);
        // The error text is an optional output, which read() leaves out. On failure it must hold
        // some message, whose wording is not fixed here.
        std::string error;
        EXPECT_FALSE(PulseConfig::fromJson(json::parse(text), &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    // Null members inside a preset count as missing; keys stay as written.
    const PulseConfig config = read(R"({"presets": {"Claude-Code": {"color": null, "durationMs": 5000, "x": 1}}})");
    EXPECT_EQ(config.presets.at("Claude-Code"), (PresetOverride{std::nullopt, std::nullopt, 5000}));
}

TEST(PulseConfig, MergesOverTheDefaults) {
    EXPECT_EQ(mergedOverDefaults("{}"), PulseConfig::defaults());
    EXPECT_EQ(mergedOverDefaults(R"({"presets": null})").presets.size(), Preset::builtInKeys().size());
    EXPECT_EQ(mergedOverDefaults(R"({"version": 7})").version, 7);
    // A negative version does not get through, so the result is 1 as in the defaults.
    EXPECT_EQ(mergedOverDefaults(R"({"version": -3})").version, 1);

    // Merging brings the key to its canonical form, so "Claude-Code" lands on the existing
    // "claude" entry and does not create a second one. Only the duration changes, since the
    // override has no colour members.
    const PulseConfig duration = mergedOverDefaults(R"({"presets": {"Claude-Code": {"durationMs": 5000}}})");
    EXPECT_EQ(duration.presets.at("claude"), (PresetOverride{"#D97757", Preset::claudeColors(), 5000}));
    EXPECT_FALSE(duration.presets.count("Claude-Code"));

    // color and colors are replaced as a pair. With only a list given, the main colour of the
    // defaults is cleared, so it cannot stay in front of a list it does not belong to, while the
    // duration of 2200 is kept.
    const PulseConfig colors = mergedOverDefaults(R"({"presets": {"claude": {"colors": ["#010203"]}}})");
    EXPECT_EQ(colors.presets.at("claude"), (PresetOverride{std::nullopt, std::vector<std::string>{"#010203"}, 2200}));

    // The key is trimmed and lower-cased, but the colour text stays "#123" and is not expanded
    // until the entry is applied to a preset.
    const PulseConfig custom = mergedOverDefaults(R"({"presets": {"  Foo ": {"color": "#123"}}})");
    EXPECT_EQ(custom.presets.at("foo").color, "#123");

    // The bad idleSeconds already dropped the group during reading, so the merge sees no revisit
    // at all and the defaults stay whole.
    const PulseConfig revisit = mergedOverDefaults(R"({"revisit": {"idleSeconds": "x"}})");
    EXPECT_EQ(revisit.revisit, (RevisitConfig{true, 180, 28800}));
    // Merging does not bound numbers, so -5 survives here and is only raised to 0 by
    // revisitIdleSeconds().
    const PulseConfig idle = mergedOverDefaults(R"({"revisit": {"idleSeconds": -5}})");
    EXPECT_EQ(idle.revisit, (RevisitConfig{true, -5, 28800}));

    PulseConfig base;
    base.surfaces = SurfaceList{AuraSurface::bezel};
    base.mode = NotificationMode::lively;
    PulseConfig overrides;
    // Present but empty, so it replaces the base list, while the mode is absent and keeps the
    // value of the base.
    overrides.surfaces = SurfaceList{};
    const PulseConfig replaced = PulseConfig::merged(base, overrides);
    EXPECT_EQ(replaced.surfaces, SurfaceList{});
    EXPECT_EQ(replaced.mode, NotificationMode::lively);

    // Groups: absent on either side gives the other side; present on both merges member by member.
    EXPECT_EQ(RevisitConfig::merged(std::nullopt, RevisitConfig{false, {}, {}}), (RevisitConfig{false, {}, {}}));
    EXPECT_EQ(AwakeConfig::merged(AwakeConfig{5, {}}, std::nullopt), (AwakeConfig{5, {}}));
    EXPECT_EQ(AwakeConfig::merged(AwakeConfig{5, 10}, AwakeConfig{{}, 30}), (AwakeConfig{5, 30}));
}

// The getters work on any config, merged or not. On an empty one they supply the same values that
// defaults() stores, so callers need not merge first.
TEST(PulseConfig, EffectiveValuesAreBounded) {
    const PulseConfig none;
    EXPECT_EQ(none.effectiveMode(), NotificationMode::calm);
    EXPECT_EQ(none.effectiveDisplay(), DisplayTarget::all);
    EXPECT_TRUE(none.revisitEnabled());
    EXPECT_EQ(none.revisitIdleSeconds(), 180);
    EXPECT_EQ(none.revisitMaxWaitSeconds(), 28800);
    EXPECT_EQ(none.awakeTTLSeconds(), 3600);
    EXPECT_EQ(none.awakeMinBatteryPercent(), 20);
    EXPECT_TRUE(none.hapticsEnabled());
    EXPECT_EQ(none.effectiveShape(), AuraShape::bezel);
    EXPECT_TRUE(none.outOfBoundsNotes().empty());
    EXPECT_TRUE(PulseConfig::defaults().outOfBoundsNotes().empty());

    // The ttlSeconds value is the lowest signed 64-bit number, which shows that bounding holds at
    // the far end of the range.
    const PulseConfig hostile = mergedOverDefaults(
        R"({"revisit": {"idleSeconds": -5, "maxWaitSeconds": 0}, "awake": {"ttlSeconds": -9223372036854775808,
            "minBatteryPercent": 250}, "presets": {"claude": {"durationMs": 90000}, "codex": {"durationMs": 0}}})");
    // The idle time may be 0, but the longest wait and the awake time have a lower bound of 1.
    EXPECT_EQ(hostile.revisitIdleSeconds(), 0);
    EXPECT_EQ(hostile.revisitMaxWaitSeconds(), 1);
    EXPECT_EQ(hostile.awakeTTLSeconds(), 1);
    EXPECT_EQ(hostile.awakeMinBatteryPercent(), 100);
    // A duration that is too long is cut to 15000, but 0 counts as not given and keeps the
    // built-in 2200 instead of rising to 300.
    EXPECT_EQ(hostile.preset("claude").durationMs, 15000);
    EXPECT_EQ(hostile.preset("codex").durationMs, 2200);
    const auto notes = hostile.outOfBoundsNotes();
    // Four settings and two preset durations are out of range, which makes six notes. The check
    // must end the test on a mismatch because notes[0] is read next.
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_EQ(notes[0], "revisit.idleSeconds -5 is out of range; using 0");
    EXPECT_EQ(mergedOverDefaults(R"({"awake": {"minBatteryPercent": -1}})").awakeMinBatteryPercent(), 0);
}

// The keys come out sorted because the default object type of nlohmann::json is an ordered map,
// which makes the text comparable as a string. The version is written although the test never sets
// it.
TEST(PulseConfig, WritesSortedJsonWithOnlyPresentMembers) {
    PulseConfig config;
    config.presets["claude"] = PresetOverride{std::nullopt, std::vector<std::string>{"#FFFFFF"}, std::nullopt};
    config.awake = AwakeConfig{std::nullopt, 30};
    config.eventSurfaces = std::map<std::string, SurfaceList>{{"done", {AuraSurface::notch}}};
    EXPECT_EQ(config.toJson().dump(), R"({"awake":{"minBatteryPercent":30},"eventSurfaces":{"done":["notch"]},)"
                                      R"("presets":{"claude":{"colors":["#FFFFFF"]}},"version":1})");
    const PulseConfig defaults = PulseConfig::defaults();
    // Writing and reading back must lose nothing. If reading failed, the empty optional would not
    // equal the defaults either.
    EXPECT_EQ(PulseConfig::fromJson(defaults.toJson()), defaults);
}

// Two steps are covered: merged combines two entries without judging the texts, and apply
// validates them and changes a real preset.
TEST(PresetOverride, MergesColoursTogetherAndAppliesOnlyValidValues) {
    const PresetOverride base{"#111111", std::vector<std::string>{"#222222"}, 1000};
    EXPECT_EQ(PresetOverride::merged(base, {}), base);
    // A new main colour alone drops the old list, the mirror image of giving only a list.
    EXPECT_EQ(PresetOverride::merged(base, {"#333333", std::nullopt, std::nullopt}),
              (PresetOverride{"#333333", std::nullopt, 1000}));
    EXPECT_EQ(PresetOverride::merged(base, {std::nullopt, std::nullopt, 4000}),
              (PresetOverride{"#111111", std::vector<std::string>{"#222222"}, 4000}));

    struct Case {
        const char* name;
        PresetOverride entry;
        std::string colorHex;
        std::vector<std::string> colors;
        std::int64_t durationMs;
    };
    // The list has two colours, so a row can tell whether it was kept or replaced by a single
    // colour.
    const Preset start("x", "#000000", std::vector<std::string>{"#000000", "#010101"}, 2000);
    // A valid colour without a list also becomes the whole list. A bad colour leaves the main
    // colour alone even if the list beside it is good. In a list alone, "zz" is skipped and the
    // first valid entry, "#00ff00", becomes the main colour. An empty list changes nothing. A
    // duration of 10 rises to 300, but 0 is ignored and leaves 2000.
    const Case cases[] = {
        {"colour only", {"#abc", std::nullopt, std::nullopt}, "#AABBCC", {"#AABBCC"}, 2000},
        {"bad colour", {"nope", std::nullopt, std::nullopt}, "#000000", {"#000000", "#010101"}, 2000},
        {"bad colour, good list",
         {"nope", std::vector<std::string>{"#ff0000"}, std::nullopt},
         "#000000",
         {"#FF0000"},
         2000},
        {"list only",
         {std::nullopt, std::vector<std::string>{"zz", "#00ff00", "#0000ff"}, std::nullopt},
         "#00FF00",
         {"#00FF00", "#0000FF"},
         2000},
        {"empty list",
         {std::nullopt, std::vector<std::string>{}, std::nullopt},
         "#000000",
         {"#000000", "#010101"},
         2000},
        {"colour and list", {"#fff", std::vector<std::string>{"#00ff00"}, std::nullopt}, "#FFFFFF", {"#00FF00"}, 2000},
        {"long duration", {std::nullopt, std::nullopt, 90000}, "#000000", {"#000000", "#010101"}, 15000},
        {"short duration", {std::nullopt, std::nullopt, 10}, "#000000", {"#000000", "#010101"}, 300},
        {"zero duration", {std::nullopt, std::nullopt, 0}, "#000000", {"#000000", "#010101"}, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // apply changes its argument, so each row needs a fresh copy.
        Preset preset = start;
        c.entry.apply(preset);
        EXPECT_EQ(preset.colorHex, c.colorHex);
        EXPECT_EQ(preset.colors, c.colors);
        EXPECT_EQ(preset.durationMs, c.durationMs);
    }
}

// The raw form takes only the exact word, while the loose form trims, ignores case and knows other
// words for the two modes. This is why "quiet" works here but is dropped when it stands in a
// config's JSON.
TEST(NotificationMode, ExactAndLooseWords) {
    EXPECT_EQ(notificationModeFromRaw("calm"), NotificationMode::calm);
    EXPECT_EQ(notificationModeFromRaw(" calm"), std::nullopt);
    for (const char* word : {"calm", " Quiet\n", "TOP-LEVEL", "toplevel"})
        EXPECT_EQ(notificationModeFromLoose(word), NotificationMode::calm) << word;
    for (const char* word : {"lively", "All", " verbose "})
        EXPECT_EQ(notificationModeFromLoose(word), NotificationMode::lively) << word;
    EXPECT_EQ(notificationModeFromLoose("loud"), std::nullopt);
}

} // namespace
} // namespace vo
