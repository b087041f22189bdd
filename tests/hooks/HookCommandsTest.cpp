/*
 * Pins the text the hook code writes into agent configurations and the text it recognises there.
 * One group of checks builds command strings from an agent and an event, then turns keys, words
 * and positions back into values. The other feeds in raw configuration text and paths and asks
 * whether they belong to this application, to its older command-line tool or to a Grok folder. The
 * checks share no state and touch no files, so they can run in any order.
 */
#include "app/hooks/HookCommands.h"
#include "app/hooks/HookEditing.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

using namespace AgentHookEditors;

TEST(HookCommands, CommandNamesTheToolKeyAndEventWord) {
    EXPECT_EQ(hookCommand(StudioAgent::claude, HookAgentEvent::done), "~/.vivad-ozuv/hook claude done");
    EXPECT_EQ(hookCommand(StudioAgent::cursor, HookAgentEvent::error), "~/.vivad-ozuv/hook cursor error");
    EXPECT_EQ(hookCommand(StudioAgent::gemini, HookAgentEvent::approval), "~/.vivad-ozuv/hook gemini approval");
    EXPECT_EQ(hermesHookCommand("approval"), "~/.vivad-ozuv/hook hermes approval");
}

TEST(HookCommands, AgentKeysAndEventWordsRoundTripExactly) {
    // Goes through the key and back for each listed agent, so two agents sharing a key would fail
    // here as well as a key that does not parse.
    for (StudioAgent agent : kHookAgents) EXPECT_EQ(hookAgentFromKey(hookAgentKey(agent)), agent);
    for (HookAgentEvent event : kHookAgentEvents) EXPECT_EQ(hookEventFromRawValue(hookEventRawValue(event)), event);
    EXPECT_EQ(hookAgentFromKey("Claude"), std::nullopt);
    EXPECT_EQ(hookAgentFromKey(" claude"), std::nullopt);
    // The word grok is not a key, although Grok files have a check of their own below. In the same
    // way, clear appears in a Hermes command but is not an agent event, so it must not parse as
    // one.
    EXPECT_EQ(hookAgentFromKey("grok"), std::nullopt);
    EXPECT_EQ(hookEventFromRawValue("Done"), std::nullopt);
    EXPECT_EQ(hookEventFromRawValue("clear"), std::nullopt);
}

TEST(HookCommands, HermesTableInOrder) {
    const auto& table = hermesEventCommands();
    // A fatal assertion, because the indexed reads below would run past the end of a shorter
    // table.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], (HermesEventCommand{"on_session_end", "~/.vivad-ozuv/hook hermes done"}));
    EXPECT_EQ(table[1], (HermesEventCommand{"on_human_input_request", "~/.vivad-ozuv/hook hermes approval"}));
    EXPECT_EQ(table[2], (HermesEventCommand{"on_human_input_resolved", "~/.vivad-ozuv/hook hermes clear"}));
}

// The command text decides first, and the position is only the fallback. With "hermes clear" at
// position 0 the result is on_human_input_resolved, although position 0 alone means
// on_session_end. Text without a known event uses the position as an index into the Hermes order,
// and position 7, past the end, falls back to on_session_end.
TEST(HookCommands, AllowlistEventComesFromTheCommandBeforeThePosition) {
    struct Case {
        std::size_t position;
        const char* command;
        const char* event;
    } cases[] = {
        {0, "~/.vivad-ozuv/hook hermes clear", "on_human_input_resolved"},
        {2, "~/.vivad-ozuv/hook hermes done", "on_session_end"},
        {0, "~/.vivad-ozuv/hook hermes approval", "on_human_input_request"},
        {0, "xdg-open 'vivadozuv://clear?agent=hermes'", "on_human_input_resolved"},
        {2, "xdg-open 'vivadozuv://signal?agent=x&event=approval&src=hook'", "on_human_input_request"},
        {1, "xdg-open 'vivadozuv://signal?agent=x&event=done'", "on_session_end"},
        {0, "something else", "on_session_end"},
        {1, "something else", "on_human_input_request"},
        {2, "something else", "on_human_input_resolved"},
        {7, "something else", "on_session_end"},
    };
    for (const auto& c : cases) {
        auto entry = hookEventForCommand(c.position, c.command);
        EXPECT_EQ(entry.size(), 2u);
        EXPECT_EQ(entry["command"], c.command);
        EXPECT_EQ(entry["event"], c.event) << c.command << " @" << c.position;
    }
}

