#include "app/core/StoreListModels.h"

#include "app/core/ModelNames.h"
#include "app/core/PaletteCatalog.h"
#include "app/core/ProStore.h"

namespace vo {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

QStringList qsList(const std::vector<std::string>& texts) {
    QStringList out;
    for (const auto& t : texts) out << qs(t);
    return out;
}

} // namespace

// ---- The table behind every list ----

StoreListModel::StoreListModel(const ProStore& store, std::vector<Role> roles, const QByteArray& displayRole,
                               QObject* parent)
    : QAbstractListModel(parent), store_(store), roles_(std::move(roles)) {
    for (std::size_t i = 0; i < roles_.size(); ++i)
        if (roles_[i].name == displayRole) displayRole_ = Qt::UserRole + 1 + static_cast<int>(i);
}

int StoreListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }

QVariant StoreListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) role = displayRole_;
    const int at = role - (Qt::UserRole + 1);
    if (at < 0 || at >= static_cast<int>(roles_.size())) return {};
    return roles_[static_cast<std::size_t>(at)].read(index.row());
}

QHash<int, QByteArray> StoreListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (std::size_t i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + 1 + static_cast<int>(i), roles_[i].name);
    return names;
}

void StoreListModel::rowsChanged(const QList<QByteArray>& roles) {
    if (rowCount() == 0) return;
    QList<int> numbers;
    const QHash<int, QByteArray> names = roleNames();
    for (const QByteArray& name : roles) numbers << names.key(name);
    emit dataChanged(index(0), index(rowCount() - 1), numbers);
}

// ---- Agents ----

namespace {

std::vector<StoreListModel::Role> agentRoles(const ProStore& store) {
    const auto agent = [](int row) { return kAllStudioAgents[static_cast<std::size_t>(row)]; };
    const auto is = [&store, agent](bool (ProStore::*query)(StudioAgent) const) {
        return [&store, agent, query](int row) { return QVariant((store.*query)(agent(row))); };
    };
    return {
        {"agent", [agent](int row) { return QVariant::fromValue(agent(row)); }},
        {"key", [agent](int row) { return QVariant(qs(std::string(rawValue(agent(row))))); }},
        {"label", [agent](int row) { return QVariant(qs(builtInAgentLabel(agent(row)))); }},
        {"isDetected",
         [&store, agent](int row) {
             const auto& detected = store.detectedAgents();
             return QVariant(std::find(detected.begin(), detected.end(), agent(row)) != detected.end());
         }},
        {"isConnected", is(&ProStore::isAgentConnected)},
        {"isVerified", is(&ProStore::isAgentVerified)},
        {"isLive", is(&ProStore::isAgentLive)},
        {"isPendingRestart", is(&ProStore::isAgentPendingRestart)},
        {"hasLegacyCLIWarning", is(&ProStore::hasLegacyCLIWarning)},
        {"isWiredViaAsk", is(&ProStore::isAgentWiredViaAsk)},
        {"configPath", [&store, agent](int row) { return QVariant(store.connectedConfigPath(agent(row))); }},
        {"isPulsing", is(&ProStore::isAgentCardPulsing)},
        {"paletteID", [&store, agent](int row) { return QVariant(store.agentPaletteOverride(agent(row))); }},
        {"colors", [&store, agent](int row) { return QVariant(store.resolvedAgentColors(agent(row))); }},
        {"accentColor", [&store, agent](int row) { return QVariant(store.agentAccentColor(agent(row))); }},
    };
}

} // namespace

AgentListModel::AgentListModel(const ProStore& store, QObject* parent)
    : StoreListModel(store, agentRoles(store), "label", parent) {}

int AgentListModel::rows() const { return static_cast<int>(kAllStudioAgents.size()); }

// ---- Custom agents ----

namespace {

std::vector<StoreListModel::Role> customAgentRoles(const ProStore& store, const std::vector<std::string>& ids) {
    // Each read looks the harness up again: the list keeps only the order.
    const auto field = [&store, &ids](std::function<QVariant(const CustomAgent&)> read) {
        return [&store, &ids, read](int row) {
            const auto agent = store.customAgent(ids[static_cast<std::size_t>(row)]);
            return agent ? read(*agent) : QVariant();
        };
    };
    return {
        {"id", field([](const CustomAgent& a) { return QVariant(qs(a.id)); })},
        {"displayName", field([](const CustomAgent& a) { return QVariant(qs(a.displayName)); })},
        {"paletteID", field([](const CustomAgent& a) { return QVariant(qs(a.paletteID)); })},
        {"customColors", field([](const CustomAgent& a) { return QVariant(qsList(a.customColors)); })},
        {"symbolName", field([](const CustomAgent& a) { return QVariant(qs(a.symbolName)); })},
        {"isLive", field([](const CustomAgent& a) { return QVariant(a.isLive); })},
        {"promptCopied", field([](const CustomAgent& a) { return QVariant(a.promptCopied); })},
        {"isLiveNow", field([&store](const CustomAgent& a) { return QVariant(store.isCustomAgentLive(a)); })},
        {"isPulsing",
         field([&store](const CustomAgent& a) { return QVariant(store.pulsingAgents().count(a.id) != 0); })},
        {"colors", field([&store](const CustomAgent& a) { return QVariant(store.resolvedCustomColors(qs(a.id))); })},
        {"accentColor",
         field([&store](const CustomAgent& a) { return QVariant(store.paletteAccentColor(qs(a.id))); })},
    };
}

std::vector<std::string> customAgentIDs(const ProStore& store) {
    std::vector<std::string> ids;
    for (const auto& agent : store.prefs().customAgents) ids.push_back(agent.id);
    return ids;
}

} // namespace

CustomAgentListModel::CustomAgentListModel(const ProStore& store, QObject* parent)
    : StoreListModel(store, customAgentRoles(store, ids_), "displayName", parent), ids_(customAgentIDs(store)) {}

void CustomAgentListModel::refresh() {
    std::vector<std::string> ids = customAgentIDs(store_);
    if (ids != ids_) {
        beginResetModel();
        ids_ = std::move(ids);
        endResetModel();
        return;
    }
    rowsChanged();
}

// ---- Palettes ----

namespace {

std::vector<StoreListModel::Role> paletteRoles(const ProStore& store) {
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
             const auto [first, last] = paletteSwatchPair(palette(row).id);
             return QVariant(QStringList{qs(first), qs(last)});
         }},
        {"isSelected",
         [&store, palette](int row) { return QVariant(store.prefs().selectedPaletteID == palette(row).id); }},
    };
}

} // namespace

PaletteListModel::PaletteListModel(const ProStore& store, QObject* parent)
    : StoreListModel(store, paletteRoles(store), "name", parent) {}

int PaletteListModel::rows() const { return static_cast<int>(PaletteChoice::catalog().size()); }

} // namespace vo
