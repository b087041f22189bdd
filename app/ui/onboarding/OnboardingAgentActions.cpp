/*
 * Serves the onboarding screens with answers about agent tools and runs their connect, copy-prompt
 * and link-test flows. The answers are worked out from the ProStore each time they are read; the
 * copies in answers_ exist just to tell whether a store change altered what a listener last saw.
 * Store signals lead into refreshAnswers, which announces the differences and then prompts the
 * tools model, whose callbacks come back here for badges and setup panels. The flows go through
 * the bridge or AgentActions and write successful results to the same store, so a change it
 * signals returns by that route.
 */
#include "app/ui/onboarding/OnboardingAgentActions.h"
#include "app/core/StringHelpers.h"

#include "app/core/PaletteCatalog.h"
#include "app/hooks/HookCatalogue.h"
#include "app/core/ProStore.h"
#include "app/ui/agents/AgentActions.h"
#include "app/ui/agents/AgentBridge.h"
#include "app/ui/agents/AgentToasts.h"
#include "app/ui/agents/AgentToolOf.h"
#include "app/ui/agents/AgentsRoomState.h"
#include "app/ui/agents/PaletteInfo.h"
#include "app/ui/onboarding/OnboardingAgentFlows.h"
#include "app/ui/onboarding/OnboardingPanelLooks.h"
#include "app/ui/onboarding/OnboardingToolsModel.h"

#include <QJSEngine>
#include <QMetaMethod>

namespace vo {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

QStringList listOf(const std::vector<std::string>& texts) {
    QStringList out;
    for (const auto& text : texts) out << q(text);
    return out;
}


// The tools connect-all will try now: the mend over the bare "not connected" rule keeps a second hook out of tools
// that are live or that wired themselves from a copied prompt.
std::vector<StudioAgent> pendingNow(const ProStore& store) {
    return connectAllTargets(store.detectedAgents(), connectAllSkippedNow(store));
}

} // namespace

// The actions are held by reference and must outlive this object. The tools model is a child whose
// callbacks capture this, so it goes when this object goes.
OnboardingAgentActions::OnboardingAgentActions(AgentActions& actions, QObject* parent)
    : QObject(parent), actions_(actions),
      tools_(new OnboardingToolsModel([this](StudioAgent agent) { return tileBadge(agent); },
                                      [this](StudioAgent agent) { return setupPanel(agent); }, this)) {
    // The braced list deduces a single pointer type, so a signal with a different signature needs
    // a connect of its own.
    for (auto signal : {&ProStore::prefsChanged, &ProStore::pulsingAgentsChanged, &ProStore::lastSignalChanged,
                        &ProStore::connectedPathsChanged, &ProStore::detectedAgentsChanged})
        connect(&actions_.store(), signal, this, &OnboardingAgentActions::refreshAnswers);
    connect(&actions_, &AgentActions::onboardingConnectFinished, this, &OnboardingAgentActions::handleConnectResult);
}

OnboardingAgentActions* OnboardingAgentActions::create(QQmlEngine* engine, QJSEngine* scriptEngine) {
    // One per engine, over the application's (or a test's) agent actions; the engine owns it.
    auto* actions = new OnboardingAgentActions(*AgentActions::create(engine, scriptEngine));
    QJSEngine::setObjectOwnership(actions, QJSEngine::JavaScriptOwnership);
    return actions;
}

// Qt calls this for each new connection, so a second listener also resets the baseline. Without a
// baseline, the first store change would be announced even if it left the answer alone.
void OnboardingAgentActions::connectNotify(const QMetaMethod& signal) {
    // A new listener: the answer it read is the one later changes are measured against.
    using O = OnboardingAgentActions;
    if (signal == QMetaMethod::fromSignal(&O::pendingToolsChanged)) answers_.pendingTools = pendingTools();
    if (signal == QMetaMethod::fromSignal(&O::detectedBannerChanged)) answers_.detectedBanner = detectedBanner();
    if (signal == QMetaMethod::fromSignal(&O::connectedCountChanged)) answers_.connectedCount = connectedCount();
    if (signal == QMetaMethod::fromSignal(&O::customPanelChanged)) answers_.customPanel = customPanel();
}

