#pragma once
#include "app/hooks/HermesProfiles.h"
#include "app/hooks/HookBridgeFlows.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What the agents room, its cards and the onboarding ask of the hook bridge and the desktop. The application
// answers through the real bridge flows; view tests answer with a scripted fake.
namespace vo {

class AgentBridge {
public:
    virtual ~AgentBridge() = default;

    // The flows. Each completion runs once, on the main thread (the disconnect's not at all when the user cancelled
    // or the bridge refused and said so itself).
    virtual void connect(StudioAgent agent, bool chooseFolder, HookBridgeCompletion completion) = 0;
    virtual void connectForOnboarding(StudioAgent agent, HookBridgeCompletion completion) = 0;
    virtual void connectDetected(const std::set<std::string>& skipped,
                                 std::function<void(const AgentHookBridge::ConnectSummary&)> completion) = 0;
    virtual void disconnect(StudioAgent agent, HookBridgeCompletion completion) = 0;
    // Opens the tool's test signal link in the background; true when the opener started.
    virtual void openTestSignal(StudioAgent agent, std::function<void(bool)> completion) = 0;

    // Questions, answered from disk at once.
    virtual std::vector<StudioAgent> detectInstalledAgents() = 0;
    virtual bool isSandboxed() = 0;
    virtual std::optional<std::filesystem::path> backupFile(StudioAgent agent) = 0;
    virtual std::vector<std::string> unsyncedHermesProfiles() = 0;
    virtual AgentHookBridge::HermesProfilesSync syncHermesProfiles() = 0;
    // Whether the tool's configuration still holds a hook of the older command-line tool.
    virtual bool legacyHookPresent(StudioAgent agent) = 0;
    virtual std::string abbreviatedPath(const std::string& path) = 0;

    // The hook script, prompts and setup line the copy actions put on the clipboard.
    virtual bool installHookHelper() = 0;
    virtual std::string askAgentPrompt(StudioAgent agent) = 0;
    virtual std::string customHarnessPrompt(const std::optional<std::string>& name, const std::string& palette,
                                            const std::optional<std::vector<std::string>>& colors) = 0;
    virtual std::string setupLine(StudioAgent agent) = 0;

    // The desktop: the clipboard (true when it took the text) and the file manager (`done` runs once, on the main
    // thread: false when nothing could show the file).
    virtual bool copyText(const std::string& text) = 0;
    virtual void revealFile(const std::filesystem::path& file, std::function<void(bool shown)> done) = 0;
};

} // namespace vo
