#pragma once
#include "app/hooks/HookAgents.h"
#include "app/hooks/HookBridgeContext.h"
#include "app/hooks/HookGrants.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Connecting and disconnecting agent tools, the silent resync at launch and the link test. The flows never block
// the event loop: panels and alerts answer through callbacks, and every flow ends by handing its completion
// exactly one result (the disconnect flow: none when the user cancelled or the editor refused, after telling the
// user). The context is copied into every running flow; the objects it points to must outlive the flow.
namespace vo {

// The outcome of a connect or a disconnect.
struct HookBridgeResult {
    enum class Kind { connected, disconnected, malformedFile, conflict, failed, cancelled };
    Kind kind = Kind::cancelled;
    std::string path;               // connected, disconnected: the configuration file, as chosen (links kept)
    bool changed = false;           // connected: the file (or, for Hermes, a profile's file) was rewritten
    bool allowlistUpdated = false;  // connected, Hermes: an allowlist was changed
    bool legacyCLIDetected = false; // connected: the file held a hook of the older command-line tool
    bool allowlistFailed = false;   // connected, Hermes: writing an allowlist failed
    int profilesSynced = 0;         // connected, Hermes: profiles that carry the hook now
    bool backupSaved = false;       // connected: the configuration file was backed up before it was rewritten
    std::string message;            // malformedFile, conflict, failed: shown to the user unchanged

    static HookBridgeResult connected(std::string path, bool changed, bool allowlistUpdated, bool legacyCLIDetected,
                                      bool allowlistFailed, int profilesSynced) {
        HookBridgeResult r;
        r.kind = Kind::connected;
        r.path = std::move(path);
        r.changed = changed;
        r.allowlistUpdated = allowlistUpdated;
        r.legacyCLIDetected = legacyCLIDetected;
        r.allowlistFailed = allowlistFailed;
        r.profilesSynced = profilesSynced;
        return r;
    }
    static HookBridgeResult disconnected(std::string path) {
        HookBridgeResult r;
        r.kind = Kind::disconnected;
        r.path = std::move(path);
        return r;
    }
    static HookBridgeResult withMessage(Kind kind, std::string message) {
        HookBridgeResult r;
        r.kind = kind;
        r.message = std::move(message);
        return r;
    }
    static HookBridgeResult malformedFile(std::string m) { return withMessage(Kind::malformedFile, std::move(m)); }
    static HookBridgeResult conflict(std::string m) { return withMessage(Kind::conflict, std::move(m)); }
    static HookBridgeResult failed(std::string m) { return withMessage(Kind::failed, std::move(m)); }
    static HookBridgeResult cancelled() { return {}; }

    bool operator==(const HookBridgeResult&) const = default;
};

using HookBridgeCompletion = std::function<void(const HookBridgeResult&)>;

namespace AgentHookBridge {

// The connect flow. `chooseFolder` opens the folder panel even outside a sandbox; `quiet` shows nothing at all
// (and leaves the clipboard alone).
void connect(const HookBridgeContext& ctx, StudioAgent agent, bool chooseFolder, bool quiet,
             HookBridgeCompletion completion);

// Its three entry points: the batch connect (quiet, the tool's own folder), the agent card (its main button, or
// "Choose Folder…" with `chooseFolder`) and the onboarding.
void connectAgent(const HookBridgeContext& ctx, StudioAgent agent, HookBridgeCompletion completion);
void connectAgentWithFeedback(const HookBridgeContext& ctx, StudioAgent agent, bool chooseFolder,
                              HookBridgeCompletion completion);
void connectAgentForOnboarding(const HookBridgeContext& ctx, StudioAgent agent, HookBridgeCompletion completion);

// Connects every installed tool that is not connected yet, one after the other, quietly; the list pairs each with
// its result, in catalogue order.
using ConnectSummary = std::vector<std::pair<StudioAgent, HookBridgeResult>>;
void connectDetectedAgents(const HookBridgeContext& ctx, const std::set<std::string>& connectedAgentIDs,
                           std::function<void(const ConnectSummary&)> completion);

// The folder panel, again after a refused pick when the user asks; none when cancelled.
void chooseAgentFolder(const HookBridgeContext& ctx, StudioAgent agent,
                       std::function<void(std::optional<ChosenTarget>)> completion);
// Asks whether to create the tool's missing folder; true for "Create & Connect".
void folderMissingAlert(const HookBridgeContext& ctx, StudioAgent agent, std::function<void(bool)> completion);
// Tells the user the Hermes allowlist could not be written (only when `allowlistFailed`); then `done`.
void hermesAllowlistAlert(const HookBridgeContext& ctx, bool allowlistFailed, StudioAgent agent,
                          std::function<void()> done);

// The disconnect flow: removes our hook (a backup first), Hermes' approvals and profile hooks, then forgets the
// tool's folder grant and configuration path.
void disconnectAgent(const HookBridgeContext& ctx, StudioAgent agent, HookBridgeCompletion completion);

// Once per launch: re-applies the current hook in files of connected tools that carry one of our entries, and
// moves a Grok Build hook out of the shared legacy file. Silent; every failure is skipped. Answers, per tool key,
// why an entry of the user's own that carries our hook was left as it is (for the tool's card).
using ResyncNotes = std::map<std::string, std::string>;
ResyncNotes resyncConnectedHooks(const HookBridgeContext& ctx, const std::set<std::string>& connectedAgentIDs);

// The link test: opens "vivadozuv://signal?agent=<tool>&event=done" in the background the way a hook does.
// The completion receives whether the opener started.
std::string testSignalURL(StudioAgent agent);
void openTestSignal(const HookBridgeContext& ctx, StudioAgent agent, std::function<void(bool)> completion);
void openTestSignalWithCompletion(const HookBridgeContext& ctx, StudioAgent agent,
                                  std::function<void(bool)> completion);
void testLinkFromRoom(const HookBridgeContext& ctx, StudioAgent agent);
void testLinkFromOnboarding(const HookBridgeContext& ctx, StudioAgent agent);
// The agent card's test: `handler` is the card's link-test handler.
void testLink(const HookBridgeContext& ctx, StudioAgent agent, std::function<void(bool)> handler);

} // namespace AgentHookBridge
} // namespace vo
