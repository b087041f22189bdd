/*
 * Keeps the list of custom agents in the preferences: looks entries up by id, decides whether one
 * counts as live, and adds, edits and removes them. Changes are lambdas over ProPreferences handed
 * to updatePrefs, updatePrefsSettling or updatePrefsInBackground, and each finds its entry by id
 * in the preferences it is given. Agents enter either through saveCustomAgent or from a signal URL
 * through registerCustomAgentFromURL, and both normalize the agent before storing it. Only the URL
 * path limits how long the list may grow.
 */
#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"
#include "engine/PulseLog.h"

#include <QVariantMap>

#include <algorithm>

namespace vo {

using namespace store;

namespace {

// Harnesses a signal URL may create; beyond this a looping script would grow the preferences without end.
constexpr std::size_t kMostCustomAgentsFromURLs = 64;

// Writes the same seven keys that customAgentFromMap reads, so a map from liveCustomAgents can be
// handed back to saveCustomAgent. Rename a key in both places.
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
    // A missing key keeps the default that CustomAgent starts with; reading it regardless would
    // overwrite that default with an empty string.
    if (map.contains(QStringLiteral("paletteID")))
        agent.paletteID = map.value(QStringLiteral("paletteID")).toString().toStdString();
    if (map.contains(QStringLiteral("customColors"))) {
        // Cleared first so that the map's colours replace any default ones instead of following
        // them.
        agent.customColors.clear();
        for (const auto& c : map.value(QStringLiteral("customColors")).toStringList())
            agent.customColors.push_back(c.toStdString());
    }
    if (map.contains(QStringLiteral("symbolName")))
        agent.symbolName = map.value(QStringLiteral("symbolName")).toString().toStdString();
    // A missing flag reads as false, since an invalid QVariant converts to false.
    agent.isLive = map.value(QStringLiteral("isLive")).toBool();
    agent.promptCopied = map.value(QStringLiteral("promptCopied")).toBool();
    return agent;
}

// The iterator points into the given vector, so it must be compared with end() before use and is
// no longer valid after an insertion or removal.
auto findByID(std::vector<CustomAgent>& agents, const std::string& id) {
    return std::find_if(agents.begin(), agents.end(), [&](const CustomAgent& c) { return c.id == id; });
}

} // namespace

// Returns a copy, which stays usable after the preferences change but does not follow them.
std::optional<CustomAgent> ProStore::customAgent(const std::string& id) const {
    for (const auto& agent : prefs_.customAgents) {
        if (agent.id == id) return agent;
    }
    return std::nullopt;
}

bool ProStore::isCustomAgentLive(const CustomAgent& agent) const {
    if (!prefs_.isEnabled || prefs_.activeSurfaces.empty() || !agent.isLive) return false;
    // Only a signal without a built-in agent can count against a custom one; before the first
    // signal nothing does.
    if (!lastSignal_ || lastSignal_->agent) return true;
    // The signal is matched by label, not id, and case is ignored: "my tool" matches "My Tool". A
    // signal from some other harness leaves this one live.
    if (QString::fromStdString(lastSignal_->agentLabel)
            .compare(QString::fromStdString(agent.displayName), Qt::CaseInsensitive) != 0)
        return true;
    // The last signal was this agent's own, so it stops counting as live if that glow had no
    // surface or could not be shown.
    return lastSignal_->outcome != DeliveryOutcome::noSurface && lastSignal_->outcome != DeliveryOutcome::unavailable;
}

bool ProStore::isCustomAgentLive(const QString& customAgentID) const {
    const auto agent = customAgent(customAgentID.toStdString());
    return agent && isCustomAgentLive(*agent);
}

QVariantList ProStore::liveCustomAgents() const {
    QVariantList out;
    for (const auto& agent : prefs_.customAgents) {
        if (isCustomAgentLive(agent)) out << customAgentMap(agent);
    }
    return out;
}

void ProStore::saveCustomAgent(const CustomAgent& agent) {
    const CustomAgent n = agent.normalized();
    // An id that belongs to a built-in agent is refused, so a custom entry cannot shadow it.
    if (n.id.empty() || studioAgentForKey(n.id)) return;
    updatePrefs([&](ProPreferences& p) {
        auto it = findByID(p.customAgents, n.id);
        if (it == p.customAgents.end()) {
            p.customAgents.push_back(n);
            return;
        }
        // Saving over an existing entry merges: the stored name wins unless it is empty, and
        // palette, colours and symbol stay as they were. Those change through updateCustomAgent.
        if (it->displayName.empty()) it->displayName = n.displayName;
        // Saving can switch an agent live but not back: stored true with incoming false stays
        // true.
        it->isLive = it->isLive || n.isLive;
        it->promptCopied = n.promptCopied;
    });
    if (n.isLive) pulseAgentCard(n.id);
}

void ProStore::saveCustomAgent(const QVariantMap& agent) { saveCustomAgent(customAgentFromMap(agent)); }

