// The agent registry on its own: the built-in agents' facts and paths, liveness, harnesses registered by signals,
// and the cards pulsing after a glow.
#include "app/core/AgentRegistry.h"
#include "tests/core/StoreTestSupport.h"

#include <QSignalSpy>

using namespace vo;
using namespace vo::test;

namespace {

// Runs a registry over fake hooks, a fake scheduler and a real preferences file in a temporary
// folder. Calling make() again replaces the registry but keeps the preferences and hooks, which is
// how a test stands in for a later start.
class AgentRegistryTest : public ::testing::Test {
public: // the tables of cases reach in
    // The order matters: the preferences need the folder and the scheduler, and the registry,
    // declared last, goes before the things it refers to.
    TempDir dir;
    FakeClock clock;
    FakeTaskScheduler scheduler{clock};
    FakeHooks hooks;
    std::optional<LastSignal> last;
    PreferencesKeeper prefs{initial(), dir / "preferences.json", scheduler};
    std::unique_ptr<AgentRegistry> registry;

    static ProPreferences initial() {
        ProPreferences p = ProPreferences::initialValue();
        p.activeSurfaces = {AuraSurface::bezel};
        return p;
    }
    void make() {
        registry = std::make_unique<AgentRegistry>(prefs, hooks, scheduler,
                                                   [this]() -> const std::optional<LastSignal>& { return last; });
    }
    void SetUp() override { make(); }
    LastSignal lastOf(std::optional<StudioAgent> agent, std::string label, DeliveryOutcome outcome) {
        LastSignal s;
        s.agent = agent;
        s.agentLabel = std::move(label);
        s.outcome = outcome;
        return s;
    }
};

// Follows one agent from connection to disconnection and counts how often the paths are announced.
// Codex needs a restart before its hook is read and Claude does not, so the pending flag depends
// on the agent and not on the call.
TEST_F(AgentRegistryTest, ConnectingAndDisconnectingKeepTheFactsAndThePath) {
    QSignalSpy paths(registry.get(), &AgentRegistry::connectedPathsChanged);
    hooks.detected = {StudioAgent::codex};
    registry->markConnected(StudioAgent::codex, "/home/ada/.codex/config.toml", true);
    EXPECT_TRUE(registry->isConnected(StudioAgent::codex));
    EXPECT_TRUE(registry->isPendingRestart(StudioAgent::codex)); // reads its hook after one restart
    EXPECT_TRUE(registry->hasLegacyCLIWarning(StudioAgent::codex));
    // The path is shown with the home folder shortened to ~, while connectedPaths below gives it
    // in full.
    EXPECT_EQ(registry->connectedConfigPath(StudioAgent::codex), "~/.codex/config.toml");
    // The hooks' list was filled after SetUp built the registry, and still shows here.
    EXPECT_EQ(registry->detectedAgents(), std::vector<StudioAgent>{StudioAgent::codex});
    EXPECT_EQ(paths.count(), 1);

    registry->markConnected(StudioAgent::claude, "", false);
    EXPECT_FALSE(registry->isPendingRestart(StudioAgent::claude));     // reads its hook at once
    EXPECT_EQ(registry->connectedConfigPath(StudioAgent::claude), ""); // no path given, none known
    // An empty path adds no entry, so the paths have not changed and the count stays at 1.
    EXPECT_EQ(paths.count(), 1);

    // A signal from the hook shows that the tool has read it, so the restart is no longer pending.
    registry->noteHookSignal(StudioAgent::codex);
    EXPECT_FALSE(registry->isPendingRestart(StudioAgent::codex));

    registry->markDisconnected(StudioAgent::codex);
    EXPECT_FALSE(registry->isConnected(StudioAgent::codex));
    EXPECT_FALSE(registry->hasLegacyCLIWarning(StudioAgent::codex));
    EXPECT_EQ(registry->connectedConfigPath(StudioAgent::codex), "");
    EXPECT_EQ(paths.count(), 2);

    // A later start reads the paths of the connected agents from the hooks' records.
    hooks.paths[StudioAgent::claude] = "/home/ada/.claude/settings.json";
    // The old registry is destroyed here, and the spy that watched it hears nothing more. Codex
    // was disconnected, so the new registry lists Claude's path alone.
    make();
    EXPECT_EQ(registry->connectedPaths(),
              (std::map<std::string, std::string>{{"claude", "/home/ada/.claude/settings.json"}}));
}

TEST_F(AgentRegistryTest, AVerifiedAgentIsLiveUnlessItsLastGlowCouldNotBeShown) {
    registry->markVerified(StudioAgent::gemini);
    struct Case {
        const char* name;
        std::optional<LastSignal> last;
        bool enabled;
        bool live;
    };
    // A failed glow counts against the agent it belongs to: Claude's failure leaves Gemini live.
    // Both "no surface" and "unavailable" are failures, and with glows switched off no earlier
    // signal is needed to make the agent not live.
    const std::vector<Case> cases{
        {"no signal yet", std::nullopt, true, true},
        {"its glow shown", lastOf(StudioAgent::gemini, "Gemini", DeliveryOutcome::delivered), true, true},
        {"its glow had no surface", lastOf(StudioAgent::gemini, "Gemini", DeliveryOutcome::noSurface), true, false},
        {"its glow unavailable", lastOf(StudioAgent::gemini, "Gemini", DeliveryOutcome::unavailable), true, false},
        {"another agent's glow failed", lastOf(StudioAgent::claude, "Claude", DeliveryOutcome::unavailable), true,
         true},
        {"glows switched off", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The registry reads `last` through its callback, so assigning it is enough and no rebuild
        // is needed.
        last = c.last;
        prefs.publishChange([&](ProPreferences& p) { p.isEnabled = c.enabled; });
        EXPECT_EQ(registry->isLive(StudioAgent::gemini), c.live);
        EXPECT_EQ(registry->connectedCount(), 1); // verified means connected, live or not
    }
    EXPECT_FALSE(registry->isLive(StudioAgent::claude)); // never verified
}

TEST_F(AgentRegistryTest, ASignalRegistersAHarnessOnlyWhenNamedOrSentByAHook) {
    struct Case {
        const char* key;
        std::optional<std::string> name;
        std::optional<std::vector<std::string>> colors;
        bool fromHook;
        std::optional<std::string> displayName; // none: not registered
        std::string paletteID;
    };
    // The rows share one registry, so their order matters: "my-bot" is refused without a name or a
    // hook and must come before the row that registers it. A hook without a name gets one from the
    // key, "night-owl" becoming "Night Owl". Given colours select the "custom" palette instead of
    // "hermes". A blank key is refused even with a name and a hook.
    const std::vector<Case> cases{
        {"my-bot", std::nullopt, std::nullopt, false, std::nullopt, ""},
        {"my-bot", "My Bot", std::nullopt, false, "My Bot", "hermes"},
        {"night-owl", std::nullopt, std::nullopt, true, "Night Owl", "hermes"},
        {"painter", "Painter", std::vector<std::string>{"#FF0000", "#00FF00"}, false, "Painter", "custom"},
        {"  ", "Blank", std::nullopt, true, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        registry->registerFromURL(c.key, c.name, std::nullopt, c.colors, c.fromHook);
        // Harnesses are looked up by the slug of the key, not by the key as it was sent.
        const auto agent = registry->customAgent(agentSlug(c.key));
        ASSERT_EQ(agent.has_value(), c.displayName.has_value());
        if (!agent) continue;
        EXPECT_EQ(agent->displayName, *c.displayName);
        EXPECT_EQ(agent->paletteID, c.paletteID);
        EXPECT_FALSE(agent->isLive);
    }
    // Waits for the pending write, without which the file could still hold an earlier state. Three
    // remain: my-bot, night-owl and painter.
    prefs.settle();
    EXPECT_EQ(ProPreferences::decode(readFile(prefs.file()))->customAgents.size(), 3u); // written off the event loop
}

TEST_F(AgentRegistryTest, SignalsCreateAtMostSixtyFourHarnesses) {
    // The last five come when the limit is already reached and must add nothing.
    for (std::size_t i = 0; i < AgentRegistry::kMostCustomAgentsFromURLs + 5; ++i)
        registry->registerFromURL("bot-" + std::to_string(i), std::nullopt, std::nullopt, std::nullopt, true);
    EXPECT_EQ(prefs.value().customAgents.size(), AgentRegistry::kMostCustomAgentsFromURLs);
    registry->registerFromURL("bot-0", "Renamed", std::nullopt, std::nullopt, true); // a known one still updates
    EXPECT_TRUE(registry->customAgent("bot-0"));
}

TEST_F(AgentRegistryTest, AHarnessBecomesLiveOnceAndItsCardPulses) {
    registry->registerFromURL("night-owl", "Night Owl", std::nullopt, std::nullopt, true);
    // The key is matched whatever its case. A result is given just for the change to live, so the
    // repeat and the unknown key below both return nothing.
    const auto first = registry->markCustomHeard("Night-Owl");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->agent.displayName, "Night Owl");
    EXPECT_TRUE(first->saved);
    EXPECT_FALSE(registry->markCustomHeard("night-owl")); // already live
    EXPECT_FALSE(registry->markCustomHeard("nobody"));
    // A live harness counts as connected, just like a verified built-in agent.
    EXPECT_EQ(registry->connectedCount(), 1);
    EXPECT_TRUE(registry->isCustomLive(std::string("night-owl")));
    ASSERT_EQ(registry->liveCustomAgents().size(), 1u);
    EXPECT_EQ(registry->liveCustomAgents()[0].id, "night-owl");

    QSignalSpy pulses(registry.get(), &AgentRegistry::pulsingAgentsChanged);
    registry->pulse("night-owl");
    // The second pulse comes 0.5 s before the first would end. One second later the first end is
    // 0.5 s past and the card still pulses, so the later pulse replaced the earlier end.
    scheduler.advance(AgentRegistry::kPulseSeconds - 0.5);
    registry->pulse("night-owl"); // a second glow pulses on from now
    scheduler.advance(1);
    EXPECT_EQ(registry->pulsingAgents(), std::set<std::string>{"night-owl"});
    scheduler.advance(AgentRegistry::kPulseSeconds);
    EXPECT_TRUE(registry->pulsingAgents().empty());
    // One change when the pulse began and one when it ended; prolonging it left the set the same
    // and was not announced.
    EXPECT_EQ(pulses.count(), 2);

    registry->pulse("night-owl");
    // Removal ends the pulse at once, without time moving on, and takes the harness out of the
    // live list too.
    registry->removeCustom("night-owl");
    EXPECT_TRUE(registry->pulsingAgents().empty());
    EXPECT_FALSE(registry->customAgent("night-owl"));
    EXPECT_FALSE(registry->isCustomLive(std::string("night-owl")));
    EXPECT_TRUE(registry->liveCustomAgents().empty());
}

// markHeard does two things: it verifies the agent each time, and it returns true just for the
// first agent ever heard. Claude is new here but not the first, so it is verified while the call
// returns false.
TEST_F(AgentRegistryTest, OnlyTheFirstAgentEverHeardCountsAsTheFirst) {
    EXPECT_TRUE(registry->markHeard(StudioAgent::codex));
    EXPECT_TRUE(registry->isVerified(StudioAgent::codex));
    EXPECT_FALSE(registry->markHeard(StudioAgent::claude));
    EXPECT_FALSE(registry->markHeard(StudioAgent::codex));
    EXPECT_TRUE(registry->isVerified(StudioAgent::claude));
}

} // namespace
