#pragma once
// Pure text editors for the JSON hook files of Claude Code, Gemini CLI, Grok Build, Cursor and Antigravity:
// current text in (none when the file does not exist), a HookEditResult out. They never touch the file system.
#include "app/hooks/EditorDeps.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vo::AgentHookEditors {

using Json = nlohmann::json;

// The shape of one hook entry object the application writes.
enum class EntryStyle { claude, antigravity, gemini, cursor };

// One event a grouped settings file is wired for.
struct GroupedEvent {
    std::string key;
    std::optional<std::string> matcher;
    HookAgentEvent event;
    EntryStyle style;
};

const std::vector<GroupedEvent>& claudeCodeEvents();
const std::vector<GroupedEvent>& geminiCLIEvents();
const std::vector<GroupedEvent>& grokBuildEvents();

// The name the editors' messages use for a tool ("Claude Code", "Grok Build" for cursor, ...).
std::string editorDisplayName(StudioAgent agent);

HookEditResult applyGroupedHooks(const std::optional<std::string>& text, StudioAgent agent,
                                 const std::vector<GroupedEvent>& events);
HookEditResult removeGroupedHooks(const std::optional<std::string>& text, StudioAgent agent,
                                  const std::vector<GroupedEvent>& events);

HookEditResult applyCursorHooks(const std::optional<std::string>& text, StudioAgent agent);
HookEditResult removeCursorHooks(const std::optional<std::string>& text, StudioAgent agent);
HookEditResult applyAntigravityHooks(const std::optional<std::string>& text, StudioAgent agent);
HookEditResult removeAntigravityHooks(const std::optional<std::string>& text, StudioAgent agent);

// Sets the style's keys on `existing` (its other keys stay), or on a new object.
Json hookEntry(const std::string& command, const Json* existing, EntryStyle style);
// Merges the application's entry into one event's list of matcher groups; none when a group's "hooks" is not an
// array of objects.
std::optional<std::vector<Json>> mergeGroupedEvents(const std::vector<Json>& groups, const std::string& command,
                                                    const std::optional<std::string>& matcher, EntryStyle style);
// Merges the application's entry into a flat list of entry objects.
std::vector<Json> mergeFlatEntries(const std::vector<Json>& entries, const std::string& command, EntryStyle style);

// Leading byte-order marks dropped, trimmed, then strict JSON; a blank text is an empty object; none for anything
// that is not one JSON object (or repeats a key, or holds an integer beyond 64 bits).
std::optional<Json> parseJSONObject(std::string_view text);
std::string strippingLeadingBOM(std::string_view text);
// Absent → empty list; an array of objects → the objects; anything else → none.
std::optional<std::vector<Json>> dictionaryArray(const Json* value);
std::string invalidJSONMessage(StudioAgent agent);

// Whether a JSON entry object carries a "command" string with one of the application's markers.
bool isOwnEntry(const Json& entry);

} // namespace vo::AgentHookEditors
