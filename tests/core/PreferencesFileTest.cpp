/*
 * Checks how preferences are found, read, repaired and written as JSON. Loading tries the current
 * file, then the legacy one, then falls back to the first-run value, and it writes nothing.
 * Decoding either rejects the text as a whole or returns a value already brought to normal form,
 * while saving writes the value as it stands. A save that meets an unreadable file in its place
 * first moves that file aside, so the user's bytes are kept. The tests work in temporary folders,
 * and one large table pins down what decoding does with damaged input.
 */
#include "app/core/PreferencesFile.h"

#include "app/core/AtomicFile.h"
#include "engine/Preset.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace vo {
namespace {
namespace fs = std::filesystem;
using Colors = std::vector<std::string>;

// The surfaces that decoding assumes when activeSurfaces is missing or unusable. The first-run
// value differs: it has none.
const SurfaceSet kNotchPointer{AuraSurface::notch, AuraSurface::pointer};

// A value that differs from the defaults in every field, already normal.
ProPreferences fullPreferences() {
    // A field added to the preferences belongs here too, with a value that normalize() leaves
    // alone, or the round trip below would not notice it being lost.
    ProPreferences p;
    p.isEnabled = false;
    p.activeSurfaces = {AuraSurface::bezel, AuraSurface::window};
    p.cadence = SignalCadence::focusQuiet;
    p.displayTarget = DisplayTarget::main;
    p.selectedPaletteID = "custom";
    p.customColors = {"#112233", "#445566", "#778899", "#AABBCC"};
    CustomAgent a;
    a.id = "night-owl";
    // Text beyond ASCII, as UTF-8 bytes, to show that it survives writing and reading.
    a.displayName = "Night Owl \xF0\x9F\xA6\x89";
    a.paletteID = "custom";
    a.customColors = {"#010203", "#040506"};
    a.symbolName = "flame";
    a.isLive = true;
    CustomAgent b;
    b.id = "bench";
    b.displayName = "Bench";
    b.promptCopied = true;
    p.customAgents = {a, b};
    p.agentPaletteOverrides = {{"claude", "grok"}, {"codex", "custom"}};
    p.agentCustomColors = {{"codex", {"#000000", "#FFFFFF"}}};
    p.durationMs = 4000;
    p.hapticsEnabled = false;
    // Starts from a full set of rules, so the two edits below change existing entries. With a
    // missing key, operator[] would quietly add an empty rule.
    p.eventRules = EventRule::defaultRules({AuraSurface::pointer});
    p.eventRules["error"].enabled = false;
    p.eventRules["done"].paletteID = "claude";
    p.iconFinish = IconFinish::titaniumGold;
    p.connectedAgentIDs = {"claude", "hermes"};
    p.hasCompletedOnboarding = true;
    p.mirrorToPhone = true;
    p.pairingIntent = PairingIntent::granted;
    p.macID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    p.hasEverPairedPhone = true;
    p.onboardingStep = 3;
    p.hasConfiguredCadence = true;
    // Must be written out as false: with onboarding completed, a missing flag is read as true, so
    // a lost field would show up as a difference.
    p.hasDismissedSetupChecklist = false;
    p.hasTestedGlow = true;
    p.verifiedAgentIDs = {"codex"};
    p.wiredViaAskAgentIDs = {"gemini"};
    p.pendingRestartAgentIDs = {"opencode"};
    p.legacyCLIWarningAgentIDs = {"cursor"};
    p.hasShownLoginNudge = true;
    return p;
}

// Gives each test a data folder of its own. The two helpers just compute paths; a test that needs
// a file or a folder there has to create it.
class PreferencesFileTest : public ::testing::Test {
protected:
    test::TempDir base;
    fs::path current() const { return ProPreferences::fileURL(base.path()); }
    fs::path legacy() const { return ProPreferences::legacyFileURL(base.path()); }
};

TEST_F(PreferencesFileTest, Locations) {
    EXPECT_EQ(current(), base.path() / "Vivad Ozuv" / "preferences.json");
    EXPECT_EQ(legacy(), base.path() / "ZudadUvizIri" / "preferences.json");
    EXPECT_EQ(lastSignalFileURL(base.path()), base.path() / "Vivad Ozuv" / "last-signal.json");

    // An absolute XDG_DATA_HOME wins over HOME and is used as it is, without .local/share added.
    EXPECT_EQ(applicationDataFolder({{"XDG_DATA_HOME", "/data/x"}, {"HOME", "/home/u"}}), fs::path("/data/x"));
    // a relative XDG_DATA_HOME is invalid and ignored
    EXPECT_EQ(applicationDataFolder({{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/u"}}), fs::path("/home/u/.local/share"));
    EXPECT_EQ(applicationDataFolder({{"HOME", "/home/u"}}), fs::path("/home/u/.local/share"));
    EXPECT_TRUE(applicationDataFolder({}).is_absolute()); // falls back to the user database
}

TEST_F(PreferencesFileTest, RoundTripKeepsEveryField) {
    const ProPreferences p = fullPreferences();
    // Reading normalizes, so a fixture that was not normal would come back changed and look like a
    // fault in saving. This check on a copy rules that out first.
    auto normal = p;
    normal.normalize();
    ASSERT_EQ(normal, p) << "the fixture must already be normal";

    std::error_code ec;
    p.save(current(), ec);
    ASSERT_FALSE(ec) << ec.message();
    const auto load = loadPreferences(base.path());
    EXPECT_EQ(load.source, PreferencesLoad::Source::current);
    EXPECT_EQ(load.value, p);

    // the first-run value survives a round trip too (it is saved unchanged by a reset)
    ProPreferences::initialValue().save(current(), ec);
    ASSERT_FALSE(ec);
    // The empty surface list has to be written as an empty list. If the key were left out, reading
    // would fill in notch and pointer, and a reset would not last.
    const auto again = ProPreferences::decode(test::readFile(current()));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->activeSurfaces.empty());
    EXPECT_EQ(again->eventRules, ProPreferences::initialValue().eventRules);
}

TEST_F(PreferencesFileTest, WrittenFormIsIndentedWithSortedKeysAndAllFields) {
    std::error_code ec;
    fullPreferences().save(current(), ec);
    ASSERT_FALSE(ec);
    const std::string text = test::readFile(current());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.find("\n  \"activeSurfaces\""), std::string::npos);
    const auto j = nlohmann::json::parse(text);
    // The number of top-level fields. It has to grow with each new one, and so do the two counts
    // of 7 below for a custom agent and an event rule.
    EXPECT_EQ(j.size(), 28u);
    // every key of every object appears in ascending order in the text
    std::function<void(const nlohmann::json&)> checkSorted = [&](const nlohmann::json& v) {
        if (!v.is_object()) return;
        std::string previous;
        for (const auto& [key, value] : v.items()) {
            EXPECT_LT(previous, key);
            previous = key;
            checkSorted(value);
        }
    };
    checkSorted(j);
    // A sample from the start, the middle and the end of the alphabet is enough to test the order
    // in the raw text.
    const std::string order[] = {"\"activeSurfaces\"", "\"agentCustomColors\"", "\"cadence\"", "\"customAgents\"",
                                 "\"wiredViaAskAgentIDs\""};
    std::size_t at = 0;
    for (const auto& key : order) {
        // Each search starts at the previous hit, so a key written too early is not found. A line
        // break and exactly two spaces match top-level keys alone, because nested ones are
        // indented further.
        const auto found = text.find("\n  " + key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    EXPECT_EQ(j["customAgents"][0].size(), 7u);
    EXPECT_EQ(j["eventRules"]["done"].size(), 7u);
    EXPECT_EQ(j["cadence"], "focusQuiet");
    EXPECT_EQ(j["displayTarget"], "main");
}

// What survives of a file, key class by key class. `check` runs on the decoded value; a null check means the
// whole file is rejected.
struct ReadCase {
    const char* what;
    std::string json;
    std::function<void(const ProPreferences&)> check;
};

// Two policies show in the table. Unknown words, numbers out of range and unusable event rules are
// repaired and the rest of the file is kept. A wrong type in a Boolean, a number, a palette id or
// a colour list rejects the whole file. Enumerations, surface lists and the machine id are the
// exceptions, where a wrong type is repaired too.
TEST_F(PreferencesFileTest, TolerantReadingTable) {
    const ReadCase cases[] = {
        {"only isEnabled", R"({"isEnabled": false})",
         [](const ProPreferences& p) {
             EXPECT_FALSE(p.isEnabled);
             // Missing surfaces read as notch and pointer, and the default rules below are built
             // over the same two.
             EXPECT_EQ(p.activeSurfaces, kNotchPointer);
             EXPECT_EQ(p.cadence, SignalCadence::calm);
             EXPECT_EQ(p.selectedPaletteID, "hermes");
             EXPECT_EQ(p.durationMs, 2200);
             EXPECT_EQ(p.eventRules, EventRule::defaultRules(kNotchPointer));
             EXPECT_EQ(p.pairingIntent, PairingIntent::never);
         }},
        {"empty object is the decoding default", "{}",
         [](const ProPreferences& p) { EXPECT_EQ(p, ProPreferences::defaultValue()); }},
        {"nulls count as missing", R"({"isEnabled": null, "durationMs": null, "customAgents": null})",
         [](const ProPreferences& p) { EXPECT_EQ(p, ProPreferences::defaultValue()); }},
        {"unknown keys are ignored", R"({"futureKey": {"x": [1, 2]}, "isEnabled": false})",
         [](const ProPreferences& p) { EXPECT_FALSE(p.isEnabled); }},
        {"short duration clamped", R"({"durationMs": 100})",
         [](const ProPreferences& p) { EXPECT_EQ(p.durationMs, 300); }},
        {"long duration clamped", R"({"durationMs": 20000})",
         [](const ProPreferences& p) { EXPECT_EQ(p.durationMs, 15000); }},
        {"integral float is an integer", R"({"durationMs": 2500.0})",
         [](const ProPreferences& p) { EXPECT_EQ(p.durationMs, 2500); }},
        {"duration with a fraction", R"({"durationMs": 2200.5})", nullptr},
        {"duration as a string", R"({"durationMs": "2200"})", nullptr},
        {"huge duration", R"({"durationMs": 99999999999999999999})", nullptr},
        // repaired enumerations
        {"unknown cadence and finish", R"({"cadence": "turbo", "iconFinish": "gold", "isEnabled": false})",
         [](const ProPreferences& p) {
             // An unknown word costs just its own field; isEnabled from the same file is still
             // honoured.
             EXPECT_EQ(p.cadence, SignalCadence::calm);
             EXPECT_EQ(p.iconFinish, IconFinish::hermesGlass);
             EXPECT_FALSE(p.isEnabled);
         }},
        {"enumerations of the wrong type", R"({"cadence": 1, "displayTarget": true, "iconFinish": []})",
         [](const ProPreferences& p) {
             EXPECT_EQ(p.cadence, SignalCadence::calm);
             EXPECT_EQ(p.displayTarget, DisplayTarget::all);
             EXPECT_EQ(p.iconFinish, IconFinish::hermesGlass);
         }},
        {"known words", R"({"cadence": "lively", "iconFinish": "claudeGlass", "displayTarget": "main"})",
         [](const ProPreferences& p) {
             EXPECT_EQ(p.cadence, SignalCadence::lively);
             EXPECT_EQ(p.iconFinish, IconFinish::claudeGlass);
             EXPECT_EQ(p.displayTarget, DisplayTarget::main);
         }},
        {"window display target", R"({"displayTarget": "window"})",
         [](const ProPreferences& p) { EXPECT_EQ(p.displayTarget, DisplayTarget::cursor); }},
        // surface word lists
        {"padded capitalised surface and unknown word", R"({"activeSurfaces": ["  Bezel\n", "sparkle", "bezel"]})",
         [](const ProPreferences& p) { EXPECT_EQ(p.activeSurfaces, SurfaceSet{AuraSurface::bezel}); }},
        {"only unknown surface words", R"({"activeSurfaces": ["sparkle", "edge"]})",
         [](const ProPreferences& p) { EXPECT_TRUE(p.activeSurfaces.empty()); }},
        {"surfaces as a string", R"({"activeSurfaces": "bezel"})",
         [](const ProPreferences& p) { EXPECT_EQ(p.activeSurfaces, kNotchPointer); }},
        {"surfaces with a number", R"({"activeSurfaces": ["bezel", 3]})",
         [](const ProPreferences& p) { EXPECT_EQ(p.activeSurfaces, kNotchPointer); }},
        // palettes
        {"unknown palette", R"({"selectedPaletteID": "sparkle"})",
         [](const ProPreferences& p) { EXPECT_EQ(p.selectedPaletteID, "hermes"); }},
        {"agent palette", R"({"selectedPaletteID": "agent"})",
         [](const ProPreferences& p) { EXPECT_EQ(p.selectedPaletteID, "agent"); }},
        {"custom palette", R"({"selectedPaletteID": "custom"})",
         [](const ProPreferences& p) { EXPECT_EQ(p.selectedPaletteID, "custom"); }},
        {"preset known through the engine is kept as written", R"({"selectedPaletteID": " Claude-Code"})",
         [](const ProPreferences& p) { EXPECT_EQ(p.selectedPaletteID, " Claude-Code"); }},
        {"palette of the wrong type", R"({"selectedPaletteID": 4})", nullptr},
        {"custom colours parsed", R"({"customColors": ["#fff", "0xabc", "nope", "12345678"]})",
         [](const ProPreferences& p) {
             // The short form #fff doubles its digits, 0xabc loses its prefix and doubles to
             // #AABBCC, nope is dropped, and 12345678 loses its last two digits. Three colours
             // remain, enough for the minimum of two.
             EXPECT_EQ(p.customColors, (Colors{"#FFFFFF", "#AABBCC", "#123456"}));
         }},
        {"one custom colour is not enough", R"({"customColors": ["#123456", "nope"]})",
         [](const ProPreferences& p) { EXPECT_EQ(p.customColors, Preset::defaultCustomColors()); }},
        {"custom colours not a list", R"({"customColors": "#fff,#000"})", nullptr},
        {"custom colours with a number", R"({"customColors": ["#fff", 0]})", nullptr},
        {"palette overrides",
         R"({"agentPaletteOverrides": {"claude": "  Custom ", "codex": "Grok", "gemini": "agent",
             "grok": "claude", "hermes": "claude-code", "cursor": "", "opencode": "error"}})",
         [](const ProPreferences& p) {
             // Palette ids are trimmed and lowercased, so the padded Custom becomes custom.
             // Dropped are gemini, since agent is no override; grok, which is not a known tool;
             // hermes, because the alias claude-code is not accepted here; and cursor, whose id is
             // empty.
             EXPECT_EQ(p.agentPaletteOverrides, (std::map<std::string, std::string>{
                                                    {"claude", "custom"}, {"codex", "grok"}, {"opencode", "error"}}));
         }},
        {"override of the wrong type", R"({"agentPaletteOverrides": {"claude": 1}})", nullptr},
        {"agent colours",
         R"({"agentCustomColors": {"claude": ["#fff", "zz"], "codex": ["abc", "#123456"],
             "gemini": ["1", "111", "222", "333", "444", "555", "666", "777"], "Claude": ["#fff", "#000"]}})",
         [](const ProPreferences& p) {
             // For claude one readable colour is left, too few, so the entry goes. For gemini the
             // unreadable 1 is skipped and the first six of the seven others are kept. The key
             // Claude is dropped because tool ids match by exact case.
             EXPECT_EQ(p.agentCustomColors,
                       (std::map<std::string, Colors>{
                           {"codex", {"#AABBCC", "#123456"}},
                           {"gemini", {"#111111", "#222222", "#333333", "#444444", "#555555", "#666666"}}}));
         }},
        {"agent colours not lists", R"({"agentCustomColors": {"claude": "#fff"}})", nullptr},
        // event rules
        {"rules repaired",
         R"({"activeSurfaces": ["bezel"], "eventRules": {
              "approval": {"id": "done", "durationMs": 99999, "surfaces": ["window", "NOTCH", "x"]},
              "done": {"paletteID": "sparkle", "enabled": false},
              "sparkle": {"id": "sparkle"}}})",
         [](const ProPreferences& p) {
             // The stored sparkle rule is dropped and the missing error rule is added, which makes
             // three again.
             ASSERT_EQ(p.eventRules.size(), 3u);
             const auto& approval = p.eventRules.at("approval");
             // The key in the map decides, not the id stored inside the rule.
             EXPECT_EQ(approval.id, "approval");
             EXPECT_EQ(approval.durationMs, 15000);
             // Surface words match in any case, so NOTCH counts, and the unknown x is skipped.
             EXPECT_EQ(approval.surfaces, (SurfaceSet{AuraSurface::notch, AuraSurface::window}));
             EXPECT_EQ(approval.paletteID, "agent"); // read as a "done" rule, and "agent" is kept
             // Fields missing from a rule are filled in from the kind its stored id names, before
             // that id is corrected. Here that was done, so the hold that a real approval rule has
             // by default is absent.
             EXPECT_FALSE(approval.holdUntilFocused);
             const auto& done = p.eventRules.at("done");
             EXPECT_FALSE(done.enabled);
             // The unknown palette sparkle falls back to agent, while the rule's own enabled flag
             // is kept.
             EXPECT_EQ(done.paletteID, "agent");
             // A stored rule without surfaces reads as having none; it does not take over the
             // active surfaces as a recreated rule does.
             EXPECT_TRUE(done.surfaces.empty());
             // the missing rule is recreated over the current active surfaces
             EXPECT_EQ(p.eventRules.at("error"),
                       EventRule::defaultRule(VeskEventKind::error, SurfaceSet{AuraSurface::bezel}));
         }},
        {"absent rule keys by kind", R"({"eventRules": {"approval": {"id": "approval"}, "error": {"id": "error"}}})",
         [](const ProPreferences& p) {
             EXPECT_EQ(p.eventRules.at("approval").paletteID, "approval");
             // With the matching id stored, the missing fields take the defaults of the approval
             // kind, in contrast to the case above.
             EXPECT_TRUE(p.eventRules.at("approval").holdUntilFocused);
             EXPECT_EQ(p.eventRules.at("approval").durationMs, 2200);
             EXPECT_EQ(p.eventRules.at("error").paletteID, "error");
             EXPECT_FALSE(p.eventRules.at("error").hapticsEnabled);
         }},
        {"an unreadable rule falls back, the rest is read",
         R"({"isEnabled": false, "activeSurfaces": ["bezel"], "eventRules": {"done": {"enabled": "yes"}}})",
         [](const ProPreferences& p) {
             EXPECT_FALSE(p.isEnabled);
             // One unreadable rule replaces the whole set, and the new set is built over notch and
             // pointer, not over the bezel this file asks for.
             EXPECT_EQ(p.eventRules, EventRule::defaultRules(kNotchPointer));
         }},
        {"rules not an object", R"({"eventRules": ["done"]})",
         [](const ProPreferences& p) { EXPECT_EQ(p.eventRules, EventRule::defaultRules(kNotchPointer)); }},
        {"rule surfaces of the wrong type read as empty", R"({"eventRules": {"done": {"surfaces": "bezel"}}})",
         [](const ProPreferences& p) { EXPECT_TRUE(p.eventRules.at("done").surfaces.empty()); }},
        // pairing and onboarding
        {"pairing from mirroring", R"({"mirrorToPhone": true})",
         [](const ProPreferences& p) { EXPECT_EQ(p.pairingIntent, PairingIntent::granted); }},
        {"unknown pairing word", R"({"mirrorToPhone": false, "pairingIntent": "maybe"})",
         [](const ProPreferences& p) { EXPECT_EQ(p.pairingIntent, PairingIntent::never); }},
        {"explicit pairing word wins", R"({"mirrorToPhone": true, "pairingIntent": "never"})",
         [](const ProPreferences& p) { EXPECT_EQ(p.pairingIntent, PairingIntent::never); }},
        {"onboarding flags follow completion", R"({"hasCompletedOnboarding": true, "hasConfiguredCadence": false})",
         [](const ProPreferences& p) {
             // Completed onboarding turns on the flags that are missing from the file. A stored
             // false, as for hasConfiguredCadence, is respected.
             EXPECT_TRUE(p.hasTestedGlow);
             EXPECT_TRUE(p.hasDismissedSetupChecklist);
             EXPECT_FALSE(p.hasConfiguredCadence);
         }},
        {"onboarding step and machine id", R"({"onboardingStep": 7, "macID": "  ABC \n"})",
         [](const ProPreferences& p) {
             // Steps are limited to 0 to 3: 7 becomes 3 here, and -2 becomes 0 in the next case.
             EXPECT_EQ(p.onboardingStep, 3);
             EXPECT_EQ(p.macID, "ABC");
         }},
        {"negative onboarding step", R"({"onboardingStep": -2})",
         [](const ProPreferences& p) { EXPECT_EQ(p.onboardingStep, 0); }},
        {"machine id of the wrong type", R"({"macID": 5})", [](const ProPreferences& p) { EXPECT_EQ(p.macID, ""); }},
        {"onboarding step with a fraction", R"({"onboardingStep": 1.5})", nullptr},
        // agent sets
        {"agent sets keep built-in agents only",
         R"({"connectedAgentIDs": ["claude", "grok", "Claude", "my-bot"], "verifiedAgentIDs": ["cursor"]})",
         [](const ProPreferences& p) {
             // Ids match exactly, so Claude is dropped for its capital, and grok and my-bot
             // because they are not built-in tools.
             EXPECT_EQ(p.connectedAgentIDs, std::set<std::string>{"claude"});
             EXPECT_EQ(p.verifiedAgentIDs, std::set<std::string>{"cursor"});
         }},
        {"agent set as a string", R"({"connectedAgentIDs": "claude"})", nullptr},
        {"agent set with a null", R"({"verifiedAgentIDs": [null]})", nullptr},
        // custom agents
        {"custom agents repaired and deduplicated",
         R"({"customAgents": [{"displayName": "Night Owl"}, {"displayName": "night-owl", "isLive": true},
                              {"id": "!!"}, {"id": "Bench", "customColors": ["#fff"]}]})",
         [](const ProPreferences& p) {
             // The first entry has no id and gets night-owl from its name. The second arrives at
             // the same id and is dropped, so the first one's isLive stays false. From !! no
             // usable id can be made, and that entry goes too.
             ASSERT_EQ(p.customAgents.size(), 2u);
             EXPECT_EQ(p.customAgents[0].id, "night-owl");
             EXPECT_EQ(p.customAgents[0].displayName, "Night Owl");
             EXPECT_FALSE(p.customAgents[0].isLive);
             EXPECT_EQ(p.customAgents[1].id, "bench");
             // One colour is below the minimum of two, so the agent gets the default pair.
             EXPECT_EQ(p.customAgents[1].customColors, (Colors{"#38BDF8", "#A855F7"}));
         }},
        {"custom agent flag of the wrong type", R"({"customAgents": [{"id": "a", "isLive": "yes"}]})", nullptr},
        {"custom agent that is no object", R"({"customAgents": ["a"]})", nullptr},
        // strict Booleans
        {"isEnabled as a string", R"({"isEnabled": "true"})", nullptr},
        {"haptics as a number", R"({"hapticsEnabled": 1})", nullptr},
        {"completion as a string", R"({"hasCompletedOnboarding": "yes"})", nullptr},
        {"mirroring as a number", R"({"mirrorToPhone": 0})", nullptr},
        {"paired as a string", R"({"hasEverPairedPhone": "no"})", nullptr},
        {"tested glow as a number", R"({"hasTestedGlow": 1})", nullptr},
        {"login nudge as a string", R"({"hasShownLoginNudge": "no"})", nullptr},
        // not preferences at all
        {"empty file", "", nullptr},
        {"garbage", "not json at all", nullptr},
        {"truncated", R"({"isEnabled": false, "activeSurfaces": ["bez)", nullptr},
        {"a list", "[]", nullptr},
        {"null", "null", nullptr},
        {"a string", R"("preferences")", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto decoded = ProPreferences::decode(c.json);
        // A null check marks input that must be rejected as a whole; there is no value to look at,
        // so the loop moves on.
        if (!c.check) {
            EXPECT_FALSE(decoded) << "should be rejected";
            continue;
        }
        // Must be an ASSERT, since the next line dereferences the optional. It ends the whole
        // test, so one unreadable case hides the results of those after it.
        ASSERT_TRUE(decoded) << "should be read";
        c.check(*decoded);
    }
}

