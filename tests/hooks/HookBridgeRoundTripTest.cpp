/*
 * Runs the connect, disconnect and launch resync flows with the real editors against configuration
 * files in a temporary home, while fakes stand in for dialogs, clipboard, defaults and the opener.
 * Each test writes a starting file, passes the shared context to a flow, then checks both the
 * reported result and what is on disk: content, backup, permissions or modification time. Files
 * the user wrote must come back after a disconnect, and a resync may change only entries it
 * recognises as its own.
 */
#include "app/hooks/ConfigFiles.h"
#include "app/hooks/HookBridgeFlows.h"
#include "app/hooks/CodexNotifyEditor.h"
#include "app/hooks/HookEditing.h"
#include "app/hooks/HookGrants.h"
#include "app/hooks/LaunchResync.h"

#include "platform/fakes/FakeBackgroundOpener.h"
#include "platform/fakes/FakeDialogs.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QObject>

#include <optional>
#include <thread>

#include <sys/stat.h>

namespace vo {
namespace {

namespace fs = std::filesystem;
using namespace AgentHookBridge;
using test::readFile;
using test::writeFile;
using BridgeKind = HookBridgeResult::Kind;

// Takes the expected line from the editor itself, so the resync cases follow its current form. It
// comes without a line end, which is why the cases add one.
std::string codexNotifyLineForTest() { return AgentHookEditors::codexNotifyLine(StudioAgent::codex); }

// Connect and disconnect every tool with the real editors on real-shaped configuration files in a temporary home.
class RoundTrip : public ::testing::Test {
protected:
    // The context stores plain pointers into this fixture. GoogleTest builds a new fixture for
    // each test, so stored defaults and shown alerts never carry over from one test to another.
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

