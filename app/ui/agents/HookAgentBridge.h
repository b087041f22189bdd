/*
 * Declares the AgentBridge that works on one hook context fixed at construction. It keeps its own
 * HookBridgeContext and borrows a FileRevealer for showing files. Callers use it through the
 * AgentBridge interface; context() is the one addition for code that holds the concrete type.
 */
#pragma once
#include "app/hooks/HookBridgeContext.h"
#include "app/ui/agents/AgentBridge.h"

namespace vo {

// A forward declaration is enough, since this header only holds a pointer to it.
class FileRevealer;

// The agent bridge over the real hook bridge flows of one context.
class HookAgentBridge final : public AgentBridge {
public:
    // The context is taken by value and moved into place. The revealer may be null, in which case
    // revealFile reports false.
    HookAgentBridge(HookBridgeContext context, FileRevealer* revealer);

    void connect(StudioAgent agent, bool chooseFolder, HookBridgeCompletion completion) override;
    void connectForOnboarding(StudioAgent agent, HookBridgeCompletion completion) override;
    void connectDetected(const std::set<std::string>& skipped,
                         std::function<void(const AgentHookBridge::ConnectSummary&)> completion) override;
    void disconnect(StudioAgent agent, HookBridgeCompletion completion) override;
    void openTestSignal(StudioAgent agent, std::function<void(bool)> completion) override;
    std::vector<StudioAgent> detectInstalledAgents() override;
    bool isSandboxed() override;
    std::optional<std::filesystem::path> backupFile(StudioAgent agent) override;
    std::vector<std::string> unsyncedHermesProfiles() override;
    AgentHookBridge::HermesProfilesSync syncHermesProfiles() override;
    bool legacyHookPresent(StudioAgent agent) override;
    std::string abbreviatedPath(const std::string& path) override;
    bool installHookHelper() override;
    std::string askAgentPrompt(StudioAgent agent) override;
    std::string customHarnessPrompt(const std::optional<std::string>& name, const std::string& palette,
                                    const std::optional<std::vector<std::string>>& colors) override;
    std::string setupLine(StudioAgent agent) override;
    bool copyText(const std::string& text) override;
    void revealFile(const std::filesystem::path& file, std::function<void(bool)> done) override;

    // Returns a reference to the member, valid only as long as this bridge lives.
    const HookBridgeContext& context() const { return context_; }

private:
    HookBridgeContext context_;
    // Not owned: nothing here deletes it, so it must outlive the bridge.
    FileRevealer* revealer_ = nullptr;
};

} // namespace vo