TEST_F(PreferencesFileTest, LoadFallsBackToLegacyThenFirstRun) {
    auto first = loadPreferences(base.path());
    EXPECT_EQ(first.source, PreferencesLoad::Source::firstRun);
    EXPECT_EQ(first.value, ProPreferences::initialValue());
    EXPECT_TRUE(first.value.activeSurfaces.empty());
    EXPECT_FALSE(fs::exists(base / "Vivad Ozuv")) << "start-up reading writes nothing";

    // Old settings pass through the same repair as current ones: 100 is raised to the minimum of
    // 300.
    test::writeFile(legacy(), R"({"isEnabled": false, "durationMs": 100})");
    auto fromLegacy = loadPreferences(base.path());
    EXPECT_EQ(fromLegacy.source, PreferencesLoad::Source::legacy);
    EXPECT_FALSE(fromLegacy.value.isEnabled);
    EXPECT_EQ(fromLegacy.value.durationMs, 300);

    // An unreadable current file counts as absent for loading, so the legacy file is tried before
    // the first-run value.
    test::writeFile(current(), R"({"isEnabled": "broken"})");
    EXPECT_EQ(loadPreferences(base.path()).source, PreferencesLoad::Source::legacy);

    std::error_code ec;
    // The save both moves the broken file out of the way and makes the current location win from
    // now on.
    fromLegacy.value.save(current(), ec);
    ASSERT_FALSE(ec);
    EXPECT_EQ(loadPreferences(base.path()).source, PreferencesLoad::Source::current);
    EXPECT_EQ(test::readFile(legacy()), R"({"isEnabled": false, "durationMs": 100})") << "legacy is never written";
}

