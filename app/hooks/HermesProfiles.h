#pragma once
// Hermes on disk: the gateway allowlist beside a config.yaml, and the profiles under "profiles/" kept in step with
// the main folder. Every failure inside one profile only skips that profile; nothing here shows a message.
#include "app/hooks/HookBridgeContext.h"
#include "app/hooks/HookEditing.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vo::AgentHookEditors {

// The Hermes folder a location stands for: the location itself when it is a folder (whether or not its path ends
// in "/"), else the folder that holds it.
std::filesystem::path hermesBaseFolder(const std::filesystem::path& location);

// "shell-hooks-allowlist.json" in the Hermes folder of `location`.
std::filesystem::path hermesAllowlistFile(const std::filesystem::path& location);

// Approves (add) or withdraws the three Hermes hook commands in the allowlist; backs the file up once first.
HermesAllowlistUpdate updateHermesAllowlist(const std::filesystem::path& location, bool add);

// The profile folders under "profiles" of the Hermes folder: real folders (no links, no hidden or blank names),
// sorted by name without regard to case.
std::vector<std::filesystem::path> hermesProfileFolders(const std::filesystem::path& location);

// "config.yaml" when present, else "config.yml" when present, else "config.yaml".
std::filesystem::path hermesProfileConfigURL(const std::filesystem::path& profileFolder);

HermesProfilesApplied applyHermesProfiles(const std::filesystem::path& location, bool updateAllowlist);
void removeHermesProfiles(const std::filesystem::path& location);

} // namespace vo::AgentHookEditors

namespace vo::AgentHookBridge {

// The names of the profiles of the user's Hermes folder whose hooks or approvals a sync would change.
std::vector<std::string> unsyncedHermesProfiles(const HookBridgeContext& ctx);

struct HermesProfilesSync {
    std::vector<std::string> synced; // names, in folder order
    int skipped = 0;
    bool operator==(const HermesProfilesSync&) const = default;
};
HermesProfilesSync syncHermesProfiles(const HookBridgeContext& ctx);

} // namespace vo::AgentHookBridge
