// The connect and disconnect flows with the real editors, on real-shaped configuration files in a temporary home:
// connect wires the hook, a second connect changes nothing, disconnect gives the user's content back.
#include "EditorTestSupport.h"
#include "RealEditorsHome.h"
#include "app/hooks/HookBridgeFlows.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

using namespace vo;
namespace fs = std::filesystem;
using Kind = HookBridgeResult::Kind;

namespace {

struct Tool {
    const char* name;
    StudioAgent agent;
    const char* folder;   // created under the home folder
    const char* file;     // the configuration file, relative to the home folder
    std::string original; // the user's content ("" : no file)
    bool json;            // compared as JSON documents (our JSON output is reformatted)
};

using Home = test::RealEditorsHome;

} // namespace

TEST(RealEditorsRoundTrip, ConnectTwiceThenDisconnectForEveryTool) {
    const Tool tools[] = {
        {"claude", StudioAgent::claude, ".claude", ".claude/settings.json",
         R"({"model":"opus","hooks":{"PreToolUse":[{"matcher":"Bash","hooks":[{"type":"command","command":"lint"}]}]}})",
         true},
        {"gemini", StudioAgent::gemini, ".gemini", ".gemini/settings.json", R"({"theme":"dark"})", true},
        {"antigravity", StudioAgent::antigravity, ".gemini/config", ".gemini/config/hooks.json",
         R"({"Stop":[{"command":"say hi"}]})", true},
        {"cursor", StudioAgent::cursor, ".cursor", ".cursor/hooks.json",
         R"({"version":1,"hooks":{"stop":[{"command":"say hi"}]}})", true},
        {"grok", StudioAgent::cursor, ".grok", ".grok/hooks/vivad-ozuv.json", "", true},
        {"codex", StudioAgent::codex, ".codex", ".codex/config.toml", "model = \"o3\"\n\n[tui]\nnotifications = true\n",
         false},
        {"hermes", StudioAgent::hermes, ".hermes", ".hermes/config.yaml", "# mine\nmodel: x\n", false},
        {"opencode", StudioAgent::opencode, ".config/opencode", ".config/opencode/plugins/vivad-ozuv-app.js", "",
         false},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.name);
        Home home;
        const fs::path file = home.tmp / tool.file;
        fs::create_directories(home.tmp / tool.folder);
        if (!tool.original.empty()) test::writeFile(file, tool.original);

        const auto first = home.connect(tool.agent);
        ASSERT_EQ(first.kind, Kind::connected) << first.message;
        EXPECT_TRUE(first.changed);
        const std::string wired = test::readFile(file);
        EXPECT_NE(
            wired.find(tool.agent == StudioAgent::opencode ? "vivadozuv://signal?agent=${AGENT}" : ".vivad-ozuv/hook"),
            std::string::npos);

        const auto second = home.connect(tool.agent);
        ASSERT_EQ(second.kind, Kind::connected);
        EXPECT_FALSE(second.changed);
        EXPECT_EQ(test::readFile(file), wired);

        EXPECT_EQ(home.disconnect(tool.agent).kind, Kind::disconnected);
        if (tool.original.empty() && tool.agent == StudioAgent::opencode) {
            EXPECT_FALSE(fs::exists(file));
        } else if (tool.json) {
            const std::string back = test::readFile(file);
            EXPECT_EQ(nlohmann::json::parse(back),
                      nlohmann::json::parse(tool.original.empty() ? std::string("{}") : tool.original));
        } else {
            EXPECT_EQ(test::readFile(file), tool.original);
        }
    }
}

TEST(RealEditorsRoundTrip, HermesAllowlistAndProfilesFollowTheConnection) {
    Home home;
    const fs::path hermes = home.tmp / ".hermes";
    fs::create_directories(hermes / "profiles" / "work");
    test::writeFile(hermes / "config.yaml", "model: x\n");
    test::writeFile(hermes / "shell-hooks-allowlist.json", R"({"approvals":[{"command":"ls","event":"x"}]})");

    const auto connected = home.connect(StudioAgent::hermes);
    ASSERT_EQ(connected.kind, Kind::connected);
    EXPECT_TRUE(connected.allowlistUpdated);
    EXPECT_FALSE(connected.allowlistFailed);
    EXPECT_EQ(connected.profilesSynced, 1);
    const auto allowlist = nlohmann::json::parse(test::readFile(hermes / "shell-hooks-allowlist.json"));
    EXPECT_EQ(allowlist["approvals"].size(), 4u);
    EXPECT_TRUE(fs::exists(hermes / "profiles" / "work" / "config.yaml"));
    EXPECT_TRUE(fs::exists(hermes / "profiles" / "work" / "shell-hooks-allowlist.json"));

    ASSERT_EQ(home.disconnect(StudioAgent::hermes).kind, Kind::disconnected);
    EXPECT_EQ(nlohmann::json::parse(test::readFile(hermes / "shell-hooks-allowlist.json")),
              nlohmann::json::parse(R"({"approvals":[{"command":"ls","event":"x"}]})"));
    EXPECT_EQ(test::readFile(hermes / "config.yaml"), "model: x\n");
    EXPECT_EQ(test::readFile(hermes / "profiles" / "work" / "config.yaml"), "");
}
