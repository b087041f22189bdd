#pragma once
// The Hermes gateway allowlist ("shell-hooks-allowlist.json"): pure editors of its JSON, and the file-level
// update that reads, backs up and writes it.
#include "app/hooks/EditorDeps.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vo::AgentHookEditors {

HookEditResult addAllowlistApprovals(const std::optional<std::string>& text, const std::vector<std::string>& commands);
HookEditResult removeAllowlistApprovals(const std::optional<std::string>& text);

// One approval entry per command: {"command": ..., "event": ...}.
std::vector<nlohmann::json> allowlistEntries(const std::vector<std::string>& commands);
std::optional<std::string> allowlistJSONText(const nlohmann::json& value);
std::optional<std::vector<std::string>> jsonStringArray(const nlohmann::json& array);
std::optional<std::vector<nlohmann::json>> commandEntryArray(const nlohmann::json& array);
std::vector<std::string> mergeAllowlistCommands(const std::vector<std::string>& existing,
                                                const std::vector<std::string>& commands);
std::vector<nlohmann::json> mergeAllowlistEntries(const std::vector<nlohmann::json>& existing,
                                                  const std::vector<nlohmann::json>& newEntries);

// The three commands of the Hermes command table, in table order.
std::vector<std::string> hermesAllowlistCommands();

} // namespace vo::AgentHookEditors