void OnboardingAgentActions::refreshAnswers() {
    // An answer nobody listens to is not read (a slider drag changes the store on every step); each announcement
    // waits until all are stored, so that a binding reading several sees them all new.
    std::vector<void (OnboardingAgentActions::*)()> changed;
    // Compares one answer with its stored copy and queues its signal on a difference. With a
    // stored count of 2, a store change that still gives 2 stays silent, while one that gives 3 is
    // stored and queued.
    const auto refresh = [&](auto& cached, auto read, void (OnboardingAgentActions::*signal)()) {
        if (!isSignalConnected(QMetaMethod::fromSignal(signal))) {
            // A copy kept while nobody listens would go stale; connectNotify fills it again for
            // the next listener.
            cached.reset();
            return;
        }
        auto now = (this->*read)();
        // An empty copy counts as a difference, so the answer is stored and announced.
        if (cached && *cached == now) return;
        cached = std::move(now);
        changed.push_back(signal);
    };
    using O = OnboardingAgentActions;
    refresh(answers_.pendingTools, &O::pendingTools, &O::pendingToolsChanged);
    refresh(answers_.detectedBanner, &O::detectedBanner, &O::detectedBannerChanged);
    refresh(answers_.connectedCount, &O::connectedCount, &O::connectedCountChanged);
    refresh(answers_.customPanel, &O::customPanel, &O::customPanelChanged);
    for (auto signal : changed) emit(this->*signal)();
    // The model is told on every refresh, even when none of the four answers changed, because
    // badges and setup panels are not compared here.
    tools_->announceChanges();
}

QVariantList OnboardingAgentActions::swatches() const {
    QVariantList out;
    for (const auto& id : customPanelSwatchPalettes()) {
        out << QVariant::fromValue(PaletteInfo{q(id), q(paletteDisplayName(id)), {}, listOf(paletteColors(id, {}))});
    }
    return out;
}

// --- answers -----------------------------------------------------------------------------------------------------

void OnboardingAgentActions::detectAgents() { actions_.refreshDetectedAgents(); }

QVariantList OnboardingAgentActions::pendingTools() const {
    QVariantList out;
    for (StudioAgent agent : pendingNow(actions_.store())) out << QVariant::fromValue(agentToolOf(agent));
    return out;
}

DetectedBanner OnboardingAgentActions::detectedBanner() const {
    const std::vector<StudioAgent> pending = pendingNow(actions_.store());
    // With nothing pending the banner stays default-built, so the title and button helpers are
    // never asked to word zero tools.
    if (pending.empty()) return {};
    QVariantList glyphs;
    for (StudioAgent agent : detectedToolsBannerGlyphs(pending)) glyphs << QVariant::fromValue(agentToolOf(agent));
    // The button's number comes from the full pending list, not from the glyphs, which are chosen
    // separately.
    return {q(detectedToolsBannerTitle(pending)), q(detectedToolsBannerButton(pending.size())), glyphs};
}

int OnboardingAgentActions::connectedCount() const { return actions_.store().connectedAgentCount(); }

TileBadge::Kind OnboardingAgentActions::tileBadge(StudioAgent agent) const {
    const ProStore& store = actions_.store();
    return toolTileBadge(store.isAgentLive(agent), store.isAgentConnected(agent));
}

SetupPanel OnboardingAgentActions::setupPanel(StudioAgent agent) const {
    const ProStore& store = actions_.store();
    SetupPanelFacts facts;
    facts.live = store.isAgentLive(agent);
    facts.connected = store.isAgentConnected(agent);
    facts.promptCopied = store.isAgentPromptCopied(agent);
    // Restart, path and backup facts are filled in just for a tool that is connected but not yet
    // live; otherwise they keep their defaults.
    if (facts.connected && !facts.live) {
        facts.pendingRestart = store.isAgentPendingRestart(agent);
        const QString path = store.displayedConfigPath(agent);
        if (!path.isEmpty()) facts.connectedPath = path.toStdString();
        // Backups are remembered in this object alone, so a new instance starts without them.
        facts.backedUp = backedUp_.count(agent) > 0;
    }
    facts.sandboxed = actions_.bridge().isSandboxed();
    return SetupPanel(setupPanelView(agent, facts));
}

CustomPanel OnboardingAgentActions::customPanel() const {
    const ProStore& store = actions_.store();
    std::vector<std::string> names;
    // Custom agents that are not live are left out, and the names keep the order of the
    // preferences.
    for (const auto& custom : store.prefs().customAgents) {
        if (store.isCustomAgentLive(custom)) names.push_back(isolated(custom.displayName));
    }
    return CustomPanel(customPanelView(names));
}


// --- flows -------------------------------------------------------------------------------------------------------

