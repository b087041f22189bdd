#pragma once
// The Hermes config.yaml editor. The file is not parsed as YAML: it is edited as lines with a few line rules, so
// every line the editor does not need (comments and blank lines included) comes back as it was.
#include "app/hooks/EditorDeps.h"
#include "app/hooks/EditorText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vo::AgentHookEditors {

HookEditResult applyHermesHooks(const std::optional<std::string>& text);
HookEditResult removeHermesHooks(const std::optional<std::string>& text);

std::vector<std::string> yamlLines(std::string_view text);
std::size_t yamlIndentation(std::string_view line);
std::string leadingWhitespace(std::string_view line);
bool isYAMLKeyLine(std::string_view line, std::string_view key);
std::optional<std::string> yamlInlineValue(std::string_view line, std::string_view key);
std::optional<std::size_t> topLevelKeyIndex(const std::vector<std::string>& lines, std::string_view key);
std::optional<std::size_t> childIndentation(const std::vector<std::string>& lines, std::size_t index);
std::size_t blockEnd(const std::vector<std::string>& lines, std::size_t start, std::size_t indentation);
std::size_t listBlockEnd(const std::vector<std::string>& lines, std::size_t start, std::size_t indentation);
std::string yamlCommandValue(std::string_view line);
// Removes the list item that holds the command line at `index`.
void removeYAMLListItem(std::size_t index, hooktext::EditedLines& lines);
// Wires one event; returns a refusal message, or none.
std::optional<std::string> ensureHermesEvent(std::vector<std::string>& lines, std::size_t eventIndentation,
                                             const std::string& key, const std::string& command, bool& changed);

} // namespace vo::AgentHookEditors
