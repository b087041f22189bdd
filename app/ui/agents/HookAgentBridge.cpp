/*
 * Carries out the agent actions by forwarding them to the hook flows, handing each flow that needs
 * it the same context_. Actions such as connecting and disconnecting pass the caller's completion
 * on to the flow, while detection, path and prompt calls return their answer directly. Logic of
 * its own is small: legacyHookPresent chooses which file to inspect, the prompt and setup line
 * resolve the agent first, and copyText and revealFile cope with a service that is absent.
 */
#include "app/ui/agents/HookAgentBridge.h"

#include "app/hooks/ConfigFiles.h"
#include "app/hooks/HookCatalogue.h"
#include "app/hooks/HookCommands.h"
#include "app/hooks/HookEditing.h"
#include "app/hooks/HookGrants.h"
#include "app/hooks/HookHelper.h"
#include "app/hooks/SetupPrompts.h"
#include "platform/Clipboard.h"
#include "platform/FileRevealer.h"


namespace vo {

namespace fs = std::filesystem;

HookAgentBridge::HookAgentBridge(HookBridgeContext context, FileRevealer* revealer)
    : context_(std::move(context)), revealer_(revealer) {}

void HookAgentBridge::connect(StudioAgent agent, bool chooseFolder, HookBridgeCompletion completion) {
    AgentHookBridge::connectAgentWithFeedback(context_, agent, chooseFolder, std::move(completion));
}

void HookAgentBridge::connectForOnboarding(StudioAgent agent, HookBridgeCompletion completion) {
    AgentHookBridge::connectAgentForOnboarding(context_, agent, std::move(completion));
}

void HookAgentBridge::connectDetected(const std::set<std::string>& skipped,
                                      std::function<void(const AgentHookBridge::ConnectSummary&)> completion) {
    AgentHookBridge::connectDetectedAgents(context_, skipped, std::move(completion));
}

void HookAgentBridge::disconnect(StudioAgent agent, HookBridgeCompletion completion) {
    AgentHookBridge::disconnectAgent(context_, agent, std::move(completion));
}

void HookAgentBridge::openTestSignal(StudioAgent agent, std::function<void(bool)> completion) {
    AgentHookBridge::openTestSignal(context_, agent, std::move(completion));
}

std::vector<StudioAgent> HookAgentBridge::detectInstalledAgents() {
    return AgentHookBridge::detectInstalledAgents(context_);
}

bool HookAgentBridge::isSandboxed() { return AgentHookBridge::isSandboxed(context_); }

std::optional<fs::path> HookAgentBridge::backupFile(StudioAgent agent) {
    return AgentHookBridge::backupFileURL(context_, agent);
}

std::vector<std::string> HookAgentBridge::unsyncedHermesProfiles() {
    return AgentHookBridge::unsyncedHermesProfiles(context_);
}

AgentHookBridge::HermesProfilesSync HookAgentBridge::syncHermesProfiles() {
    return AgentHookBridge::syncHermesProfiles(context_);
}

// False covers several cases: no known file, a file that could not be read, and a file without the
// old hook. It is therefore no proof that a readable configuration exists.
bool HookAgentBridge::legacyHookPresent(StudioAgent agent) {
    std::optional<fs::path> file;
    // A stored path wins even if its file cannot be read; the expected target is asked for only
    // when no path is stored.
    if (auto stored = AgentHookBridge::storedConfigPath(context_, agent)) {
        file = fs::path(*stored);
    } else if (auto target = AgentHookBridge::expectedConfigTarget(context_, agent, false)) {
        file = target->file;
    }
    if (!file) return false;
    // Asked on the event loop: only a regular file is read (a FIFO there would hold the studio indefinitely).
    const auto text = AgentHookEditors::readRegularFile(*file);
    return text && AgentHookEditors::detectLegacyCLIHook(*text);
}

std::string HookAgentBridge::abbreviatedPath(const std::string& path) {
    return AgentHookBridge::abbreviatedPath(context_, path);
}

bool HookAgentBridge::installHookHelper() { return AgentHookBridge::installHookHelper(context_); }

// The agent goes through resolvedAgent first, as in setupLine, so the prompt and the copied line
// are built for the same agent.
std::string HookAgentBridge::askAgentPrompt(StudioAgent agent) {
    return AgentHookEditors::askAgentPrompt(context_, AgentHookBridge::resolvedAgent(agent));
}

// Needs nothing from the context: the text depends only on the three arguments.
std::string HookAgentBridge::customHarnessPrompt(const std::optional<std::string>& name, const std::string& palette,
                                                 const std::optional<std::vector<std::string>>& colors) {
    return AgentHookEditors::customHarnessPrompt(name, palette, colors);
}

// The command is built for the done event alone, so the copied line covers no other event.
std::string HookAgentBridge::setupLine(StudioAgent agent) {
    return AgentHookEditors::hookCommand(AgentHookBridge::resolvedAgent(agent), HookAgentEvent::done);
}

// The pointer is tested first, so a context without a clipboard returns false, the same answer as
// a clipboard that refused the text.
bool HookAgentBridge::copyText(const std::string& text) {
    return context_.clipboard && context_.clipboard->setText(text);
}

// Without a revealer, done runs with false before this method returns, so callers must be ready
// for an immediate answer. An empty done is tolerated on that path; with a revealer it is handed
// over untested.
void HookAgentBridge::revealFile(const fs::path& file, std::function<void(bool)> done) {
    if (revealer_)
        revealer_->reveal(file, std::move(done));
    else if (done)
        done(false);
}

} // namespace vo
