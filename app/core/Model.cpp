/*
 * Turns the model's enumerations into text and back, supplies default event rules and preferences,
 * repairs custom agents and writes the model as JSON. The raw-value tables and the agent catalogue
 * are indexed by enumerator value, so their order has to follow the enum declarations. The JSON
 * writers build on those raw values, nesting agents and rules inside the preferences. They write
 * fields as they stand, so any repair has to happen beforehand.
 */
#include "app/core/Model.h"

#include "app/core/EventWords.h"
#include "app/core/PaletteCatalog.h"
#include "app/core/StringHelpers.h"
#include "engine/Text.h"

#include <algorithm>
#include <chrono>

namespace vo {
namespace {

// The position of the matching text is cast straight to the enumerator: "approval" sits at index
// 1, which is VeskEventKind::approval. Matching is exact, and unknown text gives none.
template <class Enum, std::size_t N>
std::optional<Enum> lookupRaw(std::string_view text, const std::array<std::string_view, N>& raws) {
    for (std::size_t i = 0; i < N; ++i)
        if (raws[i] == text) return static_cast<Enum>(i);
    return std::nullopt;
}

// Entries follow the declaration order of their enums. Reordering either side alone would silently
// change the meaning of stored text, since just the array size is checked by the compiler.
constexpr std::array<std::string_view, 3> kEventRaw{"done", "approval", "error"};
constexpr std::array<std::string_view, 3> kCadenceRaw{"calm", "lively", "focusQuiet"};
constexpr std::array<std::string_view, 2> kPairingRaw{"never", "granted"};
constexpr std::array<std::string_view, 5> kIconFinishRaw{"hermesGlass", "titaniumHermes", "titaniumGold",
                                                         "antigravityGlass", "claudeGlass"};
constexpr std::array<std::string_view, 5> kOutcomeRaw{"delivered", "deferred", "muted", "noSurface", "unavailable"};

// The index isn't checked, so the value must be a declared enumerator.
template <class Enum, std::size_t N> std::string_view raw(Enum value, const std::array<std::string_view, N>& raws) {
    return raws[static_cast<std::size_t>(value)];
}

} // namespace

// Relies on the catalogue rows being in StudioAgent order; the returned reference points into the
// catalogue itself.
const AgentCatalogRow& catalogRow(StudioAgent agent) { return agentCatalog()[static_cast<std::size_t>(agent)]; }

std::string_view rawValue(StudioAgent value) { return catalogRow(value).key; }
std::string_view rawValue(VeskEventKind value) { return raw(value, kEventRaw); }
std::string_view rawValue(SignalCadence value) { return raw(value, kCadenceRaw); }
std::string_view rawValue(PairingIntent value) { return raw(value, kPairingRaw); }
std::string_view rawValue(IconFinish value) { return raw(value, kIconFinishRaw); }
std::string_view rawValue(DeliveryOutcome value) { return raw(value, kOutcomeRaw); }

// Compares against the catalogue key alone, without trimming or other key forms; studioAgentForKey
// is the lenient counterpart.
std::optional<StudioAgent> studioAgentFromRaw(std::string_view t) {
    for (StudioAgent agent : kAllStudioAgents)
        if (catalogRow(agent).key == t) return agent;
    return std::nullopt;
}

std::optional<StudioAgent> studioAgentForKey(std::string_view key) {
    const auto index = agentCatalogIndexForKey(trimmedLowercased(key));
    if (!index) return std::nullopt;
    // The catalogue index also serves as an index into kAllStudioAgents, so both have to list the
    // agents in the same order.
    return kAllStudioAgents[*index];
}
std::optional<VeskEventKind> veskEventKindFromRaw(std::string_view t) { return lookupRaw<VeskEventKind>(t, kEventRaw); }
std::optional<SignalCadence> signalCadenceFromRaw(std::string_view t) {
    return lookupRaw<SignalCadence>(t, kCadenceRaw);
}
std::optional<PairingIntent> pairingIntentFromRaw(std::string_view t) {
    return lookupRaw<PairingIntent>(t, kPairingRaw);
}
std::optional<IconFinish> iconFinishFromRaw(std::string_view t) { return lookupRaw<IconFinish>(t, kIconFinishRaw); }
std::optional<DeliveryOutcome> deliveryOutcomeFromRaw(std::string_view t) {
    return lookupRaw<DeliveryOutcome>(t, kOutcomeRaw);
}

std::optional<VeskEventKind> parseVeskEventKind(std::string_view word) {
    const auto event = eventForWord(trimmedLowercased(word));
    if (!event) return std::nullopt;
    // The word table has an enum of its own, so the cases are mapped by name and the two enums
    // need not share numeric values.
    switch (*event) {
    case VeskEventAppEnum::done: return VeskEventKind::done;
    case VeskEventAppEnum::approval: return VeskEventKind::approval;
    case VeskEventAppEnum::error: return VeskEventKind::error;
    }
    return std::nullopt;
}

SurfaceSet surfaceSet(const SurfaceList& surfaces) { return SurfaceSet(surfaces.begin(), surfaces.end()); }

SurfaceSet notchAndPointer() { return {AuraSurface::notch, AuraSurface::pointer}; }

std::string_view openStudioNotificationName() { return "VivadOzuvOpenStudio"; }

// The id is taken from the kind so that it equals the key defaultRules stores the rule under.
// Approval is the one kind that holds until focused, and done is the one without haptics.
EventRule EventRule::defaultRule(VeskEventKind kind, const SurfaceSet& surfaces) {
    EventRule rule;
    rule.id = std::string(rawValue(kind));
    rule.enabled = true;
    rule.surfaces = surfaces;
    switch (kind) {
    case VeskEventKind::done:
        rule.paletteID = "agent";
        rule.durationMs = 2200;
        rule.hapticsEnabled = false;
        rule.holdUntilFocused = false;
        break;
    case VeskEventKind::approval:
        rule.paletteID = "approval";
        rule.durationMs = 2600;
        rule.hapticsEnabled = true;
        rule.holdUntilFocused = true;
        break;
    case VeskEventKind::error:
        rule.paletteID = "error";
        rule.durationMs = 2800;
        rule.hapticsEnabled = true;
        rule.holdUntilFocused = false;
        break;
    }
    return rule;
}

std::map<std::string, EventRule> EventRule::defaultRules(const SurfaceSet& surfaces) {
    std::map<std::string, EventRule> rules;
    for (auto kind : kAllVeskEventKinds) rules[std::string(rawValue(kind))] = defaultRule(kind, surfaces);
    return rules;
}

// Built on the first call and kept for the rest of the program, so callers may hold on to the
// reference.
const std::vector<std::string>& CustomAgent::symbolNames() {
    static const std::vector<std::string> names{
        "terminal",      "cpu", "bolt", "command", "cube", "flame", "chevron.left.forwardslash.chevron.right",
        "wand.and.stars"};
    return names;
}

// Works on a copy and leaves the original unchanged. The id is settled first because an empty name
// is rebuilt from it.
CustomAgent CustomAgent::normalized() const {
    CustomAgent out = *this;

    out.id = agentSlug(id);
    // The id can still end up empty when the display name yields no slug either.
    if (out.id.empty()) out.id = agentSlug(displayName);

    std::string name = trimmedWhitespace(displayName);
    if (name.empty()) name = displayNameFromSlug(out.id);
    // Cutting comes after trimming, so leading blanks don't use up the 32 characters.
    name = prefixCharacters(name, 32);
    out.displayName = name.empty() ? "Custom Zovaz" : name;

    auto colours = normalizedHexColors(customColors);
    // Fewer than two usable colours discards the list altogether: a single valid one is replaced
    // by the default pair, not topped up. With eight, the first six are kept.
    if (colours.size() < 2) colours = {"#38BDF8", "#A855F7"};
    if (colours.size() > 6) colours.resize(6);
    out.customColors = std::move(colours);

    const auto& symbols = symbolNames();
    // The symbol must match a listed name exactly; it is neither trimmed nor lower-cased.
    if (std::find(symbols.begin(), symbols.end(), symbolName) == symbols.end()) out.symbolName = "terminal";

    // Palette ids are compared trimmed and lower-cased, and stored that way: " Custom " becomes
    // "custom". An empty or unknown id becomes "hermes".
    const std::string palette = trimmedLowercased(paletteID);
    if (palette == "custom")
        out.paletteID = "custom";
    else if (!palette.empty() && PaletteChoice::lookup(palette))
        out.paletteID = palette;
    else
        out.paletteID = "hermes";

    return out;
}

ProPreferences ProPreferences::defaultValue() { return ProPreferences{}; }

// Differs from defaultValue in two fields. The rules cover the surfaces of defaultSurfaces() even
// though none is active yet.
ProPreferences ProPreferences::initialValue() {
    ProPreferences prefs;
    prefs.activeSurfaces = {};
    prefs.eventRules = EventRule::defaultRules(surfaceSet(defaultSurfaces()));
    return prefs;
}

// Reads the wall clock, so a clock adjustment can make a later call return a smaller value. A Unix
// time of 978307260 gives 60.
double referenceDateNow() {
    using namespace std::chrono;
    const auto sinceEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
    return sinceEpoch - kReferenceDateOffset;
}

// nlohmann finds these overloads through the argument's namespace. Without them an enum would be
// written as its number, which would tie stored data to declaration order.
void to_json(nlohmann::json& j, StudioAgent value) { j = std::string(rawValue(value)); }
void to_json(nlohmann::json& j, VeskEventKind value) { j = std::string(rawValue(value)); }
void to_json(nlohmann::json& j, SignalCadence value) { j = std::string(rawValue(value)); }
void to_json(nlohmann::json& j, PairingIntent value) { j = std::string(rawValue(value)); }
void to_json(nlohmann::json& j, IconFinish value) { j = std::string(rawValue(value)); }
void to_json(nlohmann::json& j, DeliveryOutcome value) { j = std::string(rawValue(value)); }

namespace {
// A set iterates in ascending enum order, so equal sets give identical arrays however they were
// filled.
nlohmann::json surfacesJson(const SurfaceSet& surfaces) {
    auto array = nlohmann::json::array();
    for (auto s : surfaces) array.push_back(std::string(rawValue(s)));
    return array;
}
} // namespace

void to_json(nlohmann::json& j, const EventRule& rule) {
    j = nlohmann::json::object();
    j["id"] = rule.id;
    j["enabled"] = rule.enabled;
    j["surfaces"] = surfacesJson(rule.surfaces);
    j["paletteID"] = rule.paletteID;
    j["durationMs"] = rule.durationMs;
    j["hapticsEnabled"] = rule.hapticsEnabled;
    j["holdUntilFocused"] = rule.holdUntilFocused;
}

void to_json(nlohmann::json& j, const CustomAgent& agent) {
    j = nlohmann::json::object();
    j["id"] = agent.id;
    j["displayName"] = agent.displayName;
    j["paletteID"] = agent.paletteID;
    j["customColors"] = agent.customColors;
    j["symbolName"] = agent.symbolName;
    j["isLive"] = agent.isLive;
    j["promptCopied"] = agent.promptCopied;
}

// A field added to ProPreferences needs a line here, or it is left out of the JSON. Custom agents,
// event rules and the model's enums go through the overloads above, while the string sets become
// sorted arrays.
void to_json(nlohmann::json& j, const ProPreferences& p) {
    j = nlohmann::json::object();
    j["isEnabled"] = p.isEnabled;
    j["activeSurfaces"] = surfacesJson(p.activeSurfaces);
    j["cadence"] = p.cadence;
    // DisplayTarget is an engine type with no overload among those here, so its text is taken
    // explicitly.
    j["displayTarget"] = std::string(rawValue(p.displayTarget));
    j["selectedPaletteID"] = p.selectedPaletteID;
    j["customColors"] = p.customColors;
    j["customAgents"] = p.customAgents;
    j["agentPaletteOverrides"] = p.agentPaletteOverrides;
    j["agentCustomColors"] = p.agentCustomColors;
    j["durationMs"] = p.durationMs;
    j["hapticsEnabled"] = p.hapticsEnabled;
    j["eventRules"] = p.eventRules;
    j["iconFinish"] = p.iconFinish;
    j["connectedAgentIDs"] = p.connectedAgentIDs;
    j["hasCompletedOnboarding"] = p.hasCompletedOnboarding;
    j["mirrorToPhone"] = p.mirrorToPhone;
    j["pairingIntent"] = p.pairingIntent;
    j["macID"] = p.macID;
    j["hasEverPairedPhone"] = p.hasEverPairedPhone;
    j["onboardingStep"] = p.onboardingStep;
    j["hasConfiguredCadence"] = p.hasConfiguredCadence;
    j["hasDismissedSetupChecklist"] = p.hasDismissedSetupChecklist;
    j["hasTestedGlow"] = p.hasTestedGlow;
    j["verifiedAgentIDs"] = p.verifiedAgentIDs;
    j["wiredViaAskAgentIDs"] = p.wiredViaAskAgentIDs;
    j["pendingRestartAgentIDs"] = p.pendingRestartAgentIDs;
    j["legacyCLIWarningAgentIDs"] = p.legacyCLIWarningAgentIDs;
    j["hasShownLoginNudge"] = p.hasShownLoginNudge;
}

void to_json(nlohmann::json& j, const LastSignal& r) {
    j = nlohmann::json::object();
    // The id is written in upper case without Qt's surrounding braces.
    j["id"] = r.id.toString(QUuid::WithoutBraces).toUpper().toStdString();
    // An absent optional leaves its key out altogether instead of writing null; session and
    // warningNote below do the same.
    if (r.agent) j["agent"] = *r.agent;
    j["agentLabel"] = r.agentLabel;
    j["event"] = r.event;
    j["paletteName"] = r.paletteName;
    // This is a list, not a SurfaceSet, so its order and any repeats are kept, which surfacesJson
    // could not do.
    auto surfaces = nlohmann::json::array();
    for (auto s : r.surfaces) surfaces.push_back(std::string(rawValue(s)));
    j["surfaces"] = std::move(surfaces);
    j["date"] = r.date;
    j["outcome"] = r.outcome;
    if (r.session) j["session"] = *r.session;
    if (r.warningNote) j["warningNote"] = *r.warningNote;
}

} // namespace vo

// Mixes in the fields that make up CustomAgent's equality, so equal agents hash alike. A field
// left out of operator== must not be added here, or equal agents could get different hashes. The
// result suits in-memory containers but not storage, as std::hash may differ between runs.
std::size_t std::hash<vo::CustomAgent>::operator()(const vo::CustomAgent& a) const noexcept {
    std::size_t seed = 0;
    // Each step depends on the seed so far, so order matters: swapping two colours normally
    // changes the hash.
    auto mix = [&seed](std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    const std::hash<std::string> hs;
    mix(hs(a.id));
    mix(hs(a.displayName));
    mix(hs(a.paletteID));
    // The count goes in ahead of the colours to mark where the variable-length list ends and the
    // symbol name begins.
    mix(a.customColors.size());
    for (const auto& c : a.customColors) mix(hs(c));
    mix(hs(a.symbolName));
    mix(std::hash<bool>{}(a.isLive));
    mix(std::hash<bool>{}(a.promptCopied));
    return seed;
}