TEST_F(PreferencesFileTest, RejectedFileIsMovedAsideByTheFirstSave) {
    // The duration as a string is enough to reject the file, though the rest of it is fine.
    // Without the copy made on saving, the user's custom agent would be lost.
    const std::string userBytes = R"({"isEnabled": false, "durationMs": "4000", "customAgents": [{"id": "bot"}]})";
    test::writeFile(current(), userBytes);
    auto load = loadPreferences(base.path());
    ASSERT_EQ(load.source, PreferencesLoad::Source::firstRun);
    EXPECT_EQ(test::readFile(current()), userBytes) << "reading leaves the file alone";

    // the application makes a machine identifier and saves
    load.value.macID = "0F2B1C7E-9A0B-4C2D-8E3F-1A2B3C4D5E6F";
    std::error_code ec;
    load.value.save(current(), ec);
    ASSERT_FALSE(ec) << ec.message();

    // The save, not the load, moves the rejected file aside, under its full name with .corrupt
    // added.
    const fs::path aside = current().string() + ".corrupt";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(test::readFile(aside), userBytes);
    EXPECT_EQ(loadPreferences(base.path()).value.macID, load.value.macID);

    // later saves replace the now readable file and leave the kept copy alone
    load.value.durationMs = 5000;
    load.value.save(current(), ec);
    ASSERT_FALSE(ec);
    // Had the second save moved the file again, the user's bytes would have been overwritten by
    // settings the application wrote itself.
    EXPECT_EQ(test::readFile(aside), userBytes);
    EXPECT_FALSE(fs::exists(current().string() + ".1.corrupt"));

    // a second rejected file never replaces the first kept copy
    test::writeFile(current(), "{ garbage");
    load.value.save(current(), ec);
    ASSERT_FALSE(ec);
    EXPECT_EQ(test::readFile(aside), userBytes);
    // With .corrupt already taken, the next copy gets a number, so both rejected files are still
    // there.
    EXPECT_EQ(test::readFile(current().string() + ".1.corrupt"), "{ garbage");
}