    // The callback writes to a local by reference, so the flow has to report before it returns. If
    // it did not, the expectation fails and the cancelled result stands in, which spares the
    // caller from reading an empty optional.
    HookBridgeResult connectNow(StudioAgent agent) {
        std::optional<HookBridgeResult> result;
        connectAgentWithFeedback(ctx_, agent, false, [&](const HookBridgeResult& r) { result = r; });
        EXPECT_TRUE(result);
        return result.value_or(HookBridgeResult::cancelled());
    }
    // Relies on the same immediate callback as connectNow.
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
    // Declared after the objects it points to, so it is destroyed before them.
    HookBridgeContext ctx_;
};

struct ToolConfig {
    StudioAgent agent;
    const char* file;
    const char* content; // none: no file yet
    // Selects the final comparison: parsed values when true, exact bytes when false.
    bool json;
};

const ToolConfig kToolConfigs[] = {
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
    for (const auto& f : kToolConfigs) {
        SCOPED_TRACE(f.file);
        const fs::path file = h(f.file);
        fs::create_directories(file.parent_path());
        // Both tools live under .gemini. The existence check keeps the file of an earlier row; for
        // Gemini itself the "{}" is replaced by the row's content just below.
        if (f.agent == StudioAgent::gemini || f.agent == StudioAgent::antigravity) {
            fs::create_directories(h(".gemini/config"));
            if (!fs::exists(h(".gemini/settings.json"))) writeFile(h(".gemini/settings.json"), "{}\n");
        }
        if (f.content) {
            // Owner-only permissions are set before connecting so that the later check can tell
            // whether the edit widened them.
            writeFile(file, f.content);
            ::chmod(file.c_str(), 0600);
        }

        const HookBridgeResult connected = connectNow(f.agent);
        // A failed assertion leaves the whole test, so the remaining tools are not tried.
        ASSERT_EQ(connected.kind, BridgeKind::connected) << connected.message;
        EXPECT_EQ(connected.path, file.string());
        EXPECT_TRUE(connected.changed);
        const std::string wired = readFile(file);
        EXPECT_TRUE(wired.find(".vivad-ozuv/hook") != std::string::npos ||
                    wired.find("vivadozuv://") != std::string::npos)
            << wired;
        if (f.content) {
            // The backup must hold the bytes from before the edit, not the wired version.
            EXPECT_EQ(readFile(AgentHookEditors::backupURLFor(file)), f.content);
            struct stat st {};
            ::stat(file.c_str(), &st);
            // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        } else {
            EXPECT_FALSE(fs::exists(AgentHookEditors::backupURLFor(file)));
        }

        // Connecting again finds the hook in place and writes nothing.
        const auto before = fs::last_write_time(file);
        const HookBridgeResult again = connectNow(f.agent);
        EXPECT_EQ(again.kind, BridgeKind::connected);
        EXPECT_FALSE(again.changed);
        EXPECT_EQ(readFile(file), wired);
        // Equal content alone would also pass if the same bytes had been written again; the
        // unchanged modification time rules that out.
        EXPECT_EQ(fs::last_write_time(file), before);

        const HookBridgeResult disconnected = disconnectNow(f.agent);
        EXPECT_EQ(disconnected, HookBridgeResult::disconnected(file.string()));
        if (!f.content) {
            EXPECT_FALSE(fs::exists(file)); // the connect created it, and nothing of the user's is in it
            EXPECT_FALSE(fs::exists(AgentHookEditors::backupURLFor(file)));
        } else if (f.json) {
            // Parsing ignores spacing and the order of object keys, but array order still counts,
            // so the user's hooks must keep their sequence.
            EXPECT_EQ(nlohmann::json::parse(readFile(file)), nlohmann::json::parse(f.content));
        } else {
            EXPECT_EQ(readFile(file), f.content);
        }
        EXPECT_TRUE(alerts_.shown.empty());
    }
    // Checked once after the last tool, so an entry that any connect stored and its disconnect
    // left behind shows up here.
    EXPECT_TRUE(defaults_.values.empty());
}

TEST_F(RoundTrip, LaunchResyncUpdatesAStaleHookInPlace) {
    fs::create_directories(h(".claude"));
    // One group holds an outdated command of ours, with an extra async flag, next to a command of
    // the user's. The resync has to tell them apart by command, not by group.
    const std::string stale = R"({"hooks": {"Stop": [{"hooks": [
        {"type": "command", "command": "open -g 'vivadozuv://signal?agent=claude&event=done'", "async": true},
        {"type": "command", "command": "notify-send done"}]}]}, "model": "opus"})";
    writeFile(h(".claude/settings.json"), stale);
    resyncConnectedHooks(ctx_, {"claude"});
    const auto doc = nlohmann::json::parse(readFile(h(".claude/settings.json")));
    const auto& stop = doc["hooks"]["Stop"][0]["hooks"];
    // Guards the indexing below, since operator[] on a const json array does not check its range.
    ASSERT_EQ(stop.size(), 2u);
    // The agent and event of the old address, claude and done, are now arguments of the hook
    // command. Position and async flag stay, so only the command text was replaced.
    EXPECT_EQ(stop[0]["command"], "~/.vivad-ozuv/hook claude done");
    EXPECT_EQ(stop[0]["async"], true);
    EXPECT_EQ(stop[1]["command"], "notify-send done");
    EXPECT_EQ(doc["model"], "opus");
    // The stale file had only Stop, so the resync also adds events that were absent.
    EXPECT_TRUE(doc["hooks"].contains("Notification"));
    EXPECT_EQ(readFile(h(".claude/settings.json.vivad-ozuv.bak")), stale);
}

