#pragma once
// The last check before any configuration text is written. The editors change files as lines of text so that the
// user's comments and layout survive; a line rule that misreads a shape could still change what the file means.
// So every editor's new text is read back with a real parser of the format and compared with the original: the two
// documents, each with the application's own entries taken out, must be equal. Anything else is refused and the
// user's file stays as it was.
#include "app/hooks/HookEditing.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vo::AgentHookEditors {

enum class ConfigFormat { json, toml, yaml };

// The editor's result as it may be acted on: `updated` stays `updated` only when the new text parses and means
// the same as the input apart from the application's own entries; otherwise it becomes `malformed` with a message
// naming `fileLabel` (for example "Codex's config.toml") that says which: the input could not be read, or the edit
// would have changed more than our entry. Every other result passes through.
HookEditResult guardedEdit(ConfigFormat format, const std::optional<std::string>& input, HookEditResult result,
                           const std::string& fileLabel);

// What a configuration text means, as a JSON value with the application's own entries (and the containers left
// empty by taking them out) removed; none when the text cannot be parsed, or is nested too deeply, in its format.
std::optional<nlohmann::json> meaningWithoutOwnEntries(ConfigFormat format, std::string_view text);

// The messages of a refused edit: an input that cannot be read, and an edit that would change more than our entry.
std::string unreadableConfigMessage(const std::string& fileLabel);
std::string guardRefusalMessage(const std::string& fileLabel);

} // namespace vo::AgentHookEditors
