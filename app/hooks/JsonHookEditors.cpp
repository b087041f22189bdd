#include "app/hooks/JsonHookEditors.h"
#include "app/hooks/EditGuard.h"

#include "app/core/ModelNames.h"
#include "app/hooks/EditorText.h"
#include "app/hooks/JsonText.h"

namespace vo::AgentHookEditors {
namespace {

const Json* member(const Json& object, const std::string& key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

Json arrayOf(const std::vector<Json>& items) {
    Json array = Json::array();
    for (const auto& item : items) array.push_back(item);
    return array;
}

std::string hooksFileName(StudioAgent agent) {
    return (agent == StudioAgent::cursor || agent == StudioAgent::antigravity) ? "hooks.json" : "settings.json";
}

std::string reserialiseMessage(StudioAgent agent, const std::string& fileName) {
    return "Vivad Ozuv could not re-serialise " + editorDisplayName(agent) + "'s " + fileName +
           ", so it left the file alone.";
}

std::string shapeMessage(const std::string& name, const std::string& key) {
    return name + "'s \"" + key + "\" hooks are not in the shape Vivad Ozuv can edit safely. Nothing was changed.";
}

// The change test and output form shared by every JSON editor: equal canonical forms leave the input untouched.
HookEditResult finish(const std::string& input, const Json& oldRoot, const Json& newRoot,
                      const std::string& failureMessage) {
    const auto newCanonical = hookjson::canonicalText(newRoot);
    const auto oldCanonical = hookjson::canonicalText(oldRoot);
    if (newCanonical && oldCanonical && *newCanonical == *oldCanonical) return HookEditResult::unchanged(input);
    const auto pretty = hookjson::prettyText(newRoot);
    if (!pretty) return HookEditResult::malformed(failureMessage);
    return HookEditResult::updated(*pretty);
}

HookEditResult prettyUpdate(const Json& root, const std::string& failureMessage) {
    const auto pretty = hookjson::prettyText(root);
    if (!pretty) return HookEditResult::malformed(failureMessage);
    return HookEditResult::updated(*pretty);
}

// Removes own entries from each readable group; a group emptied by that is dropped, unreadable groups stay.
std::vector<Json> removeOwnFromGroups(const std::vector<Json>& groups) {
    std::vector<Json> rebuilt;
    for (const auto& group : groups) {
        const auto entries = dictionaryArray(member(group, "hooks"));
        if (!member(group, "hooks") || !entries) {
            rebuilt.push_back(group);
            continue;
        }
        std::vector<Json> kept;
        for (const auto& entry : *entries)
            if (!isOwnEntry(entry)) kept.push_back(entry);
        if (kept.size() == entries->size()) {
            rebuilt.push_back(group);
        } else if (!kept.empty()) {
            Json reduced = group;
            reduced["hooks"] = arrayOf(kept);
            rebuilt.push_back(reduced);
        }
    }
    return rebuilt;
}

} // namespace

const std::vector<GroupedEvent>& claudeCodeEvents() {
    static const std::vector<GroupedEvent> table{
        {"Stop", std::nullopt, HookAgentEvent::done, EntryStyle::claude},
        {"Notification", "permission_prompt|elicitation_dialog", HookAgentEvent::approval, EntryStyle::claude},
    };
    return table;
}

const std::vector<GroupedEvent>& geminiCLIEvents() {
    static const std::vector<GroupedEvent> table{
        {"AfterAgent", std::nullopt, HookAgentEvent::done, EntryStyle::gemini},
        {"Notification", "ToolPermission", HookAgentEvent::approval, EntryStyle::gemini},
    };
    return table;
}

const std::vector<GroupedEvent>& grokBuildEvents() {
    static const std::vector<GroupedEvent> table{
        {"Stop", std::nullopt, HookAgentEvent::done, EntryStyle::claude},
        {"StopFailure", std::nullopt, HookAgentEvent::error, EntryStyle::claude},
        {"Notification", "permission_prompt|elicitation_dialog", HookAgentEvent::approval, EntryStyle::claude},
    };
    return table;
}

std::string editorDisplayName(StudioAgent agent) { return builtInAgentLabel(agent); }

bool isOwnEntry(const Json& entry) {
    const Json* command = member(entry, "command");
    return command && command->is_string() && hookdeps::isOwnCommand(command->get_ref<const std::string&>());
}

std::string strippingLeadingBOM(std::string_view text) {
    static constexpr std::string_view bom = "\xEF\xBB\xBF";
    while (text.starts_with(bom)) text.remove_prefix(bom.size());
    return std::string(text);
}

std::optional<Json> parseJSONObject(std::string_view text) {
    const std::string body = hooktext::trimSpacesAndNewlines(strippingLeadingBOM(text));
    if (body.empty()) return Json::object();
    auto parsed = hookjson::parseStrict(body);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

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

std::string invalidJSONMessage(StudioAgent agent) {
    return editorDisplayName(agent) + "'s " + hooksFileName(agent) +
           " is not valid JSON, so Vivad Ozuv left it exactly as it is. Nothing was overwritten. The Ask Zovaz "
           "prompt is on your clipboard so the agent can wire itself.";
}

Json hookEntry(const std::string& command, const Json* existing, EntryStyle style) {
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
    case EntryStyle::cursor: entry["command"] = command; break;
    }
    return entry;
}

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

std::optional<std::vector<Json>> mergeGroupedEvents(const std::vector<Json>& groups, const std::string& command,
                                                    const std::optional<std::string>& matcher, EntryStyle style) {
    std::vector<Json> merged;
    bool placed = false;
    for (const auto& group : groups) {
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
                kept.push_back(entry);
            } else if (matches && !placed) {
                kept.push_back(hookEntry(command, &entry, style));
                placed = true;
            }
        }
        if (!entries->empty() && kept.empty()) continue;
        Json rebuilt = group;
        if (hooksValue || !kept.empty()) rebuilt["hooks"] = arrayOf(kept);
        merged.push_back(rebuilt);
    }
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
    const std::string input = text.value_or("");
    const std::string name = editorDisplayName(agent);
    auto root = parseJSONObject(input);
    if (!root) return HookEditResult::malformed(invalidJSONMessage(agent));
    const Json oldRoot = *root;
    Json hooks = Json::object();
    if (const Json* present = member(*root, "hooks")) {
        if (!present->is_object())
            return HookEditResult::malformed(
                name + "'s settings.json has a \"hooks\" block that is not a plain object. Vivad Ozuv left it "
                       "untouched. Use Ask Zovaz to wire it by hand.");
        hooks = *present;
    }
    for (const auto& row : events) {
        const auto groups = dictionaryArray(member(hooks, row.key));
        if (!groups) return HookEditResult::malformed(shapeMessage(name, row.key));
        const auto merged =
            mergeGroupedEvents(*groups, hookdeps::hookCommand(agent, row.event), row.matcher, row.style);
        if (!merged) return HookEditResult::malformed(shapeMessage(name, row.key));
        hooks[row.key] = arrayOf(*merged);
    }
    (*root)["hooks"] = hooks;
    return finish(input, oldRoot, *root, reserialiseMessage(agent, "settings.json"));
}

