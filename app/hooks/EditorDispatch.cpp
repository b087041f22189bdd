// The editor of each tool, behind the interface the connect, disconnect and resync flows call.
#include "app/hooks/CodexNotifyEditor.h"
#include "app/hooks/EditorDeps.h"
#include "app/hooks/EditorText.h"
#include "app/hooks/HermesProfiles.h"
#include "app/hooks/HermesYamlEditor.h"
#include "app/hooks/JsonHookEditors.h"
#include "app/hooks/OpenCodeNpmSettings.h"
#include "app/hooks/OpenCodePlugin.h"
#include "app/hooks/SetupPrompts.h"

#include <QCoreApplication>

namespace vo {
namespace AgentHookEditors {

// applicationFilePath needs a live application object, so a process without one, such as a plain
// test program, gets an empty path instead.
std::string openCodeAppBinary() {
    if (!QCoreApplication::instance()) return {};
    return QCoreApplication::applicationFilePath().toStdString();
}

// Picks the editor by tool and hands back its result untouched; nothing is written here. No `text`
// means that there is no file yet, which is how bareText asks for a fresh one. `file` matters only
// for Cursor.
HookEditResult applyHook(const std::optional<std::string>& text, StudioAgent agent,
                         const std::optional<std::filesystem::path>& file) {
    switch (agent) {
    case StudioAgent::antigravity: return applyAntigravityHooks(text, agent);
    case StudioAgent::hermes: return applyHermesHooks(text);
    case StudioAgent::claude: return applyGroupedHooks(text, agent, claudeCodeEvents());
    case StudioAgent::codex: return applyCodexNotify(text, agent);
    case StudioAgent::cursor:
        // One agent value serves two file formats here, so the path decides: a Grok Build file
        // gets grouped hooks with its own event list, any other path, or none, goes to Cursor's
        // editor.
        return isGrokBuildFile(file) ? applyGroupedHooks(text, agent, grokBuildEvents())
                                     : applyCursorHooks(text, agent);
    case StudioAgent::gemini: return applyGroupedHooks(text, agent, geminiCLIEvents());
    case StudioAgent::opencode: return applyOpenCodePlugin(text, agent, openCodeAppBinary());
    }
    // The switch has no default, so a value that matches no case ends up here and is treated as
    // Hermes. removeHook ends the same way, which keeps the two in step.
    return applyHermesHooks(text);
}

// Mirrors applyHook case by case. For one agent and file both must choose the same editor and
// event list, because callers such as bareText feed the text of one straight into the other.
HookEditResult removeHook(const std::optional<std::string>& text, StudioAgent agent,
                          const std::optional<std::filesystem::path>& file) {
    switch (agent) {
    case StudioAgent::antigravity: return removeAntigravityHooks(text, agent);
    case StudioAgent::hermes: return removeHermesHooks(text);
    case StudioAgent::claude: return removeGroupedHooks(text, agent, claudeCodeEvents());
    case StudioAgent::codex: return removeCodexNotify(text);
    case StudioAgent::cursor:
        return isGrokBuildFile(file) ? removeGroupedHooks(text, agent, grokBuildEvents())
                                     : removeCursorHooks(text, agent);
    case StudioAgent::gemini: return removeGroupedHooks(text, agent, geminiCLIEvents());
    case StudioAgent::opencode: {
        // The plug-in file is ours as a whole: an own file goes, a foreign file of that name stays.
        const std::string input = text.value_or("");
        // A missing or blank file holds nothing to take out. Without this test it would fall
        // through to the conflict below and be reported as someone else's plug-in.
        if (hooktext::trimSpacesAndNewlines(input).empty()) return HookEditResult::unchanged(input);
        // Either sign is enough: the marker comment or an own hook command in the text. The result
        // only asks for the deletion; the caller carries it out.
        if (hooktext::contains(input, "// Managed by Vivad Ozuv") || isOwnHookCommand(input, StudioAgent::opencode))
            return HookEditResult::deleteFile();
        return HookEditResult::conflict(
            "OpenCode's vivad-ozuv-app.js was not written by Vivad Ozuv, so it was left untouched.");
    }
    }
    return removeHermesHooks(text);
}

} // namespace AgentHookEditors

namespace {

// Holds no state and forwards each call to a free function. The AgentHookEditors:: prefix is
// needed: inside the class a bare applyHook would name the member itself and recurse without end.
class AgentHookEditorSet final : public HookEditing {
public:
    HookEditResult applyHook(const std::optional<std::string>& text, StudioAgent agent,
                             const std::optional<std::filesystem::path>& file) const override {
        return AgentHookEditors::applyHook(text, agent, file);
    }
    HookEditResult removeHook(const std::optional<std::string>& text, StudioAgent agent,
                              const std::optional<std::filesystem::path>& file) const override {
        return AgentHookEditors::removeHook(text, agent, file);
    }
    std::optional<std::string> keptEntryNote(const std::optional<std::string>& text, StudioAgent agent) const override {
        // Codex alone can have a note about an entry that was kept; for the other tools the answer
        // is none.
        if (agent == StudioAgent::codex) return AgentHookEditors::codexKeptNotifyNote(text);
        return std::nullopt;
    }
    void updateOpenCodeNpmSettings(const std::filesystem::path& pluginFile, bool add) const override {
        AgentHookEditors::updateOpenCodeNpmSettings(pluginFile, add);
    }
    std::string askAgentPrompt(const HookBridgeContext& ctx, StudioAgent agent) const override {
        return AgentHookEditors::askAgentPrompt(ctx, agent);
    }
    HermesAllowlistUpdate updateHermesAllowlist(const std::filesystem::path& location, bool add) const override {
        return AgentHookEditors::updateHermesAllowlist(location, add);
    }
    HermesProfilesApplied applyHermesProfiles(const std::filesystem::path& location,
                                              bool updateAllowlist) const override {
        return AgentHookEditors::applyHermesProfiles(location, updateAllowlist);
    }
    void removeHermesProfiles(const std::filesystem::path& location) const override {
        AgentHookEditors::removeHermesProfiles(location);
    }
    std::vector<std::filesystem::path> hermesProfileFolders(const std::filesystem::path& location) const override {
        return AgentHookEditors::hermesProfileFolders(location);
    }
};

} // namespace

// The one shared instance, built on the first call and alive until the program exits, so callers
// may keep the reference. Its initialisation is thread-safe by the language's rule for local
// statics.
const HookEditing& agentHookEditors() {
    static const AgentHookEditorSet editors;
    return editors;
}

} // namespace vo
