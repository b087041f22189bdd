/*
 * Adds and removes the application's hook entries in JSON configuration files. Each public
 * function runs a text editor for one layout and passes its outcome through the edit guard. The
 * text editors describe their change as a BlockEdit, and editBlock does the shared work of
 * parsing, changing a copy of one block, comparing and printing. An entry is recognised as ours by
 * its command alone, so connecting again updates it in place and disconnecting leaves other
 * entries alone. Any refusal leaves the input as it was, since the edits touch only parsed copies.
 */
#include "app/hooks/JsonHookEditors.h"
#include "app/hooks/EditGuard.h"

#include "app/core/ModelNames.h"
#include "app/hooks/EditorText.h"
#include "app/hooks/JsonText.h"

#include <algorithm>
#include <functional>

namespace vo::AgentHookEditors {
namespace {

// The pointer leads into the object and is valid only until that object is changed, so callers
// copy what they need first. Null covers both a missing key and a value that is no object.
const Json* member(const Json& object, const std::string& key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string hooksFileName(StudioAgent agent) { return std::string(catalogRow(agent).fileWord); }

std::string reserialiseMessage(StudioAgent agent, const std::string& fileName) {
    return "Vivad Ozuv could not re-serialise " + editorDisplayName(agent) + "'s " + fileName +
           ", so it left the file alone.";
}

std::string shapeMessage(const std::string& name, const std::string& key) {
    return name + "'s \"" + key + "\" hooks are not in the shape Vivad Ozuv can edit safely. Nothing was changed.";
}

// What one JSON editor does: connecting or disconnecting, on the object under `blockKey` in the file's root.
struct BlockEdit {
    std::string fileName; // as the message about a file that cannot be written again names it
    std::string blockKey;
    // When set, a missing or unusable block means there is nothing to do, rather than a block to
    // create or a reason to refuse.
    bool removing = false;
    // Connecting: the message when the block is there but is not an object.
    std::string notAnObject;
    // Changes the block in place; answers a refusal message, or none.
    std::function<std::optional<std::string>(Json& block)> edit;
    // Connecting: any key the root needs besides the block.
    std::function<void(Json& root)> completeRoot;
};

// The skeleton every JSON editor shares: parse strictly (a file that is not one JSON object is refused), take the
// block (a missing one is empty when connecting; when disconnecting, a blank file or a block that is missing or no
// object is left alone), let the editor change it, put it back (dropped when disconnecting emptied it), and write
// the pretty form unless the canonical forms before and after are equal.
HookEditResult editBlock(const std::optional<std::string>& text, StudioAgent agent, const BlockEdit& how) {
    // No file and an empty file are treated alike: connecting then starts from an empty object and
    // returns a complete new text.
    const std::string input = text.value_or("");
    if (how.removing && hooktext::trimSpacesAndNewlines(input).empty()) return HookEditResult::unchanged(input);
    auto root = parseJSONObject(input);
    if (!root) return HookEditResult::malformed(invalidJSONMessage(agent));
    // The state before the edit is kept so the two can be compared at the end.
    const Json oldRoot = *root;
    Json block = Json::object();
    if (const Json* present = member(*root, how.blockKey)) {
        if (!present->is_object()) {
            if (how.removing) return HookEditResult::unchanged(input);
            return HookEditResult::malformed(how.notAnObject);
        }
        block = *present;
    } else if (how.removing) {
        return HookEditResult::unchanged(input);
    }
    // The edit works on a copy of the block, so a refusal halfway through, after one event was
    // already merged, throws away the partial change.
    if (auto refusal = how.edit(block)) return HookEditResult::malformed(*refusal);
    if (how.removing && block.empty())
        root->erase(how.blockKey);
    else
        (*root)[how.blockKey] = block;
    // This runs before the comparison, so a key added here is enough on its own to make the file
    // count as changed.
    if (how.completeRoot) how.completeRoot(*root);

    const auto newCanonical = hookjson::canonicalText(*root);
    const auto oldCanonical = hookjson::canonicalText(oldRoot);
    // Comparing the data rather than the printed text keeps the user's own layout when nothing
    // really changed. If either form cannot be made, the code goes on to print the new text.
    if (newCanonical && oldCanonical && *newCanonical == *oldCanonical) return HookEditResult::unchanged(input);
    const auto pretty = hookjson::prettyText(*root);
    if (!pretty) return HookEditResult::malformed(reserialiseMessage(agent, how.fileName));
    // Removal never asks for the file to be deleted; a root left without keys is written as an
    // empty object.
    return HookEditResult::updated(*pretty);
}

// The list under `key` without the application's entries; the key goes when nothing is left. A value that is not
// a list of objects stays as it is.
void removeOwnEntries(Json& block, const std::string& key) {
    const Json* value = member(block, key);
    if (!value) return;
    const auto entries = dictionaryArray(value);
    if (!entries) return;
    std::vector<Json> kept;
    for (const auto& entry : *entries)
        if (!isOwnEntry(entry)) kept.push_back(entry);
    // With one own and one foreign entry the list keeps the foreign one; with only own entries the
    // key goes. A list that was empty from the start loses its key too, which is why the Cursor
    // editor looks for an own entry before calling this.
    if (kept.empty())
        block.erase(key);
    else if (kept.size() != entries->size())
        block[key] = hookjson::arrayOf(kept);
}

// Removes own entries from each readable group; a group emptied by that is dropped, unreadable groups stay.
std::vector<Json> removeOwnFromGroups(const std::vector<Json>& groups) {
    std::vector<Json> rebuilt;
    for (const auto& group : groups) {
        const auto entries = dictionaryArray(member(group, "hooks"));
        // A missing "hooks" key reads as an empty list, so it is tested separately. Such a group
        // is not ours to judge and stays.
        if (!member(group, "hooks") || !entries) {
            rebuilt.push_back(group);
            continue;
        }
        std::vector<Json> kept;
        for (const auto& entry : *entries)
            if (!isOwnEntry(entry)) kept.push_back(entry);
        // Equal sizes mean nothing of ours was found. This also keeps a group whose list was empty
        // already, as 0 equals 0.
        if (kept.size() == entries->size()) {
            rebuilt.push_back(group);
        } else if (!kept.empty()) {
            // Copying the group first preserves its matcher and any other keys beside the
            // shortened list.
            Json reduced = group;
            reduced["hooks"] = hookjson::arrayOf(kept);
            rebuilt.push_back(reduced);
        }
    }
    return rebuilt;
}

// The groups under `key` without the application's entries; the key goes when no group is left.
void removeOwnGroupEntries(Json& block, const std::string& key) {
    const Json* value = member(block, key);
    if (!value) return;
    const auto groups = dictionaryArray(value);
    if (!groups) return;
    // Groups are rebuilt as a whole list, so a group that held only our entry disappears together
    // with its matcher.
    const auto rebuilt = removeOwnFromGroups(*groups);
    if (rebuilt.empty())
        block.erase(key);
    else
        block[key] = hookjson::arrayOf(rebuilt);
}

} // namespace

// Each row gives the event key, the matcher, the event reported and the entry layout. Removal
// looks only under the keys of the table it is given, so a row taken out here would leave entries
// already written under that key in place.
const std::vector<GroupedEvent>& claudeCodeEvents() {
    static const std::vector<GroupedEvent> table{
        {"Stop", std::nullopt, HookAgentEvent::done, EntryStyle::claude},
        {"Notification", "permission_prompt|elicitation_dialog", HookAgentEvent::approval, EntryStyle::claude},
    };
    return table;
}

// The rows use the gemini layout, which adds a name to the entry and has its own timeout value.
const std::vector<GroupedEvent>& geminiCLIEvents() {
    static const std::vector<GroupedEvent> table{
        {"AfterAgent", std::nullopt, HookAgentEvent::done, EntryStyle::gemini},
        {"Notification", "ToolPermission", HookAgentEvent::approval, EntryStyle::gemini},
    };
    return table;
}

// Unlike the other two tables, this one also reports errors, through a separate key. The entries
// share the claude layout.
const std::vector<GroupedEvent>& grokBuildEvents() {
    static const std::vector<GroupedEvent> table{
        {"Stop", std::nullopt, HookAgentEvent::done, EntryStyle::claude},
        {"StopFailure", std::nullopt, HookAgentEvent::error, EntryStyle::claude},
        {"Notification", "permission_prompt|elicitation_dialog", HookAgentEvent::approval, EntryStyle::claude},
    };
    return table;
}

std::string editorDisplayName(StudioAgent agent) { return builtInAgentLabel(agent); }

// Other fields play no part, so an entry the user has extended is still ours as long as its
// command carries one of the markers. An entry whose command is missing or not a string is
// foreign.
bool isOwnEntry(const Json& entry) {
    const Json* command = member(entry, "command");
    return command && command->is_string() && hookdeps::isOwnCommand(command->get_ref<const std::string&>());
}

// Repeated marks are all removed, not just the first.
std::string strippingLeadingBOM(std::string_view text) {
    static constexpr std::string_view bom = "\xEF\xBB\xBF";
    while (text.starts_with(bom)) text.remove_prefix(bom.size());
    return std::string(text);
}

std::optional<Json> parseJSONObject(std::string_view text) {
    const std::string body = hooktext::trimSpacesAndNewlines(strippingLeadingBOM(text));
    // Blank text is a valid start, not an error. None is left for text that does not parse or
    // whose root is something other than an object, such as a list.
    if (body.empty()) return Json::object();
    auto parsed = hookjson::parseStrict(body);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

// Three outcomes must be kept apart: an absent value gives an empty list, a list of objects gives
// copies, and anything else gives none. One element that is no object, as in [{}, 1], spoils the
// whole list, so callers never rewrite a list they understood only in part. An explicit null is
// present and also gives none.
std::optional<std::vector<Json>> dictionaryArray(const Json* value) {
    if (!value) return std::vector<Json>{};
    if (!value->is_array()) return std::nullopt;
    std::vector<Json> items;
    for (const auto& element : *value) {
        if (!element.is_object()) return std::nullopt;
        items.push_back(element);
    }
    return items;
}

// This only builds the text; putting the prompt on the clipboard is left to the caller.
std::string invalidJSONMessage(StudioAgent agent) {
    return editorDisplayName(agent) + "'s " + hooksFileName(agent) +
           " is not valid JSON, so Vivad Ozuv left it exactly as it is. Nothing was overwritten. The Ask Zovaz "
           "prompt is on your clipboard so the agent can wire itself.";
}

Json hookEntry(const std::string& command, const Json* existing, EntryStyle style) {
    // Starting from the existing entry keeps fields the user added. Those set below are
    // overwritten each time, so a changed timeout goes back to the standard value.
    Json entry = existing && existing->is_object() ? *existing : Json::object();
    switch (style) {
    case EntryStyle::claude:
    case EntryStyle::antigravity:
        entry["type"] = "command";
        entry["command"] = command;
        entry["timeout"] = 5;
        break;
    case EntryStyle::gemini:
        entry["name"] = "vivad-ozuv";
        entry["type"] = "command";
        entry["command"] = command;
        entry["timeout"] = 5000;
        break;
    // This layout sets the command alone, without a type or timeout.
    case EntryStyle::cursor: entry["command"] = command; break;
    }
    return entry;
}

// The first own entry is refreshed where it stands and later duplicates are dropped: [a, own, b,
// own] becomes [a, new, b]. Without an own entry the new one goes to the end, so running this on
// its own result changes nothing more.
std::vector<Json> mergeFlatEntries(const std::vector<Json>& entries, const std::string& command, EntryStyle style) {
    std::vector<Json> merged;
    bool placed = false;
    for (const auto& entry : entries) {
        if (!isOwnEntry(entry)) {
            merged.push_back(entry);
        } else if (!placed) {
            merged.push_back(hookEntry(command, &entry, style));
            placed = true;
        }
    }
    if (!placed) merged.push_back(hookEntry(command, nullptr, style));
    return merged;
}

// Leaves exactly one own entry for the event, in a group with the wanted matcher. None is returned
// when any group's "hooks" value is unreadable, so the caller refuses the whole edit.
std::optional<std::vector<Json>> mergeGroupedEvents(const std::vector<Json>& groups, const std::string& command,
                                                    const std::optional<std::string>& matcher, EntryStyle style) {
    std::vector<Json> merged;
    bool placed = false;
    for (const auto& group : groups) {
        // Without a wanted matcher every group qualifies, even one that has a matcher of its own.
        bool matches = !matcher.has_value();
        if (!matches) {
            const Json* own = member(group, "matcher");
            matches = own && own->is_string() && own->get_ref<const std::string&>() == *matcher;
        }
        const Json* hooksValue = member(group, "hooks");
        const auto entries = dictionaryArray(hooksValue);
        if (!entries) return std::nullopt;
        std::vector<Json> kept;
        for (const auto& entry : *entries) {
            if (!isOwnEntry(entry)) {
                // An own entry is refreshed only in the first suitable place. One in a group with
                // another matcher, or a second one, is left out of the rebuilt list, which moves
                // an entry whose matcher is no longer the wanted one.
                kept.push_back(entry);
            } else if (matches && !placed) {
                kept.push_back(hookEntry(command, &entry, style));
                placed = true;
            }
        }
        // A group that held only dropped entries goes, while one whose list was already empty
        // stays.
        if (!entries->empty() && kept.empty()) continue;
        Json rebuilt = group;
        // A group that came without a "hooks" key is not given an empty one.
        if (hooksValue || !kept.empty()) rebuilt["hooks"] = hookjson::arrayOf(kept);
        merged.push_back(rebuilt);
    }
    // A new group is added even if a foreign group has the same matcher. With wanted matcher X, an
    // own entry under Y and a foreign one under X, the Y group vanishes, the X group stays as it
    // was and a second X group with our entry follows.
    if (!placed) {
        Json group = Json::object();
        group["hooks"] = Json::array({hookEntry(command, nullptr, style)});
        if (matcher) group["matcher"] = *matcher;
        merged.push_back(group);
    }
    return merged;
}

static HookEditResult applyGroupedHooksText(const std::optional<std::string>& text, StudioAgent agent,
                                            const std::vector<GroupedEvent>& events) {
    const std::string name = editorDisplayName(agent);
    BlockEdit how;
    how.fileName = "settings.json";
    how.blockKey = "hooks";
    how.notAnObject = name + "'s settings.json has a \"hooks\" block that is not a plain object. Vivad Ozuv left it "
                             "untouched. Use Ask Zovaz to wire it by hand.";
    // The function captures local variables by reference, which holds because editBlock calls it
    // before this function returns.
    how.edit = [&](Json& hooks) -> std::optional<std::string> {
        for (const auto& row : events) {
            const auto groups = dictionaryArray(member(hooks, row.key));
            // A key that is absent yields an empty list and gets its first group; a value of the
            // wrong shape stops the whole edit, including rows already merged.
            if (!groups) return shapeMessage(name, row.key);
            const auto merged =
                mergeGroupedEvents(*groups, hookdeps::hookCommand(agent, row.event), row.matcher, row.style);
            if (!merged) return shapeMessage(name, row.key);
            hooks[row.key] = hookjson::arrayOf(*merged);
        }
        return std::nullopt;
    };
    return editBlock(text, agent, how);
}

static HookEditResult removeGroupedHooksText(const std::optional<std::string>& text, StudioAgent agent,
                                             const std::vector<GroupedEvent>& events) {
    BlockEdit how;
    how.fileName = "settings.json";
    how.blockKey = "hooks";
    how.removing = true;
    how.edit = [&](Json& hooks) -> std::optional<std::string> {
        // Removal does not refuse: a value it cannot read is passed over and the other keys are
        // still handled.
        for (const auto& row : events) removeOwnGroupEntries(hooks, row.key);
        return std::nullopt;
    };
    return editBlock(text, agent, how);
}

static HookEditResult applyCursorHooksText(const std::optional<std::string>& text, StudioAgent agent) {
    const std::string name = editorDisplayName(agent);
    BlockEdit how;
    how.fileName = "hooks.json";
    how.blockKey = "hooks";
    how.notAnObject =
        name + "'s hooks.json has a \"hooks\" block that is not a plain object. Vivad Ozuv left it untouched.";
    how.edit = [&](Json& hooks) -> std::optional<std::string> {
        const auto stop = dictionaryArray(member(hooks, "stop"));
        if (!stop) return shapeMessage(name, "stop");
        // Entries sit directly in the "stop" list here, without groups or matchers, so the flat
        // merge is used.
        hooks["stop"] = hookjson::arrayOf(
            mergeFlatEntries(*stop, hookdeps::hookCommand(agent, HookAgentEvent::done), EntryStyle::cursor));
        return std::nullopt;
    };
    how.completeRoot = [](Json& root) {
        // A version already in the file is respected. Removal does not take this key back, so
        // disconnecting from a file that held only our hook leaves an object with just the
        // version.
        if (!root.contains("version")) root["version"] = 1;
    };
    return editBlock(text, agent, how);
}

static HookEditResult removeCursorHooksText(const std::optional<std::string>& text, StudioAgent agent) {
    BlockEdit how;
    how.fileName = "hooks.json";
    how.blockKey = "hooks";
    how.removing = true;
    how.edit = [](Json& hooks) -> std::optional<std::string> {
        // Without an entry of ours the file stays exactly as it is, an empty list included.
        const auto stop = dictionaryArray(member(hooks, "stop"));
        // The test keeps removeOwnEntries from dropping a "stop" list that was empty already.
        if (stop && std::any_of(stop->begin(), stop->end(), isOwnEntry)) removeOwnEntries(hooks, "stop");
        return std::nullopt;
    };
    return editBlock(text, agent, how);
}

static HookEditResult applyAntigravityHooksText(const std::optional<std::string>& text, StudioAgent agent) {
    BlockEdit how;
    how.fileName = "hooks.json";
    // The block bears our own name, but entries and keys added to it by the user are still kept.
    how.blockKey = "vivad-ozuv";
    how.notAnObject = "Antigravity's hooks.json has an \"vivad-ozuv\" block that is not a plain object. Vivad Ozuv "
                      "left it untouched.";
    how.edit = [&](Json& block) -> std::optional<std::string> {
        const auto stop = dictionaryArray(member(block, "Stop"));
        if (!stop) return shapeMessage("Antigravity", "Stop");
        block["Stop"] = hookjson::arrayOf(
            mergeFlatEntries(*stop, hookdeps::hookCommand(agent, HookAgentEvent::done), EntryStyle::antigravity));
        const auto groups = dictionaryArray(member(block, "PreToolUse"));
        // This stays none both when the list is unreadable and when one of its groups is, so the
        // two cases share one refusal. The claude layout used for these entries sets the same
        // fields as the antigravity one.
        std::optional<std::vector<Json>> merged;
        if (groups)
            merged = mergeGroupedEvents(*groups, hookdeps::hookCommand(agent, HookAgentEvent::approval),
                                        std::string("ask_question|notify_user|request_user_input"), EntryStyle::claude);
        if (!merged) return shapeMessage("Antigravity", "PreToolUse");
        block["PreToolUse"] = hookjson::arrayOf(*merged);
        return std::nullopt;
    };
    return editBlock(text, agent, how);
}

static HookEditResult removeAntigravityHooksText(const std::optional<std::string>& text, StudioAgent agent) {
    BlockEdit how;
    how.fileName = "hooks.json";
    how.blockKey = "vivad-ozuv";
    how.removing = true;
    how.edit = [](Json& block) -> std::optional<std::string> {
        // Once both keys are gone and nothing else is left in the block, editBlock removes the
        // block itself.
        removeOwnEntries(block, "Stop");
        removeOwnGroupEntries(block, "PreToolUse");
        return std::nullopt;
    };
    return editBlock(text, agent, how);
}

// Every editor's result passes the edit guard before any caller can act on it.
static std::string guardLabel(StudioAgent agent) { return editorDisplayName(agent) + "'s " + hooksFileName(agent); }

// The guard receives the original text beside the outcome, so it has both sides of the edit, and
// the label tells it which tool and file the edit concerns.
HookEditResult applyGroupedHooks(const std::optional<std::string>& text, StudioAgent agent,
                                 const std::vector<GroupedEvent>& events) {
    return guardedEdit(ConfigFormat::json, text, applyGroupedHooksText(text, agent, events), guardLabel(agent));
}

HookEditResult removeGroupedHooks(const std::optional<std::string>& text, StudioAgent agent,
                                  const std::vector<GroupedEvent>& events) {
    return guardedEdit(ConfigFormat::json, text, removeGroupedHooksText(text, agent, events), guardLabel(agent));
}

HookEditResult applyCursorHooks(const std::optional<std::string>& text, StudioAgent agent) {
    return guardedEdit(ConfigFormat::json, text, applyCursorHooksText(text, agent), guardLabel(agent));
}

HookEditResult removeCursorHooks(const std::optional<std::string>& text, StudioAgent agent) {
    return guardedEdit(ConfigFormat::json, text, removeCursorHooksText(text, agent), guardLabel(agent));
}

HookEditResult applyAntigravityHooks(const std::optional<std::string>& text, StudioAgent agent) {
    return guardedEdit(ConfigFormat::json, text, applyAntigravityHooksText(text, agent), guardLabel(agent));
}

HookEditResult removeAntigravityHooks(const std::optional<std::string>& text, StudioAgent agent) {
    return guardedEdit(ConfigFormat::json, text, removeAntigravityHooksText(text, agent), guardLabel(agent));
}

} // namespace vo::AgentHookEditors
