#include "app/hooks/ConfigFiles.h"
#include "app/hooks/HookBridgeFlows.h"
#include "app/hooks/HookEditing.h"

#include "platform/fakes/FakeBackgroundOpener.h"
#include "platform/fakes/FakeDialogs.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace vo {
namespace {

namespace fs = std::filesystem;
using namespace AgentHookBridge;
using test::readFile;
using test::writeFile;
using Kind = HookBridgeResult::Kind;

// Connect and disconnect every tool with the real editors on real-shaped configuration files in a temporary home.
class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_.home = tmp_.path();
        ctx_.defaults = &defaults_;
        ctx_.alerts = &alerts_;
        ctx_.folderPanel = &panel_;
        ctx_.clipboard = &clipboard_;
        ctx_.opener = &opener_;
        ctx_.editors = &agentHookEditors();
        ctx_.appBinary = "/usr/bin/vivad-ozuv";
    }
    fs::path h(const std::string& rel) const { return tmp_.path() / rel; }

    HookBridgeResult connectNow(StudioAgent agent) {
        std::optional<HookBridgeResult> result;
        connectAgentWithFeedback(ctx_, agent, false, [&](const HookBridgeResult& r) { result = r; });
        EXPECT_TRUE(result);
        return result.value_or(HookBridgeResult::cancelled());
    }
    HookBridgeResult disconnectNow(StudioAgent agent) {
        std::optional<HookBridgeResult> result;
        disconnectAgent(ctx_, agent, [&](const HookBridgeResult& r) { result = r; });
        EXPECT_TRUE(result);
        return result.value_or(HookBridgeResult::cancelled());
    }

    test::TempDir tmp_;
    FakeUserDefaults defaults_;
    FakeAlertPresenter alerts_;
    FakeFolderPanel panel_;
    FakeClipboard clipboard_;
    FakeBackgroundOpener opener_;
    HookBridgeContext ctx_;
};

struct Fixture {
    StudioAgent agent;
    const char* file;
    const char* content; // none: no file yet
    bool json;
};

const Fixture kFixtures[] = {
    {StudioAgent::claude, ".claude/settings.json",
     R"j({
  "model": "opus",
  "permissions": {"allow": ["Bash(ls:*)", "Read(~/notes/**)"]},
  "hooks": {
    "Stop": [{"hooks": [{"type": "command", "command": "notify-send 'Claude finished'"}]}],
    "PreToolUse": [{"matcher": "Bash", "hooks": [{"type": "command", "command": "~/bin/audit.sh"}]}]
  },
  "env": {"URL": "https://example.com/a/b"}
}
)j",
     true},
    {StudioAgent::gemini, ".gemini/settings.json", R"({"theme": "GitHub", "mcpServers": {"x": {"command": "npx"}}})",
     true},
    {StudioAgent::cursor, ".cursor/hooks.json",
     R"({"version": 1, "hooks": {"stop": [{"command": "./hooks/mine.sh"}]}})", true},
    {StudioAgent::antigravity, ".gemini/config/hooks.json", nullptr, true},
    {StudioAgent::codex, ".codex/config.toml",
     "model = \"o3\"\napproval_policy = \"on-request\"\n\n[mcp_servers.docs]\ncommand = \"npx\"\nargs = [\"-y\", "
     "\"docs-mcp\"]\n",
     false},
    {StudioAgent::hermes, ".hermes/config.yaml",
     "model:\n  default: claude-sonnet\n  provider: anthropic\ntoolsets:\n  - web\n  - terminal\n", false},
    {StudioAgent::opencode, ".config/opencode/plugins/vivad-ozuv-app.js", nullptr, false},
};

TEST_F(RoundTrip, ConnectThenDisconnectRestoresTheUsersContent) {
    for (const auto& f : kFixtures) {
        SCOPED_TRACE(f.file);
        const fs::path file = h(f.file);
        fs::create_directories(file.parent_path());
        if (f.agent == StudioAgent::gemini || f.agent == StudioAgent::antigravity) {
            fs::create_directories(h(".gemini/config"));
            if (!fs::exists(h(".gemini/settings.json"))) writeFile(h(".gemini/settings.json"), "{}\n");
        }
        if (f.content) {
            writeFile(file, f.content);
            ::chmod(file.c_str(), 0600);
        }

        const HookBridgeResult connected = connectNow(f.agent);
        ASSERT_EQ(connected.kind, Kind::connected) << connected.message;
        EXPECT_EQ(connected.path, file.string());
        EXPECT_TRUE(connected.changed);
        const std::string wired = readFile(file);
        EXPECT_TRUE(wired.find(".vivad-ozuv/hook") != std::string::npos ||
                    wired.find("vivadozuv://") != std::string::npos)
            << wired;
        if (f.content) {
            EXPECT_EQ(readFile(AgentHookEditors::backupURLFor(file)), f.content);
            struct stat st {};
            ::stat(file.c_str(), &st);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        } else {
            EXPECT_FALSE(fs::exists(AgentHookEditors::backupURLFor(file)));
        }

        // Connecting again finds the hook in place and writes nothing.
        const auto before = fs::last_write_time(file);
        const HookBridgeResult again = connectNow(f.agent);
        EXPECT_EQ(again.kind, Kind::connected);
        EXPECT_FALSE(again.changed);
        EXPECT_EQ(readFile(file), wired);
        EXPECT_EQ(fs::last_write_time(file), before);

        const HookBridgeResult disconnected = disconnectNow(f.agent);
        EXPECT_EQ(disconnected, HookBridgeResult::disconnected(file.string()));
        if (!f.content) {
            EXPECT_FALSE(fs::exists(file)); // the connect created it, and nothing of the user's is in it
            EXPECT_FALSE(fs::exists(AgentHookEditors::backupURLFor(file)));
        } else if (f.json) {
            EXPECT_EQ(nlohmann::json::parse(readFile(file)), nlohmann::json::parse(f.content));
        } else {
            EXPECT_EQ(readFile(file), f.content);
        }
        EXPECT_TRUE(alerts_.shown.empty());
    }
    EXPECT_TRUE(defaults_.values.empty());
}

TEST_F(RoundTrip, LaunchResyncUpdatesAStaleHookInPlace) {
    fs::create_directories(h(".claude"));
    const std::string stale = R"({"hooks": {"Stop": [{"hooks": [
        {"type": "command", "command": "open -g 'vivadozuv://signal?agent=claude&event=done'", "async": true},
        {"type": "command", "command": "notify-send done"}]}]}, "model": "opus"})";
    writeFile(h(".claude/settings.json"), stale);
    resyncConnectedHooks(ctx_, {"claude"});
    const auto doc = nlohmann::json::parse(readFile(h(".claude/settings.json")));
    const auto& stop = doc["hooks"]["Stop"][0]["hooks"];
    ASSERT_EQ(stop.size(), 2u);
    EXPECT_EQ(stop[0]["command"], "~/.vivad-ozuv/hook claude done");
    EXPECT_EQ(stop[0]["async"], true);
    EXPECT_EQ(stop[1]["command"], "notify-send done");
    EXPECT_EQ(doc["model"], "opus");
    EXPECT_TRUE(doc["hooks"].contains("Notification"));
    EXPECT_EQ(readFile(h(".claude/settings.json.vivad-ozuv.bak")), stale);
}

} // namespace
} // namespace vo
