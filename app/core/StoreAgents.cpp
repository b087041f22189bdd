#include "app/core/ProStore.h"
#include "app/core/StringHelpers.h"

#include "app/core/StoreInternal.h"
#include "app/core/AgentPalettes.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"

#include <QVariantMap>

namespace vo {

using namespace store;

// ---- Names, rules, palettes ----

std::string ProStore::agentLabel(const std::string& key, std::optional<StudioAgent> agent) const {
    return signalAgentLabel(key, agent, prefs().customAgents);
}

std::string ProStore::rulePaletteID(VeskEventKind event, std::optional<StudioAgent> agent) const {
    return vo::rulePaletteID(prefs(), event, agent);
}

// ---- A hook's glow was shown ----

void ProStore::markAgentHeard(StudioAgent agent) {
    const bool firstVerified = prefs().verifiedAgentIDs.empty();
    markAgentVerified(agent);
    if (firstVerified && !prefs().hasShownLoginNudge && !launchAtLoginEnabled()) login_->considerNudge();
}

void ProStore::markCustomAgentHeard(const std::string& key) {
    const auto becameLive = agents_->markCustomHeard(key);
    if (!becameLive) return;
    // A failed save keeps its error message on screen.
    if (becameLive->saved) showToast(isolated(becameLive->agent.displayName) + " connected and live.");
    login_->considerNudge();
}

// ---- The setup checklist ----

int ProStore::setupProgress() const {
    int done = 0;
    if (!prefs().activeSurfaces.empty()) ++done;
    if (connectedAgentCount() > 0) ++done;
    if (prefs().hasConfiguredCadence) ++done;
    if (prefs().hasTestedGlow || (lastSignal() && lastSignal()->outcome == DeliveryOutcome::delivered)) ++done;
    return done;
}

bool ProStore::showsSetupChecklist() const {
    return prefs().hasCompletedOnboarding && !prefs().hasDismissedSetupChecklist && setupProgress() < 4;
}

// ---- The views' forms of agents ----

QVariant ProStore::studioAgent(const QString& key) const {
    if (const auto agent = studioAgentForKey(key.toStdString())) return QVariant::fromValue(*agent);
    return {};
}

namespace {

QVariantMap customAgentMap(const CustomAgent& agent) {
    QStringList colors;
    for (const auto& c : agent.customColors) colors << QString::fromStdString(c);
    return {{QStringLiteral("id"), QString::fromStdString(agent.id)},
            {QStringLiteral("displayName"), QString::fromStdString(agent.displayName)},
            {QStringLiteral("paletteID"), QString::fromStdString(agent.paletteID)},
            {QStringLiteral("customColors"), colors},
            {QStringLiteral("symbolName"), QString::fromStdString(agent.symbolName)},
            {QStringLiteral("isLive"), agent.isLive},
            {QStringLiteral("promptCopied"), agent.promptCopied}};
}

CustomAgent customAgentFromMap(const QVariantMap& map) {
    CustomAgent agent;
    agent.id = map.value(QStringLiteral("id")).toString().toStdString();
    agent.displayName = map.value(QStringLiteral("displayName")).toString().toStdString();
    if (map.contains(QStringLiteral("paletteID")))
        agent.paletteID = map.value(QStringLiteral("paletteID")).toString().toStdString();
    if (map.contains(QStringLiteral("customColors"))) {
        agent.customColors.clear();
        for (const auto& c : map.value(QStringLiteral("customColors")).toStringList())
            agent.customColors.push_back(c.toStdString());
    }
    if (map.contains(QStringLiteral("symbolName")))
        agent.symbolName = map.value(QStringLiteral("symbolName")).toString().toStdString();
    agent.isLive = map.value(QStringLiteral("isLive")).toBool();
    agent.promptCopied = map.value(QStringLiteral("promptCopied")).toBool();
    return agent;
}

} // namespace

bool ProStore::isCustomAgentLive(const QString& customAgentID) const {
    const auto agent = customAgent(customAgentID.toStdString());
    return agent && isCustomAgentLive(*agent);
}

QVariantList ProStore::liveCustomAgents() const {
    QVariantList out;
    for (const auto& agent : prefs().customAgents) {
        if (isCustomAgentLive(agent)) out << customAgentMap(agent);
    }
    return out;
}

void ProStore::saveCustomAgent(const QVariantMap& agent) { saveCustomAgent(customAgentFromMap(agent)); }

void ProStore::updateCustomAgent(const QString& id, const QString& displayName, const QString& symbolName,
                                 const QString& paletteID, const QStringList& colors) {
    std::vector<std::string> given;
    for (const auto& c : colors) given.push_back(c.toStdString());
    agents_->updateCustom(id.toStdString(), displayName.toStdString(), symbolName.toStdString(),
                          paletteID.toStdString(), given);
}

} // namespace vo