static HookEditResult removeGroupedHooksText(const std::optional<std::string>& text, StudioAgent agent,
                                             const std::vector<GroupedEvent>& events) {
    const std::string input = text.value_or("");
    if (hooktext::trimSpacesAndNewlines(input).empty()) return HookEditResult::unchanged(input);
    auto root = parseJSONObject(input);
    if (!root) return HookEditResult::malformed(invalidJSONMessage(agent));
    const Json* present = member(*root, "hooks");
    if (root->empty() || !present || !present->is_object()) return HookEditResult::unchanged(input);
    const Json oldRoot = *root;
    Json hooks = *present;
    for (const auto& row : events) {
        const auto groups = dictionaryArray(member(hooks, row.key));
        if (!groups || !member(hooks, row.key)) continue;
        const auto rebuilt = removeOwnFromGroups(*groups);
        if (rebuilt.empty())
            hooks.erase(row.key);
        else
            hooks[row.key] = arrayOf(rebuilt);
    }
    if (hooks.empty())
        root->erase("hooks");
    else
        (*root)["hooks"] = hooks;
    return finish(input, oldRoot, *root, reserialiseMessage(agent, "settings.json"));
}

static HookEditResult applyCursorHooksText(const std::optional<std::string>& text, StudioAgent agent) {
    const std::string input = text.value_or("");
    const std::string name = editorDisplayName(agent);
    auto root = parseJSONObject(input);
    if (!root) return HookEditResult::malformed(invalidJSONMessage(agent));
    const Json oldRoot = *root;
    Json hooks = Json::object();
    if (const Json* present = member(*root, "hooks")) {
        if (!present->is_object())
            return HookEditResult::malformed(
                name + "'s hooks.json has a \"hooks\" block that is not a plain object. Vivad Ozuv left it untouched.");
        hooks = *present;
    }
    const auto stop = dictionaryArray(member(hooks, "stop"));
    if (!stop) return HookEditResult::malformed(shapeMessage(name, "stop"));
    hooks["stop"] =
        arrayOf(mergeFlatEntries(*stop, hookdeps::hookCommand(agent, HookAgentEvent::done), EntryStyle::cursor));
    (*root)["hooks"] = hooks;
    if (!root->contains("version")) (*root)["version"] = 1;
    return finish(input, oldRoot, *root, reserialiseMessage(agent, "hooks.json"));
}

