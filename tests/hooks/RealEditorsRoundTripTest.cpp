// The connect and disconnect flows with the real editors, on real-shaped configuration files in a temporary home:
// connect wires the hook, a second connect changes nothing, disconnect gives the user's content back.
#include "EditorTestSupport.h"
#include "RealEditorsHome.h"
#include "app/hooks/ConfigFiles.h"
#include "app/hooks/CreatedConfigFiles.h"
#include "app/hooks/HookBridgeFlows.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

using namespace vo;
namespace fs = std::filesystem;
using BridgeKind = HookBridgeResult::Kind;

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
    // The cursor agent has two rows, since it serves both Cursor and Grok Build; the folder
    // present in the home differs, and so does the file to be wired. Several rows carry a hook of
    // the user's own, which must survive beside ours.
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
        // A new home for each tool keeps files and stored defaults of one row from reaching the
        // next.
        Home home;
        const fs::path file = home.tmp / tool.file;
        // The tool's folder is created even when there is no configuration file, so the row stands
        // for an installed tool that was never configured.
        fs::create_directories(home.tmp / tool.folder);
        if (!tool.original.empty()) test::writeFile(file, tool.original);

        const auto first = home.connect(tool.agent);
        // A failed ASSERT leaves the whole test, so the tools after this one are not run.
        ASSERT_EQ(first.kind, BridgeKind::connected) << first.message;
        EXPECT_TRUE(first.changed);
        const std::string wired = test::readFile(file);
        // The OpenCode plug-in opens the signal URL itself, so its file is recognised by the URL
        // template; the other files call the hook script.
        EXPECT_NE(
            wired.find(tool.agent == StudioAgent::opencode ? "vivadozuv://signal?agent=${AGENT}" : ".vivad-ozuv/hook"),
            std::string::npos);

        const auto second = home.connect(tool.agent);
        ASSERT_EQ(second.kind, BridgeKind::connected);
        EXPECT_FALSE(second.changed);
        // Compared as raw text even for JSON, so a second connect may not so much as reformat the
        // file.
        EXPECT_EQ(test::readFile(file), wired);

        EXPECT_EQ(home.disconnect(tool.agent).kind, BridgeKind::disconnected);
        if (tool.original.empty()) {
            EXPECT_FALSE(fs::exists(file)); // the connect created it: nothing of the user's was in it
        } else if (tool.json) {
            // Parsing both sides ignores spacing and the order of object keys, but still catches a
            // lost, added or changed value.
            EXPECT_EQ(nlohmann::json::parse(test::readFile(file)), nlohmann::json::parse(tool.original));
        } else {
            // TOML and YAML must return byte for byte, including comments and blank lines such as
            // the "# mine" line for Hermes.
            EXPECT_EQ(test::readFile(file), tool.original);
        }
    }
}

TEST(RealEditorsRoundTrip, HermesAllowlistAndProfilesFollowTheConnection) {
    Home home;
    const fs::path hermes = home.tmp / ".hermes";
    // The profile starts as an empty folder, so the files found in it later come from the connect.
    fs::create_directories(hermes / "profiles" / "work");
    test::writeFile(hermes / "config.yaml", "model: x\n");
    // The approval for ls belongs to the user and has to outlast both the connect and the
    // disconnect.
    test::writeFile(hermes / "shell-hooks-allowlist.json", R"({"approvals":[{"command":"ls","event":"x"}]})");

    const auto connected = home.connect(StudioAgent::hermes);
    ASSERT_EQ(connected.kind, BridgeKind::connected);
    EXPECT_TRUE(connected.allowlistUpdated);
    EXPECT_FALSE(connected.allowlistFailed);
    EXPECT_EQ(connected.profilesSynced, 1);
    const auto allowlist = nlohmann::json::parse(test::readFile(hermes / "shell-hooks-allowlist.json"));
    // One approval was there before, and Hermes gets three commands of ours (done, approval and
    // clear), which makes four.
    EXPECT_EQ(allowlist["approvals"].size(), 4u);
    EXPECT_TRUE(fs::exists(hermes / "profiles" / "work" / "config.yaml"));
    EXPECT_TRUE(fs::exists(hermes / "profiles" / "work" / "shell-hooks-allowlist.json"));

    ASSERT_EQ(home.disconnect(StudioAgent::hermes).kind, BridgeKind::disconnected);
    // Only our three approvals go; the file itself stays because the user had it before.
    EXPECT_EQ(nlohmann::json::parse(test::readFile(hermes / "shell-hooks-allowlist.json")),
              nlohmann::json::parse(R"({"approvals":[{"command":"ls","event":"x"}]})"));
    EXPECT_EQ(test::readFile(hermes / "config.yaml"), "model: x\n");
    // The profile had no configuration before the connect, and here it is expected to read as
    // empty afterwards.
    EXPECT_EQ(test::readFile(hermes / "profiles" / "work" / "config.yaml"), "");
}

