// The npm settings beside the OpenCode plug-in, through the real connect, disconnect and launch resync: what is
// written byte for byte, that disconnect leaves OpenCode's folder as it found it, and that nothing of the user's
// (a package.json, an .npmrc, installed packages) is ever replaced or removed.
#include "RealEditorsHome.h"
#include "app/hooks/HookBridgeFlows.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace vo;
namespace fs = std::filesystem;
using BridgeKind = HookBridgeResult::Kind;

namespace {

// What the connect writes, byte for byte: without and with the node_modules folder it made.
const std::string kSettings =
    "# Written by Vivad Ozuv with its OpenCode plug-in; disconnecting OpenCode in Vivad Ozuv removes it.\n"
    "# OpenCode installs its plug-in package from npm at start-up while a plug-in is here; without a network\n"
    "# that install now fails at once instead of retrying for more than a minute.\n"
    "fetch-retries=0\n";
// The extra comment line records that connecting made the node_modules folder. Where the folder
// was already there, even empty, the text above is expected instead, and disconnecting must leave
// the folder standing.
const std::string kSettingsWithModules =
    "# Written by Vivad Ozuv with its OpenCode plug-in; disconnecting OpenCode in Vivad Ozuv removes it.\n"
    "# OpenCode installs its plug-in package from npm at start-up while a plug-in is here; without a network\n"
    "# that install now fails at once instead of retrying for more than a minute.\n"
    "# The empty node_modules folder beside it is Vivad Ozuv's too: with it npm reads this file.\n"
    "fetch-retries=0\n";

// Everything under the folder: files with their bytes, folders as "/", links as "-> destination".
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // A map sorts by path, so two snapshots compare equal whatever order the file system lists the
    // entries in.
    std::map<std::string, std::string> out;
    // An error ends the walk without an exception; a folder that does not exist gives an empty
    // map.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = fs::relative(it->path(), folder).string();
        // Links are asked about first because is_directory follows them: a link to a folder would
        // otherwise be recorded as a plain folder.
        if (it->is_symlink())
            out[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            out[name] = "/";
        else
            out[name] = test::readFile(it->path());
    }
    return out;
}

// The members are initialised in the order they are declared, after the base that provides tmp.
// The plug-in path is built from `folder`, so `folder` must stay above it.
struct OpenCodeHome : test::RealEditorsHome {
    fs::path folder = tmp / ".config/opencode";
    fs::path plugin = folder / "plugins/vivad-ozuv-app.js";
    // OpenCode's folder exists before any connect, but "plugins" is not created here.
    OpenCodeHome() { fs::create_directories(folder); }
};

} // namespace

