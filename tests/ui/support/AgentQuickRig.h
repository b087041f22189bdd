#pragma once
// What a view test of the agents room or the onboarding's agents step reaches besides the views: the real store
// over the platform fakes, the scripted bridge, and the agent actions over both.
#include "app/ui/agents/AgentActions.h"
#include "app/ui/agents/QuickFolderPanel.h"
#include "tests/ui/support/FakeAgentBridge.h"
#include "tests/ui/support/UiStore.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>
#include <QStringList>

#include <memory>
#include <vector>

namespace vo::test {

// What a view test reaches besides the views: the store's state and the bridge's script and records.
// One store per test file: QML keeps the singletons it was handed.
class QuickRig : public QObject {
    Q_OBJECT
public:
    // One store (a set-up user's preferences) per test file: QML keeps the singletons it was handed.
    // `prefs`: the store's first preferences (a set-up user's unless told otherwise; none: first-run values).
    explicit QuickRig(std::optional<ProPreferences> prefs = StoreFixture::setUpPrefs())
        : ui(std::make_unique<UiStore>(std::move(prefs))), bridge(ui->agentBridge), actions(*ui->agentActions) {}
    // The tool's existing file is rewritten, backed up first.
    Q_INVOKABLE void connectsTo(const QString& agent, const QString& path) {
        bridge.connectResults[*studioAgentFromRaw(agent.toStdString())] = backedUp(path.toStdString());
    }
    Q_INVOKABLE void disconnects(const QString& agent) {
        bridge.disconnectResults[*studioAgentFromRaw(agent.toStdString())] = HookBridgeResult::disconnected("/x");
    }
    static HookBridgeResult backedUp(const std::string& path) {
        HookBridgeResult result = HookBridgeResult::connected(path, true, false, false, false, 0);
        result.backupSaved = true;
        return result;
    }
    Q_INVOKABLE void refusesClipboard() { bridge.clipboardAccepts = false; }
    Q_INVOKABLE void detects(const QStringList& agents) {
        bridge.installed.clear();
        for (const auto& a : agents) bridge.installed.push_back(*studioAgentFromRaw(a.toStdString()));
        ui->hooks.detected = bridge.installed; // the store reads the installed tools through its own port
        actions.refreshDetectedAgents();
    }
    // Asks the studio's folder panel for a folder as the bridge does; each request's answer is kept for
    // `folderAnswer`.
    Q_INVOKABLE void requestFolder(const QString& start, bool withCheckbox) {
        FolderPanelRequest request;
        request.title = "Connect Hermes";
        request.message = "Choose the ~/.hermes folder.";
        request.prompt = "Allow & Connect";
        request.startFolder = start.toStdString();
        if (withCheckbox) request.checkboxTitle = "Also approve Vivad Ozuv in shell-hooks-allowlist.json";
        const auto index = folderAnswers_.size();
        folderAnswers_.push_back(QStringLiteral("(waiting)"));
        ui->folderPanel.choose(request, [this, index](std::optional<FolderPanelChoice> choice) {
            folderAnswers_[index] = choice ? QString::fromStdString(choice->folder.string()) +
                                                 (choice->checkboxOn ? QStringLiteral(" +allowlist") : QString())
                                           : QStringLiteral("(cancelled)");
        });
    }
    Q_INVOKABLE int requestCount() const { return static_cast<int>(folderAnswers_.size()); }
    // The answer to request `index` (from 0), or to the latest one.
    Q_INVOKABLE QString folderAnswer(int index = -1) const {
        if (index < 0) index = requestCount() - 1;
        return index >= 0 && index < requestCount() ? folderAnswers_[static_cast<std::size_t>(index)] : QString();
    }
    // A home folder holding the tools' hidden folders and one ordinary folder; its path.
    Q_INVOKABLE QString toolsHome() {
        for (const char* name : {".claude", ".cursor", ".grok", ".hermes", "Documents"})
            QDir(home_.path()).mkpath(QString::fromLatin1(name));
        return home_.path();
    }
    Q_INVOKABLE QString toast() const { return QString::fromStdString(ui->store->toast().value_or("")); }
    Q_INVOKABLE QString clipboard() const { return QString::fromStdString(bridge.clipboard.value_or("")); }
    Q_INVOKABLE bool connected(const QString& agent) const {
        return ui->store->prefs().connectedAgentIDs.count(agent.toStdString()) > 0;
    }
    Q_INVOKABLE int customCount() const { return static_cast<int>(ui->store->prefs().customAgents.size()); }
    Q_INVOKABLE QString customPalette(const QString& key) const {
        const auto c = ui->store->customAgent(key.toStdString());
        return c ? QString::fromStdString(c->paletteID) : QString();
    }
    Q_INVOKABLE QStringList customColors(const QString& key) const {
        QStringList out;
        if (const auto c = ui->store->customAgent(key.toStdString()))
            for (const auto& h : c->customColors) out << QString::fromStdString(h);
        return out;
    }
    Q_INVOKABLE QString agentOverride(const QString& agent) const {
        const auto& o = ui->store->prefs().agentPaletteOverrides;
        const auto it = o.find(agent.toStdString());
        return it == o.end() ? QString() : QString::fromStdString(it->second);
    }
    Q_INVOKABLE QStringList agentCustomColors(const QString& agent) const {
        QStringList out;
        const auto& m = ui->store->prefs().agentCustomColors;
        if (const auto it = m.find(agent.toStdString()); it != m.end())
            for (const auto& h : it->second) out << QString::fromStdString(h);
        return out;
    }
    Q_INVOKABLE int previews() const { return static_cast<int>(ui->playback.plays.size()); }