namespace {

// Everything under the folder (files and folders), as paths relative to it.
std::set<std::string> filesUnder(const fs::path& folder) {
    std::set<std::string> out;
    // With an error code the iterator ends the walk instead of throwing, so a folder that does not
    // exist gives an empty set.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        out.insert(fs::relative(it->path(), folder).string());
    return out;
}

struct CreatedCase {
    const char* name;
    StudioAgent agent;
    const char* folder; // the tool's folder, present (empty) before the connect
    const char* file;
};

// No row has a configuration file beforehand, so in each of them the connect is what creates it.
const CreatedCase kCreatedCases[] = {
    {"claude", StudioAgent::claude, ".claude", ".claude/settings.json"},
    {"antigravity", StudioAgent::antigravity, ".gemini/config", ".gemini/config/hooks.json"},
    {"cursor", StudioAgent::cursor, ".cursor", ".cursor/hooks.json"},
    {"grok", StudioAgent::cursor, ".grok", ".grok/hooks/vivad-ozuv.json"}, // the connect makes hooks/ too
    {"codex", StudioAgent::codex, ".codex", ".codex/config.toml"},
    {"hermes", StudioAgent::hermes, ".hermes", ".hermes/config.yaml"},
};

} // namespace

TEST(RealEditorsRoundTrip, AConnectThatCreatedTheFileAnnouncesNoBackupAndItsDisconnectLeavesNothing) {
    for (const auto& tool : kCreatedCases) {
        SCOPED_TRACE(tool.name);
        Home home;
        const fs::path folder = home.tmp / tool.folder;
        const fs::path file = home.tmp / tool.file;
        fs::create_directories(folder);
        // Taken before the connect, so that the comparison at the end also notices a leftover
        // folder, such as hooks/ for Grok Build.
        const auto before = filesUnder(folder);

        const auto connected = home.connect(tool.agent);
        ASSERT_EQ(connected.kind, BridgeKind::connected) << connected.message;
        EXPECT_TRUE(connected.changed);
        // A backup flag here would tell the user about a copy of a file that never existed.
        EXPECT_FALSE(connected.backupSaved) << "there was no file to back up";
        EXPECT_FALSE(fs::exists(AgentHookEditors::backupURLFor(file)));

        ASSERT_EQ(home.disconnect(tool.agent).kind, BridgeKind::disconnected);
        EXPECT_FALSE(fs::exists(file)) << "no empty skeleton is left";
        EXPECT_FALSE(fs::exists(AgentHookEditors::backupURLFor(file))) << "no backup of our own hook";
        // Hermes is left out because its connect also deals with an allowlist next to the
        // configuration, so more than one file is involved.
        if (tool.agent != StudioAgent::hermes) {
            EXPECT_EQ(filesUnder(folder), before);
        }
        // The record that the connect created the file has to end with the connection, or it would
        // still be there when the user later writes a file of their own.
        EXPECT_FALSE(home.defaults.value(AgentHookBridge::createdConfigKey(tool.agent)));
    }
}

TEST(RealEditorsRoundTrip, ACreatedFileRewrittenLaterLosesTheBackupOfOurOwnHookToo) {
    Home home;
    const fs::path file = home.tmp / ".claude/settings.json";
    fs::create_directories(file.parent_path());
    ASSERT_EQ(home.connect(StudioAgent::claude).kind, BridgeKind::connected);
    // A later rewrite (a newer hook at launch) backed up the file as we had written it.
    fs::copy_file(file, AgentHookEditors::backupURLFor(file));

    ASSERT_EQ(home.disconnect(StudioAgent::claude).kind, BridgeKind::disconnected);
    // The backup held nothing but our own hook, so it must vanish along with the configuration
    // file.
    EXPECT_TRUE(filesUnder(file.parent_path()).empty());
}

TEST(RealEditorsRoundTrip, TheUsersContentIsNeverDeleted) {
    struct Row {
        const char* what;
        std::optional<std::string> original; // the user's file before the connect; none: the connect created it
        std::string addedAfterConnect;       // a key the user put into the file after the connect
    };
    // The second row is the delicate one: once our hook is removed, "{}" looks just like a
    // skeleton we made, and only the file's origin tells them apart.
    const Row rows[] = {
        {"created, then the user added a setting", std::nullopt, "model"},
        {"the user's own empty settings", std::string("{}"), ""},
        {"the user's own settings", std::string(R"({"theme":"dark"})"), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Home home;
        const fs::path file = home.tmp / ".claude/settings.json";
        fs::create_directories(file.parent_path());
        if (row.original) test::writeFile(file, *row.original);

        const auto connected = home.connect(StudioAgent::claude);
        ASSERT_EQ(connected.kind, BridgeKind::connected);
        // A backup is saved exactly when the user had a file, even if that file held only "{}".
        EXPECT_EQ(connected.backupSaved, row.original.has_value());
        // For a file the connect created, the expected content starts as an empty object and gains
        // just the key added below.
        nlohmann::json expected = nlohmann::json::parse(row.original.value_or("{}"));
        if (!row.addedAfterConnect.empty()) {
            auto wired = nlohmann::json::parse(test::readFile(file));
            wired[row.addedAfterConnect] = "opus";
            // Writing with an indent of 2 rewrites the whole file, so the disconnect must find its
            // hook by content and not by the exact text it saved.
            test::writeFile(file, wired.dump(2));
            expected[row.addedAfterConnect] = "opus";
        }

        ASSERT_EQ(home.disconnect(StudioAgent::claude).kind, BridgeKind::disconnected);
        // Even a file reduced to "{}" has to remain if the user made it.
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(nlohmann::json::parse(test::readFile(file)), expected);
        if (row.original) {
            // The backup must hold the user's exact original text and still be there after the
            // disconnect.
            EXPECT_EQ(test::readFile(AgentHookEditors::backupURLFor(file)), *row.original);
        }
    }
}