static HookEditResult removeCursorHooksText(const std::optional<std::string>& text, StudioAgent agent) {
    const std::string input = text.value_or("");
    if (hooktext::trimSpacesAndNewlines(input).empty()) return HookEditResult::unchanged(input);
    auto root = parseJSONObject(input);
    if (!root) return HookEditResult::malformed(invalidJSONMessage(agent));
    const Json* present = member(*root, "hooks");
    if (!present || !present->is_object()) return HookEditResult::unchanged(input);
    const Json* stopValue = member(*present, "stop");
    if (!stopValue || !stopValue->is_array()) return HookEditResult::unchanged(input);
    const auto stop = dictionaryArray(stopValue);
    if (!stop) return HookEditResult::unchanged(input);
    std::vector<Json> kept;
    for (const auto& entry : *stop)
        if (!isOwnEntry(entry)) kept.push_back(entry);
    if (kept.size() == stop->size()) return HookEditResult::unchanged(input);
    Json hooks = *present;
    if (kept.empty())
        hooks.erase("stop");
    else
        hooks["stop"] = arrayOf(kept);
    if (hooks.empty())
        root->erase("hooks");
    else
        (*root)["hooks"] = hooks;
    return prettyUpdate(*root, reserialiseMessage(agent, "hooks.json"));
}

static HookEditResult applyAntigravityHooksText(const std::optional<std::string>& text, StudioAgent agent) {
    const std::string input = text.value_or("");
    auto root = parseJSONObject(input);
    if (!root) return HookEditResult::malformed(invalidJSONMessage(agent));
    const Json oldRoot = *root;
    Json block = Json::object();
    if (const Json* present = member(*root, "vivad-ozuv")) {
        if (!present->is_object())
            return HookEditResult::malformed(
                "Antigravity's hooks.json has an \"vivad-ozuv\" block that is not a plain object. Vivad Ozuv left "
                "it untouched.");
        block = *present;
    }
    const auto stop = dictionaryArray(member(block, "Stop"));
    if (!stop) return HookEditResult::malformed(shapeMessage("Antigravity", "Stop"));
    block["Stop"] =
        arrayOf(mergeFlatEntries(*stop, hookdeps::hookCommand(agent, HookAgentEvent::done), EntryStyle::antigravity));
    const auto groups = dictionaryArray(member(block, "PreToolUse"));
    std::optional<std::vector<Json>> merged;
    if (groups)
        merged = mergeGroupedEvents(*groups, hookdeps::hookCommand(agent, HookAgentEvent::approval),
                                    std::string("ask_question|notify_user|request_user_input"), EntryStyle::claude);
    if (!merged) return HookEditResult::malformed(shapeMessage("Antigravity", "PreToolUse"));
    block["PreToolUse"] = arrayOf(*merged);
    (*root)["vivad-ozuv"] = block;
    return finish(input, oldRoot, *root, reserialiseMessage(StudioAgent::antigravity, "hooks.json"));
}

static HookEditResult removeAntigravityHooksText(const std::optional<std::string>& text, StudioAgent agent) {
    const std::string input = text.value_or("");
    if (hooktext::trimSpacesAndNewlines(input).empty()) return HookEditResult::unchanged(input);
    auto root = parseJSONObject(input);
    if (!root) return HookEditResult::malformed(invalidJSONMessage(agent));
    const Json* present = member(*root, "vivad-ozuv");
    if (!present || !present->is_object()) return HookEditResult::unchanged(input);
    const Json oldRoot = *root;
    Json block = *present;
    if (const Json* stopValue = member(block, "Stop")) {
        if (const auto stop = dictionaryArray(stopValue)) {
            std::vector<Json> kept;
            for (const auto& entry : *stop)
                if (!isOwnEntry(entry)) kept.push_back(entry);
            if (kept.empty())
                block.erase("Stop");
            else if (kept.size() != stop->size())
                block["Stop"] = arrayOf(kept);
        }
    }
    if (const Json* groupsValue = member(block, "PreToolUse")) {
        if (const auto groups = dictionaryArray(groupsValue)) {
            const auto rebuilt = removeOwnFromGroups(*groups);
            if (rebuilt.empty())
                block.erase("PreToolUse");
            else
                block["PreToolUse"] = arrayOf(rebuilt);
        }
    }
    if (block.empty())
        root->erase("vivad-ozuv");
    else
        (*root)["vivad-ozuv"] = block;
    return finish(input, oldRoot, *root, reserialiseMessage(StudioAgent::antigravity, "hooks.json"));
}

// Every editor's result passes the edit guard before any caller can act on it.
static std::string guardLabel(StudioAgent agent) { return editorDisplayName(agent) + "'s " + hooksFileName(agent); }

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
