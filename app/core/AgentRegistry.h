#pragma once
#include "app/core/PreferencesKeeper.h"
#include "app/core/StoreModel.h"
#include "app/core/StorePorts.h"
#include "platform/TaskGroup.h"

#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vo {

// The agents the studio knows: the built-in agent tools (connected, verified, waiting for a restart, wired by a
// pasted prompt, with a legacy CLI; the config file each hook was written to; which are installed) and the custom
// harnesses (saved from the studio or registered by the first signal naming them). Its facts live in the
// preferences; the paths, the detection and the cards pulsing after a glow are its own.
class AgentRegistry : public QObject {
    Q_OBJECT
public:
    // How long an agent's card pulses after its glow.
    static constexpr double kPulseSeconds = 2.2;
    // Harnesses a signal URL may create; beyond this a looping script would grow the preferences without end.
    static constexpr std::size_t kMostCustomAgentsFromURLs = 64;

    // `lastSignal` reads the store's record of the last signal (an agent whose last glow could not be shown is
    // not live).
    AgentRegistry(PreferencesKeeper& prefs, HookBridgePort& hooks, TaskScheduler& scheduler,
                  std::function<const std::optional<LastSignal>&()> lastSignal, QObject* parent = nullptr);

    const std::map<std::string, std::string>& connectedPaths() const { return connectedPaths_; }
    const std::vector<StudioAgent>& detectedAgents() const { return detectedAgents_; }
    const std::set<std::string>& pulsingAgents() const { return pulsingAgents_; }

    // Built-in agents: changes.
    void markConnected(StudioAgent agent, const std::string& configPath, bool legacyCLIDetected);
    void markWiredViaAsk(StudioAgent agent);
    // A hook signal of the agent arrived: it is connected, and no longer waits for a restart or a pasted prompt.
    void noteHookSignal(StudioAgent agent);
    void markVerified(StudioAgent agent);
    // A hook's glow of the agent was shown: it is verified. True when it is the first agent ever verified.
    bool markHeard(StudioAgent agent);
    void clearPendingRestart(StudioAgent agent);
    void clearLegacyCLIWarning(StudioAgent agent);
    void markDisconnected(StudioAgent agent);
    void refreshDetected();
    // Reads the config path of every connected agent again.
    void loadConnectedPaths();
    // A reset: every path forgotten (the hooks' own records are the caller's).
    void forgetConnectedPaths();

    // Built-in agents: questions.
    bool isConnected(StudioAgent agent) const;
    bool isVerified(StudioAgent agent) const;
    bool isPendingRestart(StudioAgent agent) const;
    bool hasLegacyCLIWarning(StudioAgent agent) const;
    bool isLive(StudioAgent agent) const;
    bool isWiredViaAsk(StudioAgent agent) const;
    // The written configuration file with the home folder as "~"; empty when not connected or unknown.
    std::string connectedConfigPath(StudioAgent agent) const;
    // Built-in agents connected or live, and live harnesses.
    int connectedCount() const;

    // Custom agents.
    std::optional<CustomAgent> customAgent(const std::string& id) const;
    bool isCustomLive(const CustomAgent& agent) const;
    bool isCustomLive(const std::string& id) const;
    // The harnesses that count as live now, in stored order.
    std::vector<CustomAgent> liveCustomAgents() const;
    void saveCustom(const CustomAgent& agent);
    // An edit from the studio's harness sheet: written once the editing settles.
    void updateCustom(const std::string& id, const std::string& displayName, const std::string& symbolName,
                      const std::string& paletteID, const std::vector<std::string>& colors);
    void removeCustom(const std::string& id);
    void markCustomPromptCopied(const std::string& id);
    // A signal named an agent that is not built in: a harness named in the URL or by a hook is registered (or its
    // record brought up to date), written off the event loop.
    void registerFromURL(const std::string& key, const std::optional<std::string>& name,
                         const std::optional<std::string>& palette,
                         const std::optional<std::vector<std::string>>& colors, bool fromHook);
    // A hook's glow of a harness was shown: it is live. Answers its record when it just became live, and whether
    // that was saved.
    struct BecameLive {
        CustomAgent agent;
        bool saved = false;
    };
    std::optional<BecameLive> markCustomHeard(const std::string& key);

    // The agent's card pulses for kPulseSeconds (again from now when it already does).
    void pulse(const std::string& key);
    void stopPulses();

signals:
    void connectedPathsChanged();
    void detectedAgentsChanged();
    void pulsingAgentsChanged();

private:
    const ProPreferences& prefs() const { return prefs_.value(); }
    void stopPulse(const std::string& key);

    PreferencesKeeper& prefs_;
    HookBridgePort& hooks_;
    std::function<const std::optional<LastSignal>&()> lastSignal_;
    TaskGroup tasks_;
    std::map<std::string, std::string> connectedPaths_;
    std::vector<StudioAgent> detectedAgents_;
    std::set<std::string> pulsingAgents_;
    std::map<std::string, std::uint64_t> pulseTokens_;
    std::uint64_t nextPulseToken_ = 1;
};

} // namespace vo
