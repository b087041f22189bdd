/*
 * Adds the hook commands to the allowlist JSON or takes them out again, as pure functions from
 * text to an edit result. The text loses its byte-order mark and outer white space, is parsed
 * strictly, and is matched against the accepted shapes: a bare array of strings, or an object
 * holding a list of strings or of command entries. Merging and dropping rest on
 * hookdeps::isOwnCommand to tell own commands from foreign ones, and foreign items keep their
 * order. An edit that changes nothing hands back the input text itself, and the two public editors
 * at the end pass their results through guardedEdit.
 */
#include "app/hooks/HermesAllowlist.h"
#include "app/hooks/EditGuard.h"

#include "app/hooks/EditorText.h"
#include "app/hooks/JsonHookEditors.h"
#include "app/hooks/JsonText.h"

#include <map>

namespace vo::AgentHookEditors {
namespace {

using nlohmann::json;

const char* kRefusal =
    "Hermes' shell-hooks-allowlist.json is not a shape Vivad Ozuv can edit safely, so it was left exactly as it "
    "is. Nothing was overwritten.";

// Searched in this order, so an object holding both "approvals" and "allowed" is edited under
// "approvals" and the other list is left alone. "approvals" is also the one key whose list may
// hold objects.
const char* kListKeys[] = {"approvals", "approved", "commands", "allowed"};

std::optional<std::string> listKey(const json& root) {
    for (const char* key : kListKeys)
        if (root.contains(key)) return std::string(key);
    return std::nullopt;
}

// An entry that is no object, or has no string command, yields an empty string instead of
// throwing, so the merge can be given arbitrary JSON.
std::string entryCommand(const json& entry) {
    if (!entry.is_object()) return {};
    const auto it = entry.find("command");
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

json stringArray(const std::vector<std::string>& items) {
    json array = json::array();
    for (const auto& item : items) array.push_back(item);
    return array;
}

// Takes the whole document, not just the edited list, because the result replaces the full text. A
// value without a text form becomes a refusal.
HookEditResult updatedWith(const json& value) {
    const auto text = allowlistJSONText(value);
    if (!text) return HookEditResult::malformed(kRefusal);
    return HookEditResult::updated(*text);
}

// Serves the emptiness test and the parser. Unchanged results return the raw input instead, so its
// byte-order mark and outer white space survive.
std::string body(const std::string& input) { return hooktext::trimSpacesAndNewlines(strippingLeadingBOM(input)); }

} // namespace

std::vector<std::string> hermesAllowlistCommands() {
    std::vector<std::string> commands;
    for (const auto& row : hermesEventCommands()) commands.push_back(row.command);
    return commands;
}

// The position in the list goes to hookEventForCommand together with the command, so the order of
// the commands matters here: callers pass them in table order, as hermesAllowlistCommands returns
// them.
std::vector<json> allowlistEntries(const std::vector<std::string>& commands) {
    std::vector<json> entries;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        json entry = json::object();
        for (const auto& [key, value] : hookEventForCommand(i, commands[i])) entry[key] = value;
        entries.push_back(entry);
    }
    return entries;
}

std::optional<std::string> allowlistJSONText(const json& value) {
    if (!value.is_object() && !value.is_array()) return std::nullopt;
    return hookjson::prettyText(value);
}

// All or nothing: a single element that is not a string rejects the array, so a caller never
// rewrites a list it understood in part. An empty array gives an empty list, not nullopt.
std::optional<std::vector<std::string>> jsonStringArray(const json& array) {
    if (!array.is_array()) return std::nullopt;
    std::vector<std::string> strings;
    for (const auto& element : array) {
        if (!element.is_string()) return std::nullopt;
        strings.push_back(element.get<std::string>());
    }
    return strings;
}

// Accepts objects with a string "command" and copies them whole, so fields this code does not know
// survive a rewrite. An empty array is accepted too, which is why an empty "approvals" list is
// filled with objects rather than strings.
std::optional<std::vector<json>> commandEntryArray(const json& array) {
    if (!array.is_array()) return std::nullopt;
    std::vector<json> entries;
    for (const auto& element : array) {
        if (!element.is_object()) return std::nullopt;
        const auto it = element.find("command");
        if (it == element.end() || !it->is_string()) return std::nullopt;
        entries.push_back(element);
    }
    return entries;
}

// The first own item marks the place for the full new list, and later own items are dropped. With
// existing [a, own1, b, own2] and commands [x, y] the result is [a, x, y, b]; with no own item, x
// and y go to the end. Once x and y count as own, merging again gives the same list, which callers
// detect as unchanged.
std::vector<std::string> mergeAllowlistCommands(const std::vector<std::string>& existing,
                                                const std::vector<std::string>& commands) {
    std::vector<std::string> merged;
    bool placed = false;
    for (const auto& item : existing) {
        if (!hookdeps::isOwnCommand(item)) {
            merged.push_back(item);
        } else if (!placed) {
            merged.insert(merged.end(), commands.begin(), commands.end());
            placed = true;
        }
    }
    if (!placed) merged.insert(merged.end(), commands.begin(), commands.end());
    return merged;
}

// Works like mergeAllowlistCommands, but an existing entry with the same event and command is
// written back in place of the new one, so extra fields stored with an approval are kept.
std::vector<json> mergeAllowlistEntries(const std::vector<json>& existing, const std::vector<json>& newEntries) {
    auto keyOf = [](const json& entry) -> std::optional<std::string> {
        if (!entry.is_object()) return std::nullopt;
        const auto event = entry.find("event");
        const auto command = entry.find("command");
        if (event == entry.end() || command == entry.end() || !event->is_string() || !command->is_string())
            return std::nullopt;
        // The zero byte keeps the two parts apart: without it, event "ab" with command "c" and
        // event "a" with command "bc" would share one key.
        return event->get<std::string>() + std::string(1, '\0') + command->get<std::string>();
    };
    // Built from the full existing list before any own entry is dropped. When two entries share a
    // key, the later one wins.
    std::map<std::string, json> index;
    for (const auto& entry : existing)
        if (const auto key = keyOf(entry)) index[*key] = entry;
    std::vector<json> toWrite;
    for (const auto& entry : newEntries) {
        const auto key = keyOf(entry);
        // An entry without a usable key takes the end iterator and is written as given.
        const auto found = key ? index.find(*key) : index.end();
        toWrite.push_back(found != index.end() ? found->second : entry);
    }
    std::vector<json> merged;
    bool placed = false;
    for (const auto& entry : existing) {
        if (!hookdeps::isOwnCommand(entryCommand(entry))) {
            merged.push_back(entry);
        } else if (!placed) {
            merged.insert(merged.end(), toWrite.begin(), toWrite.end());
            placed = true;
        }
    }
    if (!placed) merged.insert(merged.end(), toWrite.begin(), toWrite.end());
    return merged;
}

// Missing text is treated like an empty file. Shapes this editor does not understand are refused
// here, whereas removal leaves several of them unchanged.
static HookEditResult addAllowlistApprovalsText(const std::optional<std::string>& text,
                                                const std::vector<std::string>& commands) {
    const std::string input = text.value_or("");
    std::vector<std::string> wanted;
    for (const auto& command : commands) {
        std::string trimmed = hooktext::trimSpacesAndNewlines(command);
        if (!trimmed.empty()) wanted.push_back(std::move(trimmed));
    }
    const std::string content = body(input);
    // A blank file has no shape to follow, so it becomes an object with an "approvals" list of
    // entries; with nothing to add it stays blank.
    if (content.empty()) {
        if (wanted.empty()) return HookEditResult::unchanged(input);
        return updatedWith(json{{"approvals", hookjson::arrayOf(allowlistEntries(wanted))}});
    }
    auto root = hookjson::parseStrict(content);
    if (!root) return HookEditResult::malformed(kRefusal);
    // A bare array must hold strings, and the strings are merged in place: the root is not turned
    // into an object.
    if (root->is_array()) {
        const auto existing = jsonStringArray(*root);
        if (!existing) return HookEditResult::malformed(kRefusal);
        const auto merged = mergeAllowlistCommands(*existing, wanted);
        if (merged == *existing) return HookEditResult::unchanged(input);
        return updatedWith(stringArray(merged));
    }
    if (!root->is_object()) return HookEditResult::malformed(kRefusal);
    const auto key = listKey(*root);
    // An object with none of the known keys gains "approvals" beside its other members, which stay
    // as they are.
    if (!key) {
        if (wanted.empty()) return HookEditResult::unchanged(input);
        (*root)["approvals"] = hookjson::arrayOf(allowlistEntries(wanted));
        return updatedWith(*root);
    }
    // Refers into root, which is overwritten further down. That works because the lists parsed
    // from it are copies.
    const json& value = (*root)[*key];
    if (!value.is_array()) return HookEditResult::malformed(kRefusal);
    if (*key == "approvals") {
        // When "approvals" does not consist of command entries, control falls through to the
        // string-list handling below. A mix of strings and objects fails both readings and is
        // refused.
        if (const auto existing = commandEntryArray(value)) {
            const auto merged = mergeAllowlistEntries(*existing, allowlistEntries(wanted));
            const auto newText = hookjson::canonicalText(json{{"approvals", hookjson::arrayOf(merged)}}).value_or("");
            const auto oldText =
                hookjson::canonicalText(json{{"approvals", hookjson::arrayOf(*existing)}}).value_or("");
            if (newText == oldText) return HookEditResult::unchanged(input);
            (*root)["approvals"] = hookjson::arrayOf(merged);
            return updatedWith(*root);
        }
    }
    const auto existing = jsonStringArray(value);
    if (!existing) return HookEditResult::malformed(kRefusal);
    const auto merged = mergeAllowlistCommands(*existing, wanted);
    if (merged == *existing) return HookEditResult::unchanged(input);
    (*root)[*key] = stringArray(merged);
    return updatedWith(*root);
}

// With nothing recognisable to withdraw, such as no known key or a known key whose value is no
// list, the input comes back unchanged. A bare array with non-string elements is still refused.
static HookEditResult removeAllowlistApprovalsText(const std::optional<std::string>& text) {
    const std::string input = text.value_or("");
    const std::string content = body(input);
    if (content.empty()) return HookEditResult::unchanged(input);
    auto root = hookjson::parseStrict(content);
    if (!root) return HookEditResult::malformed(kRefusal);
    auto dropOwn = [](const std::vector<std::string>& items) {
        std::vector<std::string> kept;
        for (const auto& item : items)
            if (!hookdeps::isOwnCommand(item)) kept.push_back(item);
        return kept;
    };
    if (root->is_array()) {
        const auto existing = jsonStringArray(*root);
        if (!existing) return HookEditResult::malformed(kRefusal);
        const auto kept = dropOwn(*existing);
        // Comparing sizes is enough, because dropOwn can shorten the list but neither reorders nor
        // rewrites it.
        if (kept.size() == existing->size()) return HookEditResult::unchanged(input);
        return updatedWith(stringArray(kept));
    }
    if (!root->is_object()) return HookEditResult::malformed(kRefusal);
    const auto key = listKey(*root);
    if (!key) return HookEditResult::unchanged(input);
    const json& value = (*root)[*key];
    if (!value.is_array()) return HookEditResult::unchanged(input);
    if (*key == "approvals") {
        if (const auto existing = commandEntryArray(value)) {
            std::vector<json> kept;
            for (const auto& entry : *existing)
                if (!hookdeps::isOwnCommand(entryCommand(entry))) kept.push_back(entry);
            // When the last entry goes, "approvals" remains as an empty list instead of being
            // erased, so the next add finds the key again.
            if (kept.size() == existing->size()) return HookEditResult::unchanged(input);
            (*root)["approvals"] = hookjson::arrayOf(kept);
            return updatedWith(*root);
        }
    }
    const auto existing = jsonStringArray(value);
    if (!existing) return HookEditResult::unchanged(input);
    const auto kept = dropOwn(*existing);
    if (kept.size() == existing->size()) return HookEditResult::unchanged(input);
    (*root)[*key] = stringArray(kept);
    return updatedWith(*root);
}

// Every editor's result passes the edit guard before any caller can act on it.
HookEditResult addAllowlistApprovals(const std::optional<std::string>& text, const std::vector<std::string>& commands) {
    return guardedEdit(ConfigFormat::json, text, addAllowlistApprovalsText(text, commands),
                       "Hermes' shell-hooks-allowlist.json");
}

HookEditResult removeAllowlistApprovals(const std::optional<std::string>& text) {
    return guardedEdit(ConfigFormat::json, text, removeAllowlistApprovalsText(text),
                       "Hermes' shell-hooks-allowlist.json");
}

} // namespace vo::AgentHookEditors