TEST_F(PreferencesFileTest, SymlinkedFileIsWrittenThrough) {
    test::TempDir dotfiles;
    const fs::path real = dotfiles / "vivad" / "preferences.json";
    std::error_code ec;
    // The vivad folder does not exist yet; saving creates the missing parent.
    ProPreferences::defaultValue().save(real, ec);
    ASSERT_FALSE(ec);
    fs::create_directories(current().parent_path());
    fs::create_symlink(real, current());

    auto p = loadPreferences(base.path()).value;
    p.durationMs = 9000;
    p.save(current(), ec);
    ASSERT_FALSE(ec) << ec.message();
    // Renaming a finished file over the path would replace the link itself and leave the real file
    // stale. The save has to follow the link and replace its target.
    EXPECT_TRUE(fs::is_symlink(current()));
    EXPECT_EQ(ProPreferences::decode(test::readFile(real))->durationMs, 9000);

    // a rejected target behind the link is moved aside beside the target
    test::writeFile(real, "[]");
    p.save(current(), ec);
    ASSERT_FALSE(ec);
    EXPECT_TRUE(fs::is_symlink(current()));
    // The copy lies beside the real file, not beside the link.
    EXPECT_EQ(test::readFile(real.string() + ".corrupt"), "[]");
    EXPECT_EQ(ProPreferences::decode(test::readFile(real))->durationMs, 9000);
}