TEST(OpenCodeNpmSettings, ConnectWritesThemAndDisconnectGivesTheFolderBack) {
    // Both maps use the notation of snapshot, with "/" as the content of a folder, so they can be
    // merged with its result directly.
    struct Row {
        const char* what;
        std::map<std::string, std::string> before; // the folder's content before the connect
        std::map<std::string, std::string> wired;  // what the connect adds to it
    };
    const std::string pluginText = "@plugin"; // stands for the plug-in's text in `wired`
    // A node_modules folder that is already there leads to the shorter settings text, and any
    // .npmrc of the user's means nothing is written beside the plug-in. The last row holds only
    // the first line of our text: that is not enough to make the file ours, so it must be neither
    // completed nor removed.
    const Row rows[] = {
        {"an empty folder", {}, {{".npmrc", kSettingsWithModules}, {"node_modules", "/"}}},
        {"OpenCode's own files and installed packages",
         {{"opencode.jsonc", "{\n  \"$schema\": \"https://opencode.ai/config.json\"\n}"},
          {".gitignore", "node_modules\npackage.json\n"},
          {"package.json", R"({"dependencies":{"@opencode-ai/plugin":"1.19.5"}})"},
          {"node_modules", "/"},
          {"node_modules/@opencode-ai", "/"},
          {"node_modules/@opencode-ai/plugin", "/"},
          {"node_modules/@opencode-ai/plugin/package.json", R"({"name":"@opencode-ai/plugin"})"}},
         {{".npmrc", kSettings}}},
        {"the user's own package.json and an empty node_modules",
         {{"package.json", R"({"dependencies":{"left-pad":"1.3.0"}})"}, {"node_modules", "/"}},
         {{".npmrc", kSettings}}},
        {"the user's own .npmrc", {{".npmrc", "registry=https://npm.example.com/\n"}}, {}},
        {"the user's own .npmrc that is our text's first line only",
         {{".npmrc", "# Written by Vivad Ozuv with its OpenCode plug-in; disconnecting OpenCode in Vivad Ozuv "
                     "removes it.\n"}},
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        OpenCodeHome home;
        // The map is walked in sorted order, so "node_modules" comes before the paths inside it.
        for (const auto& [name, content] : row.before) {
            if (content == "/")
                fs::create_directories(home.folder / name);
            else
                test::writeFile(home.folder / name, content);
        }
        const auto before = snapshot(home.folder);

        ASSERT_EQ(home.connect(StudioAgent::opencode).kind, BridgeKind::connected);
        // Starting from the earlier snapshot also proves that connecting left each existing file's
        // bytes as they were.
        auto expected = before;
        for (const auto& [name, content] : row.wired) expected[name] = content;
        auto wired = snapshot(home.folder);
        // The plug-in's presence is asserted first because erase says nothing when a key is
        // missing. It is then taken out, since its text is not compared here.
        ASSERT_EQ(wired.count("plugins/vivad-ozuv-app.js"), 1u);
        wired.erase("plugins/vivad-ozuv-app.js");
        wired.erase("plugins");
        EXPECT_EQ(wired, expected);

        // Connecting again (and the launch resync) changes nothing more.
        const auto once = snapshot(home.folder);
        // The result must also report that nothing changed, which the folder comparison below
        // cannot see.
        EXPECT_FALSE(home.connect(StudioAgent::opencode).changed);
        AgentHookBridge::resyncConnectedHooks(home.ctx, {"opencode"});
        EXPECT_EQ(snapshot(home.folder), once);

        ASSERT_EQ(home.disconnect(StudioAgent::opencode).kind, BridgeKind::disconnected);
        // The earlier snapshot has no "plugins" entry, so disconnecting must take away the emptied
        // "plugins" folder as well as the plug-in.
        EXPECT_EQ(snapshot(home.folder), before);
    }
}

// Each block has a home of its own, so what one leaves behind cannot affect the next.
TEST(OpenCodeNpmSettings, DisconnectKeepsWhatChangedSinceTheConnect) {
    {
        SCOPED_TRACE("OpenCode installed into the node_modules folder we made");
        OpenCodeHome home;
        ASSERT_EQ(home.connect(StudioAgent::opencode).kind, BridgeKind::connected);
        // The folder was made by connecting but now has content, so it must stay. The .npmrc still
        // holds exactly what was written and is removed all the same.
        test::writeFile(home.folder / "node_modules/@opencode-ai/plugin/package.json", "{}");
        test::writeFile(home.folder / "package.json", R"({"dependencies":{"@opencode-ai/plugin":"1.19.5"}})");
        ASSERT_EQ(home.disconnect(StudioAgent::opencode).kind, BridgeKind::disconnected);
        EXPECT_FALSE(fs::exists(home.folder / ".npmrc"));
        EXPECT_EQ(test::readFile(home.folder / "node_modules/@opencode-ai/plugin/package.json"), "{}");
        EXPECT_TRUE(fs::exists(home.folder / "package.json"));
    }
    {
        SCOPED_TRACE("the user edited our .npmrc");
        OpenCodeHome home;
        ASSERT_EQ(home.connect(StudioAgent::opencode).kind, BridgeKind::connected);
        // One added line is enough to make the file the user's. The node_modules folder then stays
        // too, although it is still empty.
        test::writeFile(home.folder / ".npmrc", kSettingsWithModules + "registry=https://npm.example.com/\n");
        ASSERT_EQ(home.disconnect(StudioAgent::opencode).kind, BridgeKind::disconnected);
        EXPECT_EQ(test::readFile(home.folder / ".npmrc"), kSettingsWithModules + "registry=https://npm.example.com/\n");
        EXPECT_TRUE(fs::is_directory(home.folder / "node_modules"));
    }
    {
        SCOPED_TRACE("a link named .npmrc is never written through nor removed");
        OpenCodeHome home;
        const fs::path elsewhere = home.tmp / "shared-npmrc";
        // The link's target holds exactly our text, so a comparison of content alone would take it
        // for ours. The link itself has to be noticed, both when connecting and when
        // disconnecting.
        test::writeFile(elsewhere, kSettings);
        fs::create_symlink(elsewhere, home.folder / ".npmrc");
        ASSERT_EQ(home.connect(StudioAgent::opencode).kind, BridgeKind::connected);
        ASSERT_EQ(home.disconnect(StudioAgent::opencode).kind, BridgeKind::disconnected);
        EXPECT_TRUE(fs::is_symlink(home.folder / ".npmrc"));
        EXPECT_EQ(test::readFile(elsewhere), kSettings);
    }
}

// The resync at launch must bring the settings to a plug-in that is already in place, without the
// user connecting again.
TEST(OpenCodeNpmSettings, LaunchResyncAddsThemForAPluginConnectedBefore) {
    OpenCodeHome home;
    ASSERT_EQ(home.connect(StudioAgent::opencode).kind, BridgeKind::connected);
    // A plug-in connected by an earlier version, which wrote no settings.
    fs::remove(home.folder / ".npmrc");
    // fs::remove deletes a folder only when it is empty, and throws otherwise, so this also relies
    // on connecting having put nothing into it.
    fs::remove(home.folder / "node_modules");

    AgentHookBridge::resyncConnectedHooks(home.ctx, {"opencode"});
    // With node_modules gone, the resync makes the folder again and so writes the longer text,
    // just as a first connect does.
    EXPECT_EQ(test::readFile(home.folder / ".npmrc"), kSettingsWithModules);
    EXPECT_TRUE(fs::is_directory(home.folder / "node_modules"));

    // Without our plug-in the resync leaves the folder alone.
    OpenCodeHome other;
    // The user's file has the very path our plug-in would have, so the resync must go by the
    // content and not by the name.
    test::writeFile(other.plugin, "export const Mine = async () => ({});\n");
    AgentHookBridge::resyncConnectedHooks(other.ctx, {"opencode"});
    EXPECT_FALSE(fs::exists(other.folder / ".npmrc"));
    EXPECT_FALSE(fs::exists(other.folder / "node_modules"));
}
