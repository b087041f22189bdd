#pragma once
#include "app/hooks/HookAgents.h"
#include "app/hooks/HookBridgeContext.h"

#include <filesystem>
#include <optional>
#include <string>

// A configuration file that a connect created where the tool had none. Its disconnect leaves the folder as it was
// before the connect (no leftover skeleton, no backup of our own hook) as long as the user has put nothing of
// theirs into the file meanwhile.
namespace vo::AgentHookBridge {

// "ZudadUvizIri.createdConfig." followed by the tool's key: the path of the file its connect created.
std::string createdConfigKey(StudioAgent agent);

// After a connect's edit of `file`: remembers the file when the connect created it (`textRead` none, written);
// forgets it once the file is found holding a version without our hook (the user's file now).
void noteConnectEdit(const HookBridgeContext& ctx, StudioAgent agent, const std::filesystem::path& file,
                     const std::optional<std::string>& textRead, bool wrote);

// True when `file` is the one a connect created and no version of the user's was ever backed up beside it (a
// backup there holds our hook, made before a later rewrite of the file we had created).
bool createdByConnect(const HookBridgeContext& ctx, StudioAgent agent, const std::filesystem::path& file);

// True when `text`, what the removal of our hook leaves, holds nothing but what the tool's editor leaves of a file
// it created itself (white space aside).
bool holdsNothingOfTheUsers(const HookBridgeContext& ctx, StudioAgent agent, const std::filesystem::path& file,
                            const std::string& text);

// After a disconnect that removed a created file: the backup beside it, when it holds only our hook. Failures are
// ignored (the backup stays).
void removeOwnBackup(const HookBridgeContext& ctx, StudioAgent agent, const std::filesystem::path& file);

// After a disconnect that removed a created file: the empty folders the file's write had made inside the tool's
// folder (never the tool's folder itself, nor a folder holding anything).
void removeEmptyFoldersAbove(const HookBridgeContext& ctx, StudioAgent agent, const std::filesystem::path& file);

void forgetCreatedConfig(const HookBridgeContext& ctx, StudioAgent agent);

} // namespace vo::AgentHookBridge