TEST_F(PreferencesFileTest, SaveReportsAFolderThatCannotBeCreated) {
    // A plain file takes the folder's name, so the folder cannot be made. The save has to report
    // that through the error code and leave the file as it was.
    test::writeFile(base / "Vivad Ozuv", "a file where the folder should be");
    std::error_code ec;
    ProPreferences::defaultValue().save(current(), ec);
    EXPECT_TRUE(ec);
    EXPECT_EQ(test::readFile(base / "Vivad Ozuv"), "a file where the folder should be");
}

TEST_F(PreferencesFileTest, SaveNeverMovesAFolderInTheFilesPlace) {
    // Writing a file below current() turns the preferences path itself into a folder.
    test::writeFile(current() / "inside", "keep");
    std::error_code ec;
    ProPreferences::defaultValue().save(current(), ec);
    EXPECT_TRUE(ec);
    EXPECT_EQ(test::readFile(current() / "inside"), "keep");
    // A folder cannot be read as preferences either, but it must not be treated as a rejected
    // file: moving it aside would carry off everything in it.
    EXPECT_FALSE(fs::exists(current().string() + ".corrupt"));
}

TEST_F(PreferencesFileTest, SaveDoesNotNormalise) {
    ProPreferences p;
    // Both values lie outside what reading accepts: 50 is under the minimum of 300 and sparkle is
    // unknown.
    p.durationMs = 50;
    p.selectedPaletteID = "sparkle";
    std::error_code ec;
    p.save(current(), ec);
    ASSERT_FALSE(ec);
    const auto j = nlohmann::json::parse(test::readFile(current()));
    // Repair belongs to decoding. A caller that wants a normal file has to call normalize() before
    // saving, otherwise the odd values are on disk until the next read corrects them.
    EXPECT_EQ(j["durationMs"], 50);
    EXPECT_EQ(j["selectedPaletteID"], "sparkle");
}

TEST(PreferencesNormalize, IsIdempotent) {
    // Chosen to need several repairs at once: the padded GROK, a name that gives the id a-b and so
    // collides with the second agent, and an empty rule map to fill.
    auto p = ProPreferences::decode(R"({"durationMs": 1, "agentPaletteOverrides": {"claude": " GROK "},
        "customAgents": [{"displayName": "A b"}, {"id": "a-b"}], "eventRules": {}})");
    ASSERT_TRUE(p);
    auto again = *p;
    again.normalize();
    // decode() has already normalized, so a second pass must find nothing to change. Otherwise
    // settings could drift each time they are loaded and saved.
    EXPECT_EQ(again, *p);
    EXPECT_EQ(p->customAgents.size(), 1u);
}

} // namespace
} // namespace vo
