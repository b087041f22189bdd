#pragma once
#include "app/hooks/HookAgents.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the connect, disconnect and resync flows ask of the configuration editors. The editors turn a tool's
// configuration text into new text; the flows do every file operation around them.
namespace vo {

struct HookBridgeContext;

// The outcome of every configuration editor.
struct HookEditResult {
    enum class Kind {
        unchanged,  // text: the input text, untouched ("" when there was no file); write nothing, back up nothing
        updated,    // text: the complete new file text; back the file up once, then write it
        malformed,  // text: a message for the user; the file cannot be edited safely, nothing is written
        conflict,   // text: a message for the user; a hook that is not ours is in the way, nothing is written
        deleteFile, // removal only: the whole file is to be deleted
    };

    Kind kind = Kind::unchanged;
    std::string text;

    static HookEditResult unchanged(std::string input) { return {Kind::unchanged, std::move(input)}; }
    static HookEditResult updated(std::string newText) { return {Kind::updated, std::move(newText)}; }
    static HookEditResult malformed(std::string message) { return {Kind::malformed, std::move(message)}; }
    static HookEditResult conflict(std::string message) { return {Kind::conflict, std::move(message)}; }
    static HookEditResult deleteFile() { return {Kind::deleteFile, {}}; }

    bool operator==(const HookEditResult&) const = default;
};

// What the allowlist code reports: whether the allowlist file was written, and whether reading, editing or
// writing it failed. Neither set: it already had the wanted content.
struct HermesAllowlistUpdate {
    bool updated = false;
    bool failed = false;
    bool operator==(const HermesAllowlistUpdate&) const = default;
};

// What wiring every Hermes profile reports.
struct HermesProfilesApplied {
    int synced = 0;  // profiles whose configuration now carries the hooks
    int written = 0; // profiles whose configuration was rewritten
    bool allowlistUpdated = false;
    bool allowlistFailed = false;
    bool operator==(const HermesProfilesApplied&) const = default;
};

// The editors and per-file helpers behind the flows. The application uses `agentHookEditors()`; tests of the
// flows may substitute their own.
class HookEditing {
public:
    virtual ~HookEditing() = default;

    // Wires the tool's hook into its configuration text (none: the file does not exist). `file` is the path of
    // the configuration file when known; it picks the Grok Build layout for files inside a ".grok" folder.
    virtual HookEditResult applyHook(const std::optional<std::string>& text, StudioAgent agent,
                                     const std::optional<std::filesystem::path>& file) const = 0;
    // Takes the tool's own hook entries out again; foreign entries stay.
    virtual HookEditResult removeHook(const std::optional<std::string>& text, StudioAgent agent,
                                      const std::optional<std::filesystem::path>& file) const = 0;

    // After a launch resync: when the tool's configuration text carries our hook inside an entry of the user's own
    // that the editors leave alone, why, in words for the tool's card; none otherwise.
    virtual std::optional<std::string> keptEntryNote(const std::optional<std::string>& text, StudioAgent agent) const {
        (void)text;
        (void)agent;
        return std::nullopt;
    }

    // OpenCode: keeps (add) or takes back the npm settings beside the plug-in at `pluginFile` that let OpenCode start
    // without waiting for a network it does not have.
    virtual void updateOpenCodeNpmSettings(const std::filesystem::path& pluginFile, bool add) const {
        (void)pluginFile;
        (void)add;
    }

    // The prompt that asks the agent to wire its hook itself (put on the clipboard when a file cannot be edited).
    // It names the tool's folder as `ctx` finds it.
    virtual std::string askAgentPrompt(const HookBridgeContext& ctx, StudioAgent agent) const = 0;

    // Hermes: approves (add) or withdraws our hook commands in the gateway allowlist of the Hermes folder at
    // `location` (a folder, or a file inside it).
    virtual HermesAllowlistUpdate updateHermesAllowlist(const std::filesystem::path& location, bool add) const = 0;
    // Hermes: wires every profile under the Hermes folder at `location`.
    virtual HermesProfilesApplied applyHermesProfiles(const std::filesystem::path& location,
                                                      bool updateAllowlist) const = 0;
    // Hermes: takes our hooks and approvals out of every profile.
    virtual void removeHermesProfiles(const std::filesystem::path& location) const = 0;
    // Hermes: the profile folders under the Hermes folder at `location`, in the order they are handled.
    virtual std::vector<std::filesystem::path> hermesProfileFolders(const std::filesystem::path& location) const = 0;
};

// The real editors.
const HookEditing& agentHookEditors();

namespace AgentHookEditors {

// The editor of each tool, chosen by tool (and, for the Grok Build / Cursor entry, by the file's folder).
HookEditResult applyHook(const std::optional<std::string>& text, StudioAgent agent,
                         const std::optional<std::filesystem::path>& file = std::nullopt);
HookEditResult removeHook(const std::optional<std::string>& text, StudioAgent agent,
                          const std::optional<std::filesystem::path>& file = std::nullopt);

// True when the text holds a hook line of the older command-line tool (which would give double glows).
bool detectLegacyCLIHook(const std::optional<std::string>& text);

// True when one of the file's path components is ".grok": such a file takes the Grok Build layout.
bool isGrokBuildFile(const std::optional<std::filesystem::path>& file);

} // namespace AgentHookEditors
} // namespace vo