// The launch resync brings only a notify line that is exactly one of ours up to date. A line the user wrote around
// our hook (Codex allows one notify program, so users chain) stays byte for byte, and the card is told why.
TEST_F(RoundTrip, LaunchResyncLeavesAUsersOwnNotifyLineAlone) {
    const std::string current = codexNotifyLineForTest();
    struct Case {
        const char* name;
        std::string text;
        std::string after; // the file after the resync
        bool noted;
    };
    // Our command is here, but inside a longer shell string, so the line is not exactly ours. The
    // CRLF line ends would reveal a rewrite that normalised them.
    const std::string chain = "model = \"o3\"\r\nnotify = [\"sh\", \"-c\", \"notify-send Codex done; "
                              "~/.vivad-ozuv/hook codex done \\\"$1\\\"\"]\r\n";
    // In the last case the five lines of the array collapse into the one current line, while the
    // model line above and the [tui] table below stay put.
    const Case cases[] = {
        {"a chain of the user's own", chain, chain, true},
        {"the current line", "model = 1\n" + current + "\n", "model = 1\n" + current + "\n", false},
        {"an earlier line of ours, spread over lines",
         "model = 1\nnotify = [\n  \"/bin/sh\",\n  \"-c\",\n  \"~/.vivad-ozuv/hook codex done\",\n]\n[tui]\n",
         "model = 1\n" + current + "\n[tui]\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears any backup of an earlier case, which would otherwise spoil the backup check
        // below.
        fs::remove_all(h(".codex"));
        fs::create_directories(h(".codex"));
        writeFile(h(".codex/config.toml"), c.text);
        const ResyncNotes notes = resyncConnectedHooks(ctx_, {"codex"});
        EXPECT_EQ(readFile(h(".codex/config.toml")), c.after);
        // A backup exists exactly when the text changed, which here means only in the last case.
        EXPECT_EQ(fs::exists(h(".codex/config.toml.vivad-ozuv.bak")), c.text != c.after);
        if (c.noted) {
            ASSERT_EQ(notes.count("codex"), 1u);
            EXPECT_NE(notes.at("codex").find("leaves it exactly as you wrote it"), std::string::npos);
        } else {
            EXPECT_TRUE(notes.empty());
        }
    }
}

// At launch the resync runs on a worker thread; its notes, and a configuration path it stores, arrive on the
// caller's thread.
TEST_F(RoundTrip, LaunchResyncRunsInTheBackgroundAndReportsBack) {
    fs::create_directories(h(".codex"));
    const std::string chain = "notify = [\"sh\", \"-c\", \"say done; ~/.vivad-ozuv/hook codex done\"]\n";
    writeFile(h(".codex/config.toml"), chain);
    // A Grok Build hook still in the shared legacy file: the migration stores the new file's path.
    fs::create_directories(h(".grok"));
    writeFile(
        h(".grok/hooks.json"),
        R"({"hooks": {"Stop": [{"hooks": [{"type": "command", "command": "~/.vivad-ozuv/hook cursor done"}]}]}})");
    // Shows the key starts unset, so the path found at the end must come from this resync.
    ASSERT_EQ(defaults_.value(configPathKey(StudioAgent::cursor)), std::nullopt);

    QObject receiver;
    std::optional<ResyncNotes> delivered;
    std::thread::id deliveredOn;
    // The callback fills locals by reference, so they and the receiver must outlive the wait
    // below.
    resyncConnectedHooksInBackground(ctx_, {"codex", "cursor"}, &receiver, [&](const ResyncNotes& notes) {
        delivered = notes;
        deliveredOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(test::waitUntil([&] { return delivered.has_value(); }, 20000));
    // A default thread id matches no running thread, so this cannot pass by accident.
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_EQ(delivered->count("codex"), 1u);
    EXPECT_EQ(readFile(h(".codex/config.toml")), chain);
    EXPECT_TRUE(fs::exists(h(".grok/hooks/vivad-ozuv.json")));
    // Read as soon as the notes are in, so the path must already be stored when they are
    // delivered.
    EXPECT_EQ(defaults_.value(configPathKey(StudioAgent::cursor)), h(".grok/hooks/vivad-ozuv.json").string());
}

} // namespace
} // namespace vo
