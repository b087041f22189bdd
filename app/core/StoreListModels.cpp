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

// MARK: - Agents

AgentListModel::AgentListModel(const ProStore& store, QObject* parent) : QAbstractListModel(parent), store_(store) {}

int AgentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kAllStudioAgents.size());
}

QVariant AgentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const StudioAgent agent = kAllStudioAgents[static_cast<std::size_t>(index.row())];
    switch (role) {
    case AgentRole: return QVariant::fromValue(agent);
    case KeyRole: return qs(std::string(rawValue(agent)));
    case Qt::DisplayRole:
    case LabelRole: return qs(builtInAgentLabel(agent));
    case IsDetectedRole: {
        const auto& detected = store_.detectedAgents();
        return std::find(detected.begin(), detected.end(), agent) != detected.end();
    }
    case IsConnectedRole: return store_.isAgentConnected(agent);
    case IsVerifiedRole: return store_.isAgentVerified(agent);
    case IsLiveRole: return store_.isAgentLive(agent);
    case IsPendingRestartRole: return store_.isAgentPendingRestart(agent);
    case HasLegacyCLIWarningRole: return store_.hasLegacyCLIWarning(agent);
    case IsWiredViaAskRole: return store_.isAgentWiredViaAsk(agent);
    case ConfigPathRole: return store_.connectedConfigPath(agent);
    case IsPulsingRole: return store_.isAgentCardPulsing(agent);
    case PaletteIDRole: return store_.agentPaletteOverride(agent);
    case ColorsRole: return store_.resolvedAgentColors(agent);
    case AccentColorRole: return store_.agentAccentColor(agent);
    }
    return {};
}

QHash<int, QByteArray> AgentListModel::roleNames() const {
    return {{AgentRole, "agent"},
            {KeyRole, "key"},
            {LabelRole, "label"},
            {IsDetectedRole, "isDetected"},
            {IsConnectedRole, "isConnected"},
            {IsVerifiedRole, "isVerified"},
            {IsLiveRole, "isLive"},
            {IsPendingRestartRole, "isPendingRestart"},
            {HasLegacyCLIWarningRole, "hasLegacyCLIWarning"},
            {IsWiredViaAskRole, "isWiredViaAsk"},
            {ConfigPathRole, "configPath"},
            {IsPulsingRole, "isPulsing"},
            {PaletteIDRole, "paletteID"},
            {ColorsRole, "colors"},
            {AccentColorRole, "accentColor"}};
}

void AgentListModel::refresh() { emit dataChanged(index(0), index(rowCount() - 1)); }

// MARK: - Custom agents

CustomAgentListModel::CustomAgentListModel(const ProStore& store, QObject* parent)
    : QAbstractListModel(parent), store_(store) {
    for (const auto& agent : store_.prefs().customAgents) ids_.push_back(agent.id);
}

int CustomAgentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

QVariant CustomAgentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const auto agent = store_.customAgent(ids_[static_cast<std::size_t>(index.row())]);
    if (!agent) return {};
    const QString id = qs(agent->id);
    switch (role) {
    case IdRole: return id;
    case Qt::DisplayRole:
    case DisplayNameRole: return qs(agent->displayName);
    case PaletteIDRole: return qs(agent->paletteID);
    case CustomColorsRole: return qsList(agent->customColors);
    case SymbolNameRole: return qs(agent->symbolName);
    case IsLiveRole: return agent->isLive;
    case PromptCopiedRole: return agent->promptCopied;
    case IsLiveNowRole: return store_.isCustomAgentLive(*agent);
    case IsPulsingRole: return store_.pulsingAgents().count(agent->id) != 0;
    case ColorsRole: return store_.resolvedCustomColors(id);
    case AccentColorRole: return store_.paletteAccentColor(id);
    }
    return {};
}

QHash<int, QByteArray> CustomAgentListModel::roleNames() const {
    return {{IdRole, "id"},
            {DisplayNameRole, "displayName"},
            {PaletteIDRole, "paletteID"},
            {CustomColorsRole, "customColors"},
            {SymbolNameRole, "symbolName"},
            {IsLiveRole, "isLive"},
            {PromptCopiedRole, "promptCopied"},
            {IsLiveNowRole, "isLiveNow"},
            {IsPulsingRole, "isPulsing"},
            {ColorsRole, "colors"},
            {AccentColorRole, "accentColor"}};
}

void CustomAgentListModel::refresh() {
    std::vector<std::string> ids;
    for (const auto& agent : store_.prefs().customAgents) ids.push_back(agent.id);
    if (ids != ids_) {
        beginResetModel();
        ids_ = std::move(ids);
        endResetModel();
        return;
    }
    if (!ids_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
}

// MARK: - Palettes

PaletteListModel::PaletteListModel(const ProStore& store, QObject* parent)
    : QAbstractListModel(parent), store_(store) {}

int PaletteListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(PaletteChoice::catalog().size());
}

QVariant PaletteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const PaletteChoice& palette = PaletteChoice::catalog()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdRole: return qs(palette.id);
    case Qt::DisplayRole:
    case NameRole: return qs(palette.name);
    case BlurbRole: return qs(palette.blurb);
    case ColorsRole: return qsList(palette.colors);
    case ShowInTrayRole: return palette.showInTray;
    case SwatchRole: {
        const auto [first, last] = paletteSwatchPair(palette.id);
        return QStringList{qs(first), qs(last)};
    }
    case IsSelectedRole: return store_.prefs().selectedPaletteID == palette.id;
    }
    return {};
}

QHash<int, QByteArray> PaletteListModel::roleNames() const {
    return {{IdRole, "id"},
            {NameRole, "name"},
            {BlurbRole, "blurb"},
            {ColorsRole, "colors"},
            {ShowInTrayRole, "showInTray"},
            {SwatchRole, "swatch"},
            {IsSelectedRole, "isSelected"}};
}

void PaletteListModel::refresh() { emit dataChanged(index(0), index(rowCount() - 1), {IsSelectedRole}); }

} // namespace vo
