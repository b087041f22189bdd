// The editor of each tool behind the interface the flows call.
#include "EditorTestSupport.h"
#include "app/hooks/CodexNotifyEditor.h"
#include "app/hooks/HermesYamlEditor.h"
#include "app/hooks/JsonHookEditors.h"
#include "app/hooks/OpenCodePlugin.h"
#include "app/hooks/SetupPrompts.h"

#include <gtest/gtest.h>

using namespace vo;
using namespace vo::AgentHookEditors;
namespace fs = std::filesystem;

// The expected results come from calling each tool's editor directly, so the test proves the
// routing through the interface and not the text the editors write. Each row starts from no file,
// then feeds the applied text back into removal with the same agent and path.
TEST(EditorDispatch, EachToolGetsItsOwnEditor) {
    const HookEditing& editors = agentHookEditors();
    HookBridgeContext ctx;
    ctx.home = "/home/a";
    ctx.environment = {{"XDG_CONFIG_HOME", "/home/a/cfg"}};
    struct Row {
        StudioAgent agent;
        std::optional<fs::path> file;
        HookEditResult expected;
    };
    // The cursor agent has three rows because the path decides its editor. A file under
    // .grok/hooks gets the grouped format with the Grok events, while .cursor/hooks.json and a
    // missing path both get the Cursor format.
    const Row rows[] = {
        {StudioAgent::antigravity, std::nullopt, applyAntigravityHooks(std::nullopt, StudioAgent::antigravity)},
        {StudioAgent::hermes, std::nullopt, applyHermesHooks(std::nullopt)},
        {StudioAgent::claude, std::nullopt, applyGroupedHooks(std::nullopt, StudioAgent::claude, claudeCodeEvents())},
        {StudioAgent::codex, std::nullopt, applyCodexNotify(std::nullopt, StudioAgent::codex)},
        {StudioAgent::cursor, fs::path("/home/a/.grok/hooks/vivad-ozuv.json"),
         applyGroupedHooks(std::nullopt, StudioAgent::cursor, grokBuildEvents())},
        {StudioAgent::cursor, fs::path("/home/a/.cursor/hooks.json"),
         applyCursorHooks(std::nullopt, StudioAgent::cursor)},
        {StudioAgent::cursor, std::nullopt, applyCursorHooks(std::nullopt, StudioAgent::cursor)},
        {StudioAgent::gemini, std::nullopt, applyGroupedHooks(std::nullopt, StudioAgent::gemini, geminiCLIEvents())},
        {StudioAgent::opencode, std::nullopt,
         applyOpenCodePlugin(std::nullopt, StudioAgent::opencode, openCodeAppBinary())},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(hookAgentKey(row.agent)));
        const auto applied = editors.applyHook(std::nullopt, row.agent, row.file);
        EXPECT_EQ(applied, row.expected);
        // Removal works on this text, so the test stops here if the apply gave no new text.
        ASSERT_EQ(applied.kind, HookEditResult::Kind::updated);
        // What the tool's editor wrote, its removal takes out again.
        const auto removed = editors.removeHook(applied.text, row.agent, row.file);
        // OpenCode's hook is a whole plug-in file, so removal asks for the file to be deleted. The
        // other tools share their file with the user's settings and get edited text back.
        if (row.agent == StudioAgent::opencode) {
            EXPECT_EQ(removed, HookEditResult::deleteFile());
        } else {
            ASSERT_EQ(removed.kind, HookEditResult::Kind::updated);
            EXPECT_EQ(removed.text.find(".vivad-ozuv/hook"), std::string::npos) << removed.text;
        }
        EXPECT_EQ(editors.askAgentPrompt(ctx, row.agent), askAgentPrompt(ctx, row.agent));
    }
    // The plug-in written by the application runs the application's own binary.
    EXPECT_NE(openCodeAppBinary(), "");
}
