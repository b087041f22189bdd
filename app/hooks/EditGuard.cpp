#include "app/hooks/EditGuard.h"

#include "app/hooks/ConfigReaders.h"
#include "app/hooks/EditorDeps.h"

#include <algorithm>
#include <array>

namespace vo::AgentHookEditors {
namespace {

using json = nlohmann::json;

// The places where the editors own the structure: besides removing the application's entries they may drop a
// list or block left empty, or write one that was null. Elsewhere an empty value is the user's and must stay.
constexpr std::array<std::string_view, 6> kJsonHookAreas = {"hooks",    "vivad-ozuv", "approvals",
                                                            "approved", "commands",   "allowed"};

bool isOwnString(const json& value) {
    return value.is_string() && hookdeps::isOwnCommand(value.get_ref<const std::string&>());
}

bool isOwnItem(const json& value) {
    if (isOwnString(value)) return true;
    if (!value.is_object()) return false;
    const auto command = value.find("command");
    return command != value.end() && isOwnString(*command);
}

// Inside a hook area: takes the application's entries out of `value`, and answers false when `value` itself is
// then to be dropped: null, or empty, or a matcher group without entries.
bool prune(json& value) {
    if (value.is_array()) {
        json kept = json::array();
        for (auto& element : value)
            if (!isOwnItem(element) && prune(element)) kept.push_back(std::move(element));
        value = std::move(kept);
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end();) {
            if (prune(it.value()))
                ++it;
            else
                it = value.erase(it);
        }
    } else {
        return !value.is_null();
    }
    return !(value.empty() || (value.is_object() && value.size() == 1 && value.contains("matcher")));
}

bool isHookArea(ConfigFormat format, const std::string& key) {
    switch (format) {
    case ConfigFormat::json:
        return std::find(kJsonHookAreas.begin(), kJsonHookAreas.end(), key) != kJsonHookAreas.end();
    case ConfigFormat::yaml: return key == "hooks";
    case ConfigFormat::toml: return false;
    }
    return false;
}

// Codex's notify program is one value the application owns as a whole.
bool isOwnNotify(const json& value) {
    if (isOwnString(value)) return true;
    if (!value.is_array()) return false;
    return std::any_of(value.begin(), value.end(), [](const json& part) { return isOwnString(part); });
}

// Everything outside the hook areas must come back exactly as it was, entries that name our hook included.
void pruneRoot(json& root, ConfigFormat format) {
    if (root.is_array()) {
        // A bare list of approvals.
        prune(root);
        return;
    }
    if (!root.is_object()) return;
    for (auto it = root.begin(); it != root.end();) {
        bool keep = true;
        if (format == ConfigFormat::toml && it.key() == "notify")
            keep = !isOwnNotify(it.value());
        else if (isHookArea(format, it.key()))
            keep = prune(it.value());
        if (keep)
            ++it;
        else
            it = root.erase(it);
    }
}

} // namespace

std::optional<json> meaningWithoutOwnEntries(ConfigFormat format, std::string_view text) {
    std::optional<json> parsed;
    switch (format) {
    case ConfigFormat::json: parsed = configreaders::readJson(text); break;
    case ConfigFormat::toml: parsed = configreaders::readToml(text); break;
    case ConfigFormat::yaml: parsed = configreaders::readYaml(text); break;
    }
    if (!parsed) return std::nullopt;
    if (format == ConfigFormat::yaml) {
        // Every document of the stream; only the first is Hermes' configuration, but none may change otherwise.
        for (auto& document : *parsed) pruneRoot(document, format);
    } else {
        pruneRoot(*parsed, format);
    }
    return parsed;
}

std::string unreadableConfigMessage(const std::string& fileLabel) {
    return "Vivad Ozuv could not read " + fileLabel +
           ": it is not valid, or it is nested too deeply or expands too far to be checked safely. Nothing was "
           "changed.";
}

std::string guardRefusalMessage(const std::string& fileLabel) {
    return "Vivad Ozuv could not change its hook in " + fileLabel +
           " without changing other settings there too, so it left the file exactly as it is. Nothing was changed.";
}

HookEditResult guardedEdit(ConfigFormat format, const std::optional<std::string>& input, HookEditResult result,
                           const std::string& fileLabel) {
    if (result.kind != HookEditResult::Kind::updated) return result;
    const auto before = meaningWithoutOwnEntries(format, input.value_or(""));
    // A file that cannot be read cannot be checked: say so, rather than blame a hook of its own.
    if (!before) return HookEditResult::malformed(unreadableConfigMessage(fileLabel));
    auto after = meaningWithoutOwnEntries(format, result.text);
    if (before && after && format == ConfigFormat::json && before->is_object() && after->is_object() &&
        !before->contains("version")) {
        // Cursor's hooks file gets the format version it needs when it had none.
        const auto version = after->find("version");
        if (version != after->end() && *version == 1) after->erase(version);
    }
    if (!after || *before != *after) return HookEditResult::malformed(guardRefusalMessage(fileLabel));
    return result;
}

} // namespace vo::AgentHookEditors