    // Connect-all's script: each tool connects, or keeps its own hook ("conflict"), in this order.
    Q_INVOKABLE void connectAllGives(const QStringList& connects, const QStringList& conflicts = {}) {
        bridge.detectedResults.clear();
        for (const auto& a : connects)
            bridge.detectedResults.emplace_back(*studioAgentFromRaw(a.toStdString()),
                                                backedUp("/home/u/." + a.toStdString() + "/config"));
        for (const auto& a : conflicts)
            bridge.detectedResults.emplace_back(*studioAgentFromRaw(a.toStdString()), HookBridgeResult::conflict("c"));
    }
    // The tools the latest connect-all was told to leave alone.
    Q_INVOKABLE QStringList connectAllSkipped() const {
        QStringList out;
        if (!bridge.connectAllSkips.empty())
            for (const auto& s : bridge.connectAllSkips.back()) out << QString::fromStdString(s);
        return out;
    }
    // Tools whose link the bridge opened, in order.
    Q_INVOKABLE QStringList linkOpens() const {
        QStringList out;
        for (StudioAgent a : bridge.linkOpensFor) out << QString::fromStdString(std::string(rawValue(a)));
        return out;
    }
    Q_INVOKABLE void linkOpenFails() { bridge.linkOpens = false; }
    Q_INVOKABLE int onboardingConnects() const {
        int n = 0;
        for (const auto& call : bridge.connects) n += call.onboarding ? 1 : 0;
        return n;
    }
    Q_INVOKABLE bool wiredViaAsk(const QString& agent) const {
        return ui->store->prefs().wiredViaAskAgentIDs.count(agent.toStdString()) > 0;
    }
    // A real signal of the tool was verified: it counts as live.
    Q_INVOKABLE void makeLive(const QString& agent) {
        ui->store->markAgentVerified(*studioAgentFromRaw(agent.toStdString()));
    }
    Q_INVOKABLE void setSandboxed(bool on) { bridge.sandboxed = on; }
    // A harness that has sent its first signal.
    Q_INVOKABLE void addLiveHarness(const QString& key, const QString& name) {
        CustomAgent agent;
        agent.id = key.toStdString();
        agent.displayName = name.toStdString();
        agent.isLive = true;
        ui->store->saveCustomAgent(agent);
    }

    std::unique_ptr<UiStore> ui;
    std::vector<QString> folderAnswers_;
    QTemporaryDir home_;
    FakeAgentBridge& bridge;
    AgentActions& actions;
};

} // namespace vo::test