TEST(HookCommands, OwnEntryMarkersAreCaseSensitiveSubstrings) {
    EXPECT_TRUE(isOwnEntryCommand("~/.vivad-ozuv/hook claude done"));
    // The home folder may be written out in full, so the marker has to match in the middle of a
    // path and not only after a tilde.
    EXPECT_TRUE(isOwnEntryCommand("/home/ann/.vivad-ozuv/hook codex done"));
    EXPECT_TRUE(isOwnEntryCommand("xdg-open 'vivadozuv://signal?agent=claude'"));
    EXPECT_TRUE(isOwnEntryCommand("/usr/local/bin/vivadozuv-hook done"));
    EXPECT_FALSE(isOwnEntryCommand("/usr/local/bin/VivadOzuv-Hook done"));
    EXPECT_FALSE(isOwnEntryCommand("notify-send done"));
    EXPECT_FALSE(isOwnEntryCommand(""));
}

// The tool name counts only when white space and an argument follow it, so a bare name, a trailing
// run of spaces, a longer word and a lone number are all rejected. A commented line is skipped,
// but a later line still counts, whether the break is CR LF, a lone CR or the Unicode line
// separator. A rejected occurrence must not end the search: in the "load" case the plug-in file
// name comes first and the real command second.
TEST(LegacyCLIHook, FindsOnlyLiveCommandLinesOfTheOldTool) {
    struct Case {
        const char* text;
        bool found;
    } cases[] = {
        {"vivad-ozuv signal done", true},
        {"  \tvivad-ozuv\t--event done", true},
        {"notify = [\"vivad-ozuv /tmp/x\"]", true},
        {"# vivad-ozuv signal done", false},
        {"   // vivad-ozuv signal done", false},
        {"plugins/vivad-ozuv-app.js", false},
        {"vivad-ozuv 3", false},
        {"run vivad-ozuv", false},
        {"vivad-ozuv   ", false},
        {"vivad-ozuvx done", false},
        {"load vivad-ozuv-app.js then vivad-ozuv signal", true},
        {"first line\r\nvivad-ozuv ping", true},
        {"a\xE2\x80\xA8vivad-ozuv ping", true},
        {"# commented\rvivad-ozuv ping", true},
        {"vivad-ozuv \xC3\xA9t\xC3\xA9", true},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(detectLegacyCLIHook(std::string(c.text)), c.found) << c.text;
    EXPECT_FALSE(detectLegacyCLIHook(std::nullopt));
}

TEST(HookEditing, GrokBuildFilesAreThoseInsideAGrokFolder) {
    EXPECT_TRUE(isGrokBuildFile(std::filesystem::path("/home/ann/.grok/hooks/vivad-ozuv.json")));
    EXPECT_TRUE(isGrokBuildFile(std::filesystem::path("/home/ann/.grok/hooks.json")));
    EXPECT_FALSE(isGrokBuildFile(std::filesystem::path("/home/ann/.cursor/hooks.json")));
    // The folder name is compared as a whole path component, so a name that merely starts with
    // .grok does not match.
    EXPECT_FALSE(isGrokBuildFile(std::filesystem::path("/home/ann/.grokked/hooks.json")));
    EXPECT_FALSE(isGrokBuildFile(std::nullopt));
}

} // namespace
} // namespace vo
