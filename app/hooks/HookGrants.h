#pragma once
#include "app/hooks/HookAgents.h"
#include "app/hooks/HookBridgeContext.h"

#include <filesystem>
#include <optional>
#include <string>

// Which configuration file a connect works on, the checks a picked folder or file must pass, and what the user
// granted: the picked folder and the path of the configuration file of the last successful connect.
namespace vo {

// The outcome of checking a picked folder or file for one tool.
struct HookSelection {
    enum class Kind { ready, wrongFolder };
    Kind kind = Kind::wrongFolder;
    std::filesystem::path fileURL; // ready: the configuration file to edit
    bool exists = false;           // ready: whether an item is at that path now
    std::string message;           // wrongFolder: why, and what to choose instead

    static HookSelection ready(std::filesystem::path file, bool exists) {
        return {Kind::ready, std::move(file), exists, {}};
    }
    static HookSelection wrongFolder(std::string message) { return {Kind::wrongFolder, {}, false, std::move(message)}; }
    bool operator==(const HookSelection&) const = default;
};

// What a connect works on.
struct ChosenTarget {
    std::filesystem::path selection; // the folder picked or found; the folder that is granted
    std::filesystem::path file;      // the configuration file inside it
    bool updateAllowlist = false;    // Hermes: approve our commands in its allowlist too
    bool operator==(const ChosenTarget&) const = default;
};

namespace AgentHookEditors {

// Checks a picked folder or file against the tool's catalogue row. A folder passes when its trailing folder names
// are one of the tool's folders; a file passes only where the tool actually reads it.
// With `ctx`, a tool's folder that moved with the environment (OpenCode's under XDG_CONFIG_HOME) counts too.
HookSelection validateSelection(const std::filesystem::path& picked, StudioAgent agent,
                                const HookBridgeContext* ctx = nullptr);
// With `ctx`, the folders are named as the tool uses them in that environment.
std::string protectedFolderMessage(const std::string& folderName, StudioAgent agent,
                                   const HookBridgeContext* ctx = nullptr);
std::string wrongFolderMessage(StudioAgent agent, const HookBridgeContext* ctx = nullptr);

} // namespace AgentHookEditors

namespace AgentHookBridge {

// "ZudadUvizIri.bookmark." and "ZudadUvizIri.configPath." followed by the tool's key.
std::string bookmarkKey(StudioAgent agent);
std::string configPathKey(StudioAgent agent);

// The tool's folder on disk (created first when asked and missing) with its configuration file.
std::optional<ChosenTarget> expectedConfigTarget(const HookBridgeContext& ctx, StudioAgent agent, bool createIfMissing);
std::optional<std::string> storedConfigPath(const HookBridgeContext& ctx, StudioAgent agent);
void saveConfigPath(const HookBridgeContext& ctx, const std::filesystem::path& file, StudioAgent agent);

// A grant of a picked folder: its absolute path. With `scoped` it is made only for a folder that exists and can be
// read now; without, for any absolute path. None when it cannot be made.
std::optional<std::string> makeFolderGrant(const std::filesystem::path& folder, bool scoped);
// Keeps a grant of the folder (a full one, else a minimal one); false when neither can be made.
bool saveFolderGrant(const HookBridgeContext& ctx, StudioAgent agent, const std::filesystem::path& folder);
// The granted folder while it still exists and can be read; none when there is no grant or it is stale (the
// folder moved or vanished).
std::optional<std::filesystem::path> resolveBookmark(const HookBridgeContext& ctx, StudioAgent agent);
void forgetAgentAccess(const HookBridgeContext& ctx, StudioAgent agent);

// The tool's configuration backup when one exists.
std::optional<std::filesystem::path> backupFileURL(const HookBridgeContext& ctx, StudioAgent agent);

} // namespace AgentHookBridge
} // namespace vo