void OnboardingAgentActions::connectAllDetected() {
    // The callback may run after this object is gone, so it holds a guarded pointer and checks it
    // first. The skip list, in contrast, is taken now, when the connect starts.
    QPointer<OnboardingAgentActions> self(this);
    actions_.bridge().connectDetected(
        connectAllSkippedNow(actions_.store()), [self](const AgentHookBridge::ConnectSummary& results) {
            if (!self || results.empty()) return;
            AgentActions& actions = self->actions_;
            const OnboardingConnectAllOutcome outcome = onboardingConnectAllOutcome(results);
            for (const auto& [agent, result] : outcome.connected) {
                // The backup is noted before the store is marked, so a setup panel read in
                // response to the store's change already sees it.
                self->noteBackup(agent, result);
                actions.store().markAgentConnected(agent, q(result.path), result.legacyCLIDetected);
            }
            // Just the first connected tool is selected and tested: if three connect, one panel is
            // chosen and one test signal opened.
            if (outcome.firstConnected) {
                emit self->toolSelected(agentToolOf(*outcome.firstConnected));
                actions.bridge().openTestSignal(*outcome.firstConnected, {});
            }
            // Sent once for the whole batch, after every connected tool has been marked. The toast
            // below does not depend on it and can appear when nothing connected.
            if (!outcome.connected.empty()) emit actions.agentFilesChanged();
            if (outcome.toast) actions.store().showToast(*outcome.toast);
        });
}

void OnboardingAgentActions::chooseFolder(AgentTool::Kind tool) { actions_.connectForOnboarding(tool); }

// Handles the outcome of a single-tool connect. A result of any other kind than connected leaves
// store and backup notes untouched and can only produce a toast.
void OnboardingAgentActions::handleConnectResult(StudioAgent agent, const HookBridgeResult& result) {
    if (result.kind == HookBridgeResult::Kind::connected) {
        noteBackup(agent, result);
        actions_.store().markAgentConnected(agent, q(result.path), result.legacyCLIDetected);
        emit actions_.agentFilesChanged();
    }
    if (const auto toast = onboardingConnectToast(agent, result)) actions_.store().showToast(*toast);
}

// A saved backup takes precedence over the changed flag. For example, a connect that saves one
// adds the tool, a repeat that changes nothing keeps it, and a later change without a backup
// removes it.
void OnboardingAgentActions::noteBackup(StudioAgent agent, const HookBridgeResult& result) {
    // A connect that left the file as it was keeps what an earlier connect here said.
    if (result.backupSaved)
        backedUp_.insert(agent);
    else if (result.changed)
        backedUp_.erase(agent);
}

void OnboardingAgentActions::copySetupPrompt(AgentTool::Kind tool) {
    const auto agent = studioAgentOf(tool);
    if (!agent) return;
    // The helper is installed before the prompt is copied, so it has been requested even if the
    // copy then fails.
    actions_.bridge().installHookHelper();
    // Only a prompt that reached the clipboard counts as handed to the tool.
    if (!actions_.copied(actions_.bridge().askAgentPrompt(*agent))) return;
    actions_.store().markAgentWiredViaAsk(*agent);
    emit promptCopied(tool);
    actions_.store().showToast(onboardingPromptCopiedToast(*agent));
}

void OnboardingAgentActions::copyCustomHarnessPrompt(const QString& name, const QString& paletteID,
                                                     const QString& color1, const QString& color2) {
    // The add sheet's decision, with the panel's palette always counting as chosen: a built-in tool's name saves
    // the colours on that tool.
    const AddAgentOutcome outcome =
        actions_.addCustomAgent(name, QStringLiteral("terminal"), paletteID, {color1, color2}, true);
    if (!outcome.copied) return;
    // A name that resolves to a built-in tool selects that tool before reporting its prompt as
    // copied; any other name is reported without a tool.
    if (outcome.builtIn() && outcome.agent) {
        const AgentTool::Kind tool = agentToolOf(*outcome.agent);
        emit toolSelected(tool);
        emit promptCopied(tool);
    } else {
        emit customPromptCopied();
    }
}

void OnboardingAgentActions::runLinkTest(AgentTool::Kind tool) {
    const auto agent = studioAgentOf(tool);
    if (!agent) return;
    QPointer<OnboardingAgentActions> self(this);
    // The agent is captured by value because the local optional is gone once this function
    // returns.
    actions_.bridge().openTestSignal(*agent, [self, agent = *agent](bool opened) {
        if (!self) return;
        if (opened) {
            self->actions_.store().showToast(onboardingTestSignalToast(agent));
        } else {
            self->actions_.store().hookTestGlow(agent); // the glow plays here instead
        }
    });
}

} // namespace vo
