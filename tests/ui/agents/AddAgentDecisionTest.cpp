/*
 * Checks how a name typed into the add sheet, with its palette choices, turns into one of three
 * outcomes: a custom harness, a built-in tool or the universal prompt. Requests built by named()
 * go through decideAddAgent with a lookup that plays the stored harnesses. The decision that comes
 * back carries the toast, the prompt's name and appearance, and a harness to store or an override
 * for the tool. No store or clipboard takes part, and the last test checks the name matching by
 * itself.
 */
#include "app/ui/agents/AddAgentDecision.h"

#include "app/ui/agents/AgentNames.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

using Kind = AddAgentDecision::Kind;

// The defaults describe a sheet whose palette was left alone: a palette and colours are filled in
// although paletteTouched is false, which lets a test show that such values are not saved for a
// built-in tool.
AddAgentRequest named(std::string name, bool touched = false, std::string palette = "hermes") {
    AddAgentRequest r;
    r.name = std::move(name);
    r.paletteID = std::move(palette);
    r.colorHexes = {"#FFFFFF", "#BAE6FD"};
    r.paletteTouched = touched;
    return r;
}

// Finds no stored harness under any key, so no name can clash.
const auto none = [](const std::string&) -> std::optional<CustomAgent> { return std::nullopt; };

