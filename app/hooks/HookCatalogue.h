#pragma once
#include "app/hooks/HookAgents.h"
#include "app/hooks/HookBridgeContext.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where each agent tool keeps its configuration under the home folder, and the small questions every other
// operation of the hook bridge starts from. Nothing here keeps state: every answer is read afresh from disk.
namespace vo {

// One tool's row of the catalogue. Paths are relative to the home folder.
struct HookToolEntry {
    StudioAgent agent;
    std::string displayName;
    std::vector<std::string> candidateFolders; // in the order they are looked for
    std::vector<std::string> configFileNames;  // names accepted when the user picks a file
    // A picked folder ending in `first` holds the configuration file `second` (tried in order).
    std::vector<std::pair<std::string, std::string>> folderFiles;
    std::string fileWord; // how refusal texts name the file
};

const HookToolEntry& hookToolEntry(StudioAgent agent);

// "Claude Code", "Grok Build", ...
const std::string& hookAgentDisplayName(StudioAgent agent);

namespace AgentHookBridge {

// True inside a Flatpak or Snap sandbox: the bridge then leaves the home folder alone and works only through
// folders the user picked.
bool isSandboxed(const HookBridgeContext& ctx);
bool isSandboxed(const Environment& environment);

std::filesystem::path realHomeDirectoryURL(const HookBridgeContext& ctx);
// `relative` ("a/b", empty components dropped) under the home folder.
std::filesystem::path homeRelativeURL(const HookBridgeContext& ctx, const std::string& relative);
// The path with the home folder written as "~".
std::string abbreviatedPath(const HookBridgeContext& ctx, const std::string& path);
StudioAgent resolvedAgent(StudioAgent agent);
// OpenCode follows the XDG base directory rules: with XDG_CONFIG_HOME set (to an absolute path) its folder is
// $XDG_CONFIG_HOME/opencode instead of ~/.config/opencode. None for every other tool, or without that variable.
std::optional<std::filesystem::path> xdgConfigFolderURL(const HookBridgeContext& ctx, StudioAgent agent);
std::vector<std::filesystem::path> candidateFolderURLs(const HookBridgeContext& ctx, StudioAgent agent);
// The first candidate folder that exists as a folder (links followed); Gemini CLI's must hold "settings.json".
std::optional<std::filesystem::path> configFolderURL(const HookBridgeContext& ctx, StudioAgent agent);
// The installed tools, in catalogue order; none when sandboxed.
std::vector<StudioAgent> detectInstalledAgents(const HookBridgeContext& ctx);

} // namespace AgentHookBridge

namespace AgentHookEditors {

std::optional<StudioAgent> studioAgentFromRawValue(const std::string& text);
// "~/.cursor or ~/.grok", ...
std::string expectedFolderDisplayNames(StudioAgent agent);
// The same, naming the folder the tool uses in this environment (OpenCode's under XDG_CONFIG_HOME).
std::string expectedFolderDisplayNames(const HookBridgeContext& ctx, StudioAgent agent);

} // namespace AgentHookEditors
} // namespace vo
