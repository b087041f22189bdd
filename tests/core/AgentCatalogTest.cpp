// The agent catalogue: one row a tool, in StudioAgent's order, and the answers every reader takes from it.
#include "app/core/AgentCatalog.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/Model.h"
#include "app/core/ModelNames.h"
#include "app/core/ShortcutsAction.h"
#include "app/core/SignalQuery.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

#include <regex>
#include <set>

using namespace vo;

namespace {

// Holds the catalogue against the enum's own metadata. The sizes are asserted first, because the
// loop looks up a row for each agent and compares its key with the enumerator's name. A new agent
// therefore needs an enumerator, an entry in kAllStudioAgents and a row together.
TEST(AgentCatalog, OneRowPerToolInOrderWithKeysNamingOneToolEach) {
    const QMetaEnum names = QMetaEnum::fromType<StudioAgent>();
    ASSERT_EQ(agentCatalog().size(), kAllStudioAgents.size());
    ASSERT_EQ(static_cast<std::size_t>(names.keyCount()), kAllStudioAgents.size());
    // Shared by all the rows: a key or key form that appears twice, in two rows or within one,
    // fails the insert below.
    std::set<std::string_view> keys;
    for (StudioAgent agent : kAllStudioAgents) {
        const AgentCatalogRow& row = catalogRow(agent);
        EXPECT_EQ(row.key, names.valueToKey(static_cast<int>(agent)));
        EXPECT_EQ(studioAgentFromRaw(row.key), agent);
        EXPECT_FALSE(row.label.empty() || row.shortName.empty() || row.fileWord.empty()) << row.key;
        EXPECT_TRUE(isKnownPaletteID(row.palette)) << row.key;
        EXPECT_FALSE(row.symbol.empty()) << row.key;
        EXPECT_FALSE(row.candidateFolders.empty()) << row.key;
        for (std::string_view key : row.keyForms) EXPECT_EQ(studioAgentForKey(key), agent) << key;
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        for (std::string_view key : row.keyForms) EXPECT_TRUE(keys.insert(key).second) << key;
        // A prompt names only what askAgentPrompt fills in.
        const std::string prompt(row.prompt);
        // The iterator walks `prompt`, a named copy that lives as long as the loop. A mark is
        // capital letters between two @ signs, so a misspelt "@DONNE@" would be found here and
        // reported with its row.
        const std::regex mark("@[A-Z]+@");
        for (auto it = std::sregex_iterator(prompt.begin(), prompt.end(), mark); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(std::set<std::string>({"@DONE@", "@APPROVAL@", "@ERROR@", "@FOLDER@", "@LINK@", "@OPENER@"})
                            .count(it->str()))
                << row.key << ": " << it->str();
    }
}

TEST(AgentCatalog, ReadersAnswerFromTheRows) {
    struct KeyCase {
        const char* key;
        // No value means that the key names no built-in tool. Case and outer spaces are ignored,
        // and "grok build" is accepted with a hyphen, an underscore or no separator, while "grok"
        // alone matches nothing.
        std::optional<StudioAgent> agent;
    } keys[] = {
        {"claude", StudioAgent::claude},
        {" Cursor ", StudioAgent::cursor},
        {"GROK-BUILD", StudioAgent::cursor},
        {"grok_build", StudioAgent::cursor},
        {"grokbuild", StudioAgent::cursor},
        {"grok", std::nullopt},
        {"openai", std::nullopt},
        {"", std::nullopt},
    };
    for (const KeyCase& c : keys) EXPECT_EQ(studioAgentForKey(c.key), c.agent) << c.key;

    struct NameCase {
        const char* spoken;
        // Unlike studioAgentForKey, this reader gives an id for each text here: a blank becomes
        // "hermes", and an unknown "My Tool" becomes "mytool". The two can differ on the same
        // word: "grokbuild" stays an id of its own here but is cursor above, and "open-ai" is
        // codex here while "openai" above names no tool.
        const char* key;
    } spoken[] = {
        {"Claude Code", "claude"}, {"claude_cli", "claude"},  {"Gemini CLI", "gemini"}, {"ChatGPT", "codex"},
        {"open-ai", "codex"},      {"Codex CLI", "codex"},    {"AGY", "antigravity"},   {"Grok Build", "grokbuild"},
        {"grok", "grok"},          {"Open Code", "opencode"}, {"", "hermes"},           {"  ", "hermes"},
        {"My Tool", "mytool"},
    };
    for (const NameCase& c : spoken) EXPECT_EQ(normalizedAgentID(c.spoken), c.key) << c.spoken;

    EXPECT_EQ(agentBundleIdentifier(" Antigravity ", std::nullopt), "com.google.antigravity");
    EXPECT_EQ(agentBundleIdentifier("cursor", std::nullopt), "com.todesktop.230313mzl4w4u92");
    EXPECT_EQ(agentBundleIdentifier("hermes", std::nullopt), "com.nousresearch.hermes");
    // No identifier here, although studioAgentForKey takes the same key to cursor, which has one.
    EXPECT_EQ(agentBundleIdentifier("grokbuild", std::nullopt), std::nullopt);
    EXPECT_EQ(agentBundleIdentifier("claude", std::nullopt), std::nullopt);

    // A row with several candidate folders has them joined by "or"; a row with one shows it alone.
    EXPECT_EQ(agentFolderHint(catalogRow(StudioAgent::cursor)), "~/.cursor or ~/.grok");
    EXPECT_EQ(agentFolderHint(catalogRow(StudioAgent::opencode)), "~/.config/opencode");
    // A palette id need not match the tool's key.
    EXPECT_EQ(defaultAgentPalette(StudioAgent::opencode), "grok");
    EXPECT_EQ(builtInAgentLabel(StudioAgent::gemini), "Gemini CLI");

    // These keys are not all tool names: company names and "waiting" have labels of their own. An
    // unknown key such as "night owl" has its words capitalised.
    struct LabelCase {
        const char* key;
        const char* label;
    } labels[] = {{"anthropic", "Claude"},  {"agy", "Antigravity"}, {"xai", "Grok"},
                  {"waiting", "Attention"}, {"google", "Gemini"},   {"night owl", "Night Owl"}};
    for (const LabelCase& c : labels) EXPECT_EQ(signalAgentLabel(c.key, std::nullopt, {}), c.label) << c.key;
}

} // namespace
