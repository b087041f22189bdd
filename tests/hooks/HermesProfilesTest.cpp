// Hermes profiles on disk: which folders count, which file is edited, and how each operation treats a profile it
// cannot edit.
#include "app/hooks/HermesAllowlist.h"
#include "app/hooks/HermesProfiles.h"
#include "app/hooks/HermesYamlEditor.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

using namespace vo;
using namespace vo::AgentHookEditors;
namespace fs = std::filesystem;

namespace {

const std::string kOwnHooksBlock = applyHermesHooks(std::nullopt).text;

struct HermesHome {
    test::TempDir home;
    fs::path hermes = home / ".hermes";
    fs::path profiles = hermes / "profiles";
    HookBridgeContext ctx;

    HermesHome() {
        fs::create_directories(profiles);
        test::writeFile(hermes / "config.yaml", "model: x\n");
        ctx.home = home.path();
        ctx.hookScriptResource = "#!/bin/sh\nexit 0\n";
    }
    fs::path profile(const std::string& name) {
        fs::create_directories(profiles / name);
        return profiles / name;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& folder : hermesProfileFolders(hermes)) out.push_back(folder.filename().string());
        return out;
    }
};

bool approved(const fs::path& folder) {
    const fs::path file = folder / "shell-hooks-allowlist.json";
    return fs::exists(file) && addAllowlistApprovals(test::readFile(file), hermesAllowlistCommands()).kind ==
                                   HookEditResult::Kind::unchanged;
}

} // namespace