void ProStore::updateCustomAgent(const QString& id, const QString& displayName, const QString& symbolName,
                                 const QString& paletteID, const QStringList& colors) {
    // The lambda below captures these locals by reference, so it has to run before this method
    // returns.
    const std::string key = id.toStdString();
    std::vector<std::string> given;
    for (const auto& c : colors) given.push_back(c.toStdString());
    // A harness's colour wells send a change per movement: written when the editing settles.
    updatePrefsSettling([&](ProPreferences& p) {
        auto it = findByID(p.customAgents, key);
        if (it == p.customAgents.end()) return;
        // Edits go to a copy, and the entry is replaced only by its normalized form.
        CustomAgent edited = *it;
        // A name that is blank after trimming keeps the old one; a longer one is cut to 32
        // characters.
        const std::string name = trimmedWhitespace(displayName.toStdString());
        if (!name.empty()) edited.displayName = prefixCharacters(name, 32);
        const auto& symbols = CustomAgent::symbolNames();
        // A symbol outside the known list is ignored and the stored one stays.
        if (std::find(symbols.begin(), symbols.end(), symbolName.toStdString()) != symbols.end())
            edited.symbolName = symbolName.toStdString();
        edited.paletteID = paletteID.toStdString();
        const auto valid = normalizedHexColors(given);
        // Fewer than two valid colours leave the stored ones alone; with eight valid ones the
        // first six are kept.
        if (valid.size() >= 2)
            edited.customColors.assign(valid.begin(), valid.begin() + std::min<std::size_t>(6, valid.size()));
        *it = edited.normalized();
    });
}

void ProStore::removeCustomAgent(const QString& id) {
    const std::string key = id.toStdString();
    updatePrefs(
        [&](ProPreferences& p) { std::erase_if(p.customAgents, [&](const CustomAgent& c) { return c.id == key; }); });
    // Pulse state is keyed by id outside the preferences, so it has to be dropped separately. The
    // signal goes out only if the agent was in fact pulsing.
    pulseTokens_.erase(key);
    if (pulsingAgents_.erase(key)) emit pulsingAgentsChanged();
}

void ProStore::markCustomAgentPromptCopied(const QString& id) {
    const std::string key = id.toStdString();
    updatePrefs([&](ProPreferences& p) {
        if (auto it = findByID(p.customAgents, key); it != p.customAgents.end()) it->promptCopied = true;
    });
}

void ProStore::registerCustomAgentFromURL(const std::string& key, const std::optional<std::string>& name,
                                          const std::optional<std::string>& palette,
                                          const std::optional<std::vector<std::string>>& colors, bool fromHook) {
    const std::string slug = agentSlug(key);
    if (slug.empty()) return;
    std::optional<CustomAgent> existing = customAgent(slug);
    // A URL with neither a name nor the hook flag may touch a known agent but not create one.
    if (!name && !fromHook && !existing) return;
    // The limit counts all stored custom agents, whatever their source, but blocks only new ones:
    // with 64 stored, a known slug still passes and a new one is logged and dropped.
    if (!existing && prefs_.customAgents.size() >= kMostCustomAgentsFromURLs) {
        PulseLog::log("custom agent '" + slug + "' not added: already " + std::to_string(prefs_.customAgents.size()) +
                      " custom agents");
        return;
    }

    CustomAgent agent;
    if (existing) {
        // For a known agent the URL's palette and colours are ignored, and its name only fills an
        // empty one. A hook call also clears promptCopied.
        agent = *existing;
        if (fromHook) agent.promptCopied = false;
        if (agent.displayName.empty() && name) agent.displayName = *name;
    } else {
        agent.id = slug;
        agent.displayName = name ? *name : displayNameFromSlug(slug);
        const auto given = normalizedHexColors(colors.value_or(std::vector<std::string>{}));
        // Two or more valid colours win over the palette argument: three give "custom" with those
        // three, while a single one is discarded and the named palette, or "hermes", is used.
        if (given.size() >= 2) {
            agent.paletteID = "custom";
            agent.customColors.assign(given.begin(), given.begin() + std::min<std::size_t>(6, given.size()));
        } else {
            agent.paletteID = palette.value_or("hermes");
            agent.customColors = {"#38BDF8", "#A855F7"};
        }
        agent.symbolName = "terminal";
        agent.isLive = false;
        agent.promptCopied = false;
    }
    const CustomAgent normalized = agent.normalized();
    // Repeated signals from an unchanged agent stop here and cause no preference update.
    if (existing && *existing == normalized) return; // nothing to write
    updatePrefsInBackground([&](ProPreferences& p) {
        // Looked up again because `existing` is only a copy; the stored entry is replaced whole.
        auto it = findByID(p.customAgents, normalized.id);
        if (it != p.customAgents.end())
            *it = normalized;
        else
            p.customAgents.push_back(normalized);
    });
}

} // namespace vo
