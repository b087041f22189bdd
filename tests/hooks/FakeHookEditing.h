/*
 * Stands in for the real editors behind the HookEditing interface: it edits plain text line by
 * line and records calls, so a test can check both the outcome and which operations ran. A test
 * sets the forced results or the canned Hermes results first, runs a flow, then looks in the call
 * log with a prefix. Applying and removing log before they look at a forced result, so forced
 * calls are recorded too. The Hermes operations touch no files, except that listing profile
 * folders reads the real directory and leaves no log entry.
 */
#pragma once
#include "app/hooks/HookCommands.h"
#include "app/hooks/HookEditing.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vo::test {

// A line-based stand-in for the configuration editors, so the flows can be driven through every outcome: our hook
// is one line, "~/.vivad-ozuv/hook <tool> done"; removal drops every line with one of our markers.
class FakeHookEditing final : public HookEditing {
public:
    HookEditResult applyHook(const std::optional<std::string>& text, StudioAgent agent,
                             const std::optional<std::filesystem::path>& file) const override {
        // A missing path is logged as "-", so a test can tell it from a given one.
        calls.push_back("apply " + std::string(hookAgentKey(agent)) + " " + (file ? file->string() : "-"));
        if (forcedApply) return *forcedApply;
        const std::string current = text.value_or("");
        const std::string line = AgentHookEditors::hookCommand(agent, HookAgentEvent::done) + "\n";
        // A stale own line (an older command) is replaced; the current one leaves the text unchanged.
        std::string kept;
        // Reading by line drops the line feeds and each kept line gets one back. Text without a
        // final line feed therefore differs from the rebuilt text and comes back as updated, even
        // if no line was dropped.
        std::istringstream in(current);
        bool hadCurrent = false;
        for (std::string l; std::getline(in, l);) {
            if (l + "\n" == line) {
                hadCurrent = true;
                kept += l + "\n";
            } else if (!isOwnEntryCommand(l)) {
                kept += l + "\n";
            }
        }
        if (hadCurrent && kept == current) return HookEditResult::unchanged(current);
        // The new line goes at the end, not where a stale one stood: "a", stale, "b" becomes "a",
        // "b", current.
        if (!hadCurrent) kept += line;
        return HookEditResult::updated(kept);
    }

    HookEditResult removeHook(const std::optional<std::string>& text, StudioAgent agent,
                              const std::optional<std::filesystem::path>& file) const override {
        calls.push_back("remove " + std::string(hookAgentKey(agent)) + " " + (file ? file->string() : "-"));
        if (forcedRemove) return *forcedRemove;
        const std::string current = text.value_or("");
        // The marker is looked for in the whole text, since the plug-in file belongs to us as a
        // unit and is deleted, not filtered.
        if (agent == StudioAgent::opencode && isOwnEntryCommand(current)) return HookEditResult::deleteFile();
        std::string kept;
        std::istringstream in(current);
        for (std::string l; std::getline(in, l);) {
            if (!isOwnEntryCommand(l)) kept += l + "\n";
        }
        if (kept == current) return HookEditResult::unchanged(current);
        return HookEditResult::updated(kept);
    }

    std::string askAgentPrompt(const HookBridgeContext&, StudioAgent agent) const override {
        return "prompt for " + std::string(hookAgentKey(agent));
    }

    HermesAllowlistUpdate updateHermesAllowlist(const std::filesystem::path& location, bool add) const override {
        calls.push_back(std::string(add ? "allowlist add " : "allowlist remove ") + location.string());
        return allowlistResult;
    }

    HermesProfilesApplied applyHermesProfiles(const std::filesystem::path& location,
                                              bool updateAllowlist) const override {
        calls.push_back("profiles apply " + location.string() + (updateAllowlist ? " +allowlist" : ""));
        return profilesResult;
    }

    void removeHermesProfiles(const std::filesystem::path& location) const override {
        calls.push_back("profiles remove " + location.string());
    }

    std::vector<std::filesystem::path> hermesProfileFolders(const std::filesystem::path& location) const override {
        std::vector<std::filesystem::path> folders;
        std::error_code ec;
        // The error code overloads keep a missing "profiles" folder from throwing; the loop then
        // ends at once and the list is empty.
        for (std::filesystem::directory_iterator it(location / "profiles", ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_directory()) folders.push_back(it->path());
        }
        // Directory order is unspecified, so sorting keeps test results stable.
        std::sort(folders.begin(), folders.end());
        return folders;
    }

    // Only the start of an entry is compared, so "allowlist add" matches whatever the location,
    // and "profiles" matches both applying and removing.
    bool called(const std::string& prefix) const {
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }

    std::optional<HookEditResult> forcedApply;
    std::optional<HookEditResult> forcedRemove;
    HermesAllowlistUpdate allowlistResult;
    HermesProfilesApplied profilesResult;
    // Mutable because the interface methods that append to it are const.
    mutable std::vector<std::string> calls;
};

} // namespace vo::test