TEST(HermesProfiles, OnlyRealFoldersSortedWithoutRegardToCase) {
    HermesHome h;
    for (const char* name : {"beta", "Alpha", "gamma", ".cache", "   "}) h.profile(name);
    test::writeFile(h.profiles / "notes.txt", "x");
    fs::create_directory_symlink(h.profile("gamma"), h.profiles / "linked");
    EXPECT_EQ(h.names(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    // The Hermes folder may be given as itself, with a trailing "/", or as its config file.
    EXPECT_EQ(hermesProfileFolders(fs::path(h.hermes.string() + "/")).size(), 3u);
    EXPECT_EQ(hermesProfileFolders(h.hermes / "config.yaml").size(), 3u);

    HermesHome empty;
    fs::remove(empty.profiles);
    EXPECT_TRUE(empty.names().empty());
    EXPECT_EQ(applyHermesProfiles(empty.hermes, true), HermesProfilesApplied{});
    EXPECT_TRUE(AgentHookBridge::unsyncedHermesProfiles(empty.ctx).empty());
    EXPECT_EQ(AgentHookBridge::syncHermesProfiles(empty.ctx), AgentHookBridge::HermesProfilesSync{});
}

TEST(HermesProfiles, ApplyWiresEachProfileItCanEdit) {
    HermesHome h;
    test::writeFile(h.profile("a-yml") / "config.yml", "model: y\n");
    test::writeFile(h.profile("b-both") / "config.yaml", "model: 1\n");
    test::writeFile(h.profile("b-both") / "config.yml", "model: 2\n");
    h.profile("c-none");
    test::writeFile(h.profile("d-inline") / "config.yaml", "hooks: []\n");
    test::writeFile(h.profile("e-binary") / "config.yaml", "model: \xFF\xFE\n");
    // A config that is a link into a folder that cannot be created: the write fails.
    test::writeFile(h.home / "plain-file", "x");
    fs::create_symlink(h.home / "plain-file" / "config.yaml", h.profile("f-unwritable") / "config.yaml");

    const auto applied = applyHermesProfiles(h.hermes, true);
    EXPECT_EQ(applied, (HermesProfilesApplied{3, 3, true, false}));
    EXPECT_EQ(test::readFile(h.profiles / "a-yml" / "config.yml"), "model: y\n\n" + kOwnHooksBlock);
    EXPECT_FALSE(fs::exists(h.profiles / "a-yml" / "config.yaml"));
    EXPECT_EQ(test::readFile(h.profiles / "b-both" / "config.yaml"), "model: 1\n\n" + kOwnHooksBlock);
    EXPECT_EQ(test::readFile(h.profiles / "b-both" / "config.yml"), "model: 2\n");
    EXPECT_EQ(test::readFile(h.profiles / "c-none" / "config.yaml"), kOwnHooksBlock);
    for (const char* name : {"a-yml", "b-both", "c-none"}) EXPECT_TRUE(approved(h.profiles / name)) << name;
    for (const char* name : {"d-inline", "e-binary", "f-unwritable"})
        EXPECT_FALSE(fs::exists(h.profiles / name / "shell-hooks-allowlist.json")) << name;
    EXPECT_EQ(test::readFile(h.profiles / "d-inline" / "config.yaml"), "hooks: []\n");

    // Everything in place: synced again, nothing written.
    EXPECT_EQ(applyHermesProfiles(h.hermes, true), (HermesProfilesApplied{3, 0, false, false}));

    // Without the allowlist flag no allowlist is touched.
    HermesHome quiet;
    quiet.profile("p");
    EXPECT_EQ(applyHermesProfiles(quiet.hermes, false), (HermesProfilesApplied{1, 1, false, false}));
    EXPECT_FALSE(fs::exists(quiet.profiles / "p" / "shell-hooks-allowlist.json"));
}

TEST(HermesProfiles, RemoveTakesHooksAndApprovalsOut) {
    HermesHome h;
    test::writeFile(h.profile("a") / "config.yaml", "model: a\n");
    h.profile("b");
    applyHermesProfiles(h.hermes, true);
    // A profile whose config cannot be read still loses its approvals.
    test::writeFile(h.profile("c") / "config.yaml", "\xFF");
    test::writeFile(h.profiles / "c" / "shell-hooks-allowlist.json", "[\"ls\", \"~/.vivad-ozuv/hook hermes done\"]");

    removeHermesProfiles(h.hermes);
    EXPECT_EQ(test::readFile(h.profiles / "a" / "config.yaml"), "model: a\n");
    EXPECT_EQ(test::readFile(h.profiles / "b" / "config.yaml"), "");
    EXPECT_EQ(nlohmann::json::parse(test::readFile(h.profiles / "a" / "shell-hooks-allowlist.json")),
              nlohmann::json::parse(R"({"approvals":[]})"));
    EXPECT_EQ(nlohmann::json::parse(test::readFile(h.profiles / "c" / "shell-hooks-allowlist.json")),
              nlohmann::json::parse(R"(["ls"])"));
    // The first version of each file stays in its backup.
    EXPECT_EQ(test::readFile(h.profiles / "a" / "config.yaml.vivad-ozuv.bak"), "model: a\n");
}

TEST(HermesProfiles, UnsyncedAndSync) {
    HermesHome h;
    // Hooks in place, allowlist missing.
    test::writeFile(h.profile("hooked") / "config.yaml", kOwnHooksBlock);
    // Hooks refused by the editor; allowlist already approved: needs nothing.
    test::writeFile(h.profile("inline-ok") / "config.yaml", "hooks: []\n");
    updateHermesAllowlist(h.profiles / "inline-ok", true);
    // Hooks refused, allowlist missing: listed, and skipped by a sync.
    test::writeFile(h.profile("inline-bare") / "config.yaml", "hooks: []\n");
    // Everything in place.
    test::writeFile(h.profile("done") / "config.yaml", kOwnHooksBlock);
    updateHermesAllowlist(h.profiles / "done", true);
    // Nothing at all yet.
    h.profile("fresh");

    EXPECT_EQ(AgentHookBridge::unsyncedHermesProfiles(h.ctx),
              (std::vector<std::string>{"fresh", "hooked", "inline-bare"}));
    const auto sync = AgentHookBridge::syncHermesProfiles(h.ctx);
    EXPECT_EQ(sync, (AgentHookBridge::HermesProfilesSync{{"fresh", "hooked"}, 1}));
    EXPECT_TRUE(approved(h.profiles / "hooked"));
    EXPECT_EQ(test::readFile(h.profiles / "fresh" / "config.yaml"), kOwnHooksBlock);
    EXPECT_TRUE(fs::exists(h.home / ".vivad-ozuv" / "hook"));
    EXPECT_EQ(AgentHookBridge::unsyncedHermesProfiles(h.ctx), (std::vector<std::string>{"inline-bare"}));

    // In a sandbox the profiles are left alone.
    h.ctx.environment["FLATPAK_ID"] = "org.example";
    EXPECT_TRUE(AgentHookBridge::unsyncedHermesProfiles(h.ctx).empty());
}
