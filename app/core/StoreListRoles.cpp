// What each row of the studio's lists reads from the store: the store builds its lists from these.
#include "app/core/ModelNames.h"
#include "app/core/PaletteCatalog.h"
#include "app/core/ProStore.h"

#include <algorithm>

namespace vo {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

QStringList qsList(const std::vector<std::string>& texts) {
    QStringList out;
    for (const auto& t : texts) out << qs(t);
    return out;
}

} // namespace

// The readers capture the store as a plain pointer and ask it on every read, so the store must
// outlive the table, and a refresh only has to make views read again.
std::vector<StoreListModel::Role> ProStore::agentListRoles() const {
    const ProStore* store = this;
    // There is no range check here: StoreListModel::data has already refused rows outside
    // rowCount, which for this list is the size of the same array.
    const auto agent = [](int row) { return kAllStudioAgents[static_cast<std::size_t>(row)]; };
    // Turns a yes-or-no query of the store into a reader: is(&ProStore::isAgentLive) read at row 2
    // calls isAgentLive with kAllStudioAgents[2].
    const auto is = [store, agent](bool (ProStore::*query)(StudioAgent) const) {
        return [store, agent, query](int row) { return QVariant((store->*query)(agent(row))); };
    };
    // Position sets the role number: "agent" is Qt::UserRole + 1, "key" is + 2, and an entry
    // inserted earlier shifts those after it. AgentListModel picks "label" by name as its display
    // role, so that name must match there.
    return {
        {"agent", [agent](int row) { return QVariant::fromValue(agent(row)); }},
        {"key", [agent](int row) { return QVariant(qs(std::string(rawValue(agent(row))))); }},
        {"label", [agent](int row) { return QVariant(qs(builtInAgentLabel(agent(row)))); }},
        {"isDetected",
         [store, agent](int row) {
             const auto& detected = store->detectedAgents();
             return QVariant(std::find(detected.begin(), detected.end(), agent(row)) != detected.end());
         }},
        {"isConnected", is(&ProStore::isAgentConnected)},
        {"isVerified", is(&ProStore::isAgentVerified)},
        {"isLive", is(&ProStore::isAgentLive)},
        {"isPendingRestart", is(&ProStore::isAgentPendingRestart)},
        {"hasLegacyCLIWarning", is(&ProStore::hasLegacyCLIWarning)},
        {"isWiredViaAsk", is(&ProStore::isAgentWiredViaAsk)},
        {"configPath", [store, agent](int row) { return QVariant(store->connectedConfigPath(agent(row))); }},
        {"isPulsing", is(&ProStore::isAgentCardPulsing)},
        {"paletteID", [store, agent](int row) { return QVariant(store->agentPaletteOverride(agent(row))); }},
        {"colors", [store, agent](int row) { return QVariant(store->resolvedAgentColors(agent(row))); }},
        {"accentColor", [store, agent](int row) { return QVariant(store->agentAccentColor(agent(row))); }},
    };
}

// `ids` must be the list model's own vector. The model passes it while its base class is still
// being built, before the vector itself is constructed, so this method may only bind the reference
// and must not read from it.
std::vector<StoreListModel::Role> ProStore::customAgentListRoles(const std::vector<std::string>& ids) const {
    const ProStore* store = this;
    // Each read looks the harness up again: the list keeps only the order.
    const auto field = [store, &ids](std::function<QVariant(const CustomAgent&)> read) {
        // Capturing the reference ties the reader to the caller's vector, not to this method's
        // parameter, so it remains valid after the method returns and sees the ids that a refresh
        // assigns.
        return [store, &ids, read](int row) {
            // An agent can be removed from the preferences while its id is still in the list;
            // until the next refresh its row then reads as empty values.
            const auto agent = store->customAgent(ids[static_cast<std::size_t>(row)]);
            return agent ? read(*agent) : QVariant();
        };
    };
    // "isLive" is the stored switch, whereas "isLiveNow" also weighs whether the store is enabled,
    // has active surfaces and could show the agent's last signal.
    return {
        {"id", field([](const CustomAgent& a) { return QVariant(qs(a.id)); })},
        {"displayName", field([](const CustomAgent& a) { return QVariant(qs(a.displayName)); })},
        {"paletteID", field([](const CustomAgent& a) { return QVariant(qs(a.paletteID)); })},
        {"customColors", field([](const CustomAgent& a) { return QVariant(qsList(a.customColors)); })},
        {"symbolName", field([](const CustomAgent& a) { return QVariant(qs(a.symbolName)); })},
        {"isLive", field([](const CustomAgent& a) { return QVariant(a.isLive); })},
        {"promptCopied", field([](const CustomAgent& a) { return QVariant(a.promptCopied); })},
        {"isLiveNow", field([store](const CustomAgent& a) { return QVariant(store->isCustomAgentLive(a)); })},
        {"isPulsing",
         field([store](const CustomAgent& a) { return QVariant(store->pulsingAgents().count(a.id) != 0); })},
        {"colors", field([store](const CustomAgent& a) { return QVariant(store->resolvedCustomColors(qs(a.id))); })},
        {"accentColor", field([store](const CustomAgent& a) { return QVariant(store->paletteAccentColor(qs(a.id))); })},
    };
}

// Stored order is row order. CustomAgentListModel compares this result with the ids it holds to
// choose between a reset and a plain data change.
std::vector<std::string> ProStore::customAgentListIDs() const {
    std::vector<std::string> ids;
    for (const auto& agent : prefs().customAgents) ids.push_back(agent.id);
    return ids;
}

// Only "isSelected" depends on the store; the other roles read the catalogue.
// PaletteListModel::refresh announces just that role, by name, so renaming it here means renaming
// it there, and a further role that reads the store must be added there too.
std::vector<StoreListModel::Role> ProStore::paletteListRoles() const {
    const ProStore* store = this;
    // The explicit return type keeps this a reference; a deduced one would copy the whole palette
    // entry on every read.
    const auto palette = [](int row) -> const PaletteChoice& {
        return PaletteChoice::catalog()[static_cast<std::size_t>(row)];
    };
    return {
        {"id", [palette](int row) { return QVariant(qs(palette(row).id)); }},
        {"name", [palette](int row) { return QVariant(qs(palette(row).name)); }},
        {"blurb", [palette](int row) { return QVariant(qs(palette(row).blurb)); }},
        {"colors", [palette](int row) { return QVariant(qsList(palette(row).colors)); }},
        {"showInTray", [palette](int row) { return QVariant(palette(row).showInTray); }},
        {"swatch",
         [palette](int row) {
             // The swatch pair is looked up by palette id, so the view gets exactly two colours
             // however many "colors" holds.
             const auto [first, last] = paletteSwatchPair(palette(row).id);
             return QVariant(QStringList{qs(first), qs(last)});
         }},
        {"isSelected",
         [store, palette](int row) { return QVariant(store->prefs().selectedPaletteID == palette(row).id); }},
    };
}

} // namespace vo