TEST(AddAgentDecision, NamesDecideHarnessBuiltInOrUniversal) {
    struct Row {
        const char* name;
        Kind kind;
        std::optional<StudioAgent> agent;
        const char* slug;
        const char* toast;
    };
    // The slug follows the typed name even for a built-in tool: Claude Code gives claude-code
    // while the agent is claude. A name that leaves an empty slug, such as !!!, falls to the
    // universal prompt. U+2068 and U+2069 isolate the user's own name, so right-to-left text in it
    // cannot reorder the sentence around it.
    const Row rows[] = {
        {"  My Bot  ", Kind::customHarness, std::nullopt, "my-bot", "Prompt copied — paste it into \u2068My Bot\u2069"},
        {"Windsurf", Kind::customHarness, std::nullopt, "windsurf",
         "Prompt copied — paste it into \u2068Windsurf\u2069"},
        {"Claude", Kind::builtIn, StudioAgent::claude, "claude", "Claude Code is built in — prompt copied."},
        {"Claude Code", Kind::builtIn, StudioAgent::claude, "claude-code", "Claude Code is built in — prompt copied."},
        {"Grok Build", Kind::builtIn, StudioAgent::cursor, "grok-build", "Grok Build is built in — prompt copied."},
        {"grok_build", Kind::builtIn, StudioAgent::cursor, "grok-build", "Grok Build is built in — prompt copied."},
        {"Cursor", Kind::builtIn, StudioAgent::cursor, "cursor", "Grok Build is built in — prompt copied."},
        {"gemini cli", Kind::builtIn, StudioAgent::gemini, "gemini-cli", "Gemini CLI is built in — prompt copied."},
        {"Open Code", Kind::builtIn, StudioAgent::opencode, "open-code", "OpenCode is built in — prompt copied."},
        {"!!!", Kind::universal, std::nullopt, "", "Universal setup prompt copied — paste it into any harness."},
        {"", Kind::universal, std::nullopt, "", "Universal setup prompt copied — paste it into any harness."},
        {" \n ", Kind::universal, std::nullopt, "", "Universal setup prompt copied — paste it into any harness."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const AddAgentDecision d = decideAddAgent(named(row.name), none);
        EXPECT_EQ(d.kind, row.kind);
        EXPECT_EQ(d.agent, row.agent);
        EXPECT_EQ(d.slug, row.slug);
        EXPECT_EQ(d.toast, row.toast);
    }
}

TEST(AddAgentDecision, NamedHarnessCarriesTheSheetsChoices) {
    AddAgentRequest r = named("  My Bot  ", true, "custom");
    r.symbolName = "cpu";
    r.colorHexes = {"#112233", "#abcdef"};
    const AddAgentDecision d = decideAddAgent(r, none);
    ASSERT_EQ(d.kind, Kind::customHarness);
    EXPECT_EQ(d.harness.id, "my-bot");
    EXPECT_EQ(d.harness.displayName, "My Bot");
    EXPECT_EQ(d.harness.paletteID, "custom");
    // The harness to be stored gets its colours in upper case, while promptColors below keeps
    // #abcdef as it was typed.
    EXPECT_EQ(d.harness.customColors, (std::vector<std::string>{"#112233", "#ABCDEF"}));
    EXPECT_EQ(d.harness.symbolName, "cpu");
    EXPECT_FALSE(d.harness.isLive);
    EXPECT_TRUE(d.harness.promptCopied);
    EXPECT_EQ(d.promptName, "My Bot");
    EXPECT_EQ(d.promptPalette, "custom");
    EXPECT_EQ(d.promptColors, (std::vector<std::string>{"#112233", "#abcdef"}));

    // A catalogue palette sends no colours.
    const AddAgentDecision catalogue = decideAddAgent(named("My Bot", true, "codex"), none);
    EXPECT_EQ(catalogue.promptPalette, "codex");
    EXPECT_EQ(catalogue.promptColors, std::nullopt);
}

// A stored harness wins over the sheet: "my bot" slugs to my-bot, which the lookup knows, so the
// prompt takes the saved name and custom colours and not the codex palette just picked. The toast
// alone keeps the name as typed.
TEST(AddAgentDecision, KeyClashPromptsWithTheStoredAppearance) {
    CustomAgent stored;
    stored.id = "my-bot";
    stored.displayName = "My Bot";
    stored.paletteID = "custom";
    stored.customColors = {"#010203", "#040506"};
    const auto lookup = [&](const std::string& key) -> std::optional<CustomAgent> {
        if (key == "my-bot") return stored;
        return std::nullopt;
    };
    const AddAgentDecision d = decideAddAgent(named("my bot", true, "codex"), lookup);
    ASSERT_EQ(d.kind, Kind::customHarness);
    EXPECT_EQ(d.promptName, "My Bot");
    EXPECT_EQ(d.promptPalette, "custom");
    EXPECT_EQ(d.promptColors, (std::vector<std::string>{"#010203", "#040506"}));
    EXPECT_EQ(d.toast, "Prompt copied — paste it into \u2068my bot\u2069");

    // The lookup captures stored by reference, so this change reaches the next call. customColors
    // is still filled, yet a catalogue palette keeps it out of the prompt.
    stored.paletteID = "claude";
    const AddAgentDecision catalogue = decideAddAgent(named("My Bot", true, "custom"), lookup);
    EXPECT_EQ(catalogue.promptPalette, "claude");
    EXPECT_EQ(catalogue.promptColors, std::nullopt);
}

// Without a touched palette both overrides stay empty, so adding a built-in tool by name does not
// replace colours it already has. A catalogue palette is saved by its id alone; custom needs the
// colours too.
TEST(AddAgentDecision, BuiltInToolGetsTheSheetsPaletteOnlyWhenTouched) {
    const AddAgentDecision untouched = decideAddAgent(named("Claude"), none);
    EXPECT_EQ(untouched.overridePalette, std::nullopt);
    EXPECT_EQ(untouched.overrideColors, std::nullopt);

    const AddAgentDecision catalogue = decideAddAgent(named("Claude", true, "codex"), none);
    EXPECT_EQ(catalogue.overridePalette, "codex");
    EXPECT_EQ(catalogue.overrideColors, std::nullopt);
    EXPECT_EQ(catalogue.toast, "Claude Code is built in — colors saved and prompt copied.");

    AddAgentRequest custom = named("codex", true, "custom");
    custom.colorHexes = {"#112233", "#445566"};
    const AddAgentDecision colours = decideAddAgent(custom, none);
    EXPECT_EQ(colours.agent, StudioAgent::codex);
    EXPECT_EQ(colours.overridePalette, "custom");
    EXPECT_EQ(colours.overrideColors, (std::vector<std::string>{"#112233", "#445566"}));
}

// An empty name leaves promptName unset, but the palette and colours picked in the sheet still
// travel with the prompt.
TEST(AddAgentDecision, UniversalPromptKeepsTheChosenAppearance) {
    AddAgentRequest r = named("", true, "custom");
    r.colorHexes = {"#112233", "#445566"};
    const AddAgentDecision d = decideAddAgent(r, none);
    EXPECT_EQ(d.promptName, std::nullopt);
    EXPECT_EQ(d.promptPalette, "custom");
    EXPECT_EQ(d.promptColors, r.colorHexes);
}

// Case, hyphens and a missing space make no difference, but the whole name has to match: Claude
// Desktop is not taken for Claude.
TEST(AgentNames, BuiltInNamesInAnySpelling) {
    EXPECT_EQ(builtInAgentNamed("CLAUDE-code"), StudioAgent::claude);
    EXPECT_EQ(builtInAgentNamed("grokbuild"), StudioAgent::cursor);
    EXPECT_EQ(builtInAgentNamed("hermes"), StudioAgent::hermes);
    EXPECT_EQ(builtInAgentNamed("Antigravity"), StudioAgent::antigravity);
    EXPECT_EQ(builtInAgentNamed("Claude Desktop"), std::nullopt);
    EXPECT_EQ(builtInAgentNamed(""), std::nullopt);
    EXPECT_EQ(agentFolderHint(StudioAgent::antigravity), "~/.gemini/config");
    EXPECT_EQ(agentShortName(StudioAgent::gemini), "Gemini");
}

} // namespace
} // namespace vo
