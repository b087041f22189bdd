/*
 * Reads, repairs and writes the user's preferences as JSON. decode parses the bytes,
 * readPreferences lays the fields over the default values, and normalize brings the result into
 * range; a Rejected that reaches decode ends in an empty answer. Some choices, such as surfaces
 * and cadence, fall back on a wrong type instead of rejecting the file. save uses decode to judge
 * whether the file in place may be overwritten, and loadPreferences tries the current path, then
 * the legacy one, then first-run values.
 */
#include "app/core/PreferencesFile.h"

#include "app/core/AtomicFile.h"
#include "app/core/JsonFields.h"
#include "app/core/PaletteCatalog.h"
#include "app/core/StringHelpers.h"
#include "engine/Preset.h"
#include "engine/RGB.h"
#include "engine/Text.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vo {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Thrown inside the reader when a strictly read key holds the wrong type: the whole file is rejected.
struct Rejected {};

// An integer as the reader accepts it: a JSON integer, or a number without fraction that fits.
std::optional<std::int64_t> integerValue(const json& v) {
    if (v.is_number_integer()) {
        // The JSON library counts unsigned values as integers too; one above the signed maximum
        // would wrap to a negative number in the conversion.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return v.get<std::int64_t>();
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 2200.0 is accepted as 2200, while 2200.5 is refused.
        if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
        // The limit lies just inside the signed 64-bit range, which ends near 9.223e18, because
        // casting a double outside that range is undefined behaviour.
        if (d < -9.2e18 || d > 9.2e18) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// Only a key that presentField does not find takes the fallback; a value of another type, such as
// 1 or the text "true", throws.
bool strictBool(const json& o, const char* key, bool fallback) {
    const json* v = presentField(o, key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw Rejected{};
    return v->get<bool>();
}

std::int64_t strictInt(const json& o, const char* key, std::int64_t fallback) {
    const json* v = presentField(o, key);
    if (!v) return fallback;
    const auto i = integerValue(*v);
    if (!i) throw Rejected{};
    return *i;
}

std::string strictString(const json& o, const char* key, std::string fallback) {
    const json* v = presentField(o, key);
    if (!v) return fallback;
    if (!v->is_string()) throw Rejected{};
    return v->get<std::string>();
}

std::vector<std::string> stringArray(const json& v) {
    if (!v.is_array()) throw Rejected{};
    std::vector<std::string> out;
    out.reserve(v.size());
    for (const auto& e : v) {
        if (!e.is_string()) throw Rejected{};
        out.push_back(e.get<std::string>());
    }
    return out;
}

std::vector<std::string> strictStringArray(const json& o, const char* key, std::vector<std::string> fallback) {
    const json* v = presentField(o, key);
    return v ? stringArray(*v) : fallback;
}

std::set<std::string> strictStringSet(const json& o, const char* key) {
    const json* v = presentField(o, key);
    if (!v) return {};
    const auto list = stringArray(*v);
    return {list.begin(), list.end()};
}

// A surface word list: each string trimmed and lower-cased, kept when it is a surface's raw value. Answers none
// when the value is no array of strings.
std::optional<SurfaceSet> surfaceWordList(const json& v) {
    if (!v.is_array()) return std::nullopt;
    SurfaceSet out;
    for (const auto& e : v) {
        if (!e.is_string()) return std::nullopt;
        if (auto s = auraSurfaceFromRaw(trimmedLowercased(e.get<std::string>()))) out.insert(*s);
    }
    return out;
}

// One rule; throws Rejected when a key other than "surfaces" has the wrong type.
EventRule readRule(const json& v) {
    if (!v.is_object()) throw Rejected{};
    EventRule rule;
    // The id is read first because later defaults depend on it: a rule holding only the id
    // "approval" gets the palette "approval", 2200 ms and holdUntilFocused true. The id inside the
    // rule counts here, not its key in the map.
    rule.id = strictString(v, "id", "done");
    rule.enabled = strictBool(v, "enabled", true);
    const json* surfaces = presentField(v, "surfaces");
    rule.surfaces = surfaces ? surfaceWordList(*surfaces).value_or(SurfaceSet{}) : SurfaceSet{};
    const std::string defaultPalette = rule.id == "error" ? "error" : rule.id == "approval" ? "approval" : "agent";
    rule.paletteID = strictString(v, "paletteID", defaultPalette);
    const json* duration = presentField(v, "durationMs");
    if (duration) {
        const auto i = integerValue(*duration);
        if (!i) throw Rejected{};
        rule.durationMs = Preset::clampDuration(*i);
    } else {
        rule.durationMs = 2200;
    }
    rule.hapticsEnabled = strictBool(v, "hapticsEnabled", false);
    rule.holdUntilFocused = strictBool(v, "holdUntilFocused", rule.id == "approval");
    return rule;
}

CustomAgent readCustomAgent(const json& v) {
    if (!v.is_object()) throw Rejected{};
    CustomAgent agent;
    agent.id = strictString(v, "id", "");
    agent.displayName = strictString(v, "displayName", "");
    agent.paletteID = strictString(v, "paletteID", "hermes");
    agent.customColors = strictStringArray(v, "customColors", {"#38BDF8", "#A855F7"});
    agent.symbolName = strictString(v, "symbolName", "terminal");
    agent.isLive = strictBool(v, "isLive", false);
    agent.promptCopied = strictBool(v, "promptCopied", false);
    return agent;
}

ProPreferences readPreferences(const json& o) {
    // An absent key keeps the default set here, unless its line below names another fallback.
    ProPreferences p = ProPreferences::defaultValue();
    p.isEnabled = strictBool(o, "isEnabled", p.isEnabled);

    // A value that is no array of strings gives notch and pointer, while an array of unknown words
    // gives an empty set, since value_or acts only on a missing result.
    if (const json* v = presentField(o, "activeSurfaces"))
        p.activeSurfaces = surfaceWordList(*v).value_or(notchAndPointer());

    if (const json* v = presentField(o, "eventRules")) {
        // One bad rule replaces the whole rule set with the defaults but does not reject the file.
        // The local map reaches p only when all its rules were read.
        try {
            if (!v->is_object()) throw Rejected{};
            std::map<std::string, EventRule> rules;
            for (const auto& [key, value] : v->items()) rules[key] = readRule(value);
            p.eventRules = std::move(rules);
        } catch (const Rejected&) {
            p.eventRules = EventRule::defaultRules(notchAndPointer());
        }
    }

    if (const json* v = presentField(o, "cadence"))
        p.cadence = v->is_string() ? signalCadenceFromRaw(v->get<std::string>()).value_or(SignalCadence::calm)
                                   : SignalCadence::calm;
    if (const json* v = presentField(o, "displayTarget"))
        p.displayTarget = v->is_string() ? displayTargetFromRaw(v->get<std::string>()).value_or(DisplayTarget::all)
                                         : DisplayTarget::all;

    p.selectedPaletteID = strictString(o, "selectedPaletteID", p.selectedPaletteID);
    p.customColors = strictStringArray(o, "customColors", p.customColors);
    if (const json* v = presentField(o, "customAgents")) {
        if (!v->is_array()) throw Rejected{};
        for (const auto& e : *v) p.customAgents.push_back(readCustomAgent(e));
    }
    if (const json* v = presentField(o, "agentPaletteOverrides")) {
        if (!v->is_object()) throw Rejected{};
        for (const auto& [key, value] : v->items()) {
            if (!value.is_string()) throw Rejected{};
            p.agentPaletteOverrides[key] = value.get<std::string>();
        }
    }
    if (const json* v = presentField(o, "agentCustomColors")) {
        if (!v->is_object()) throw Rejected{};
        for (const auto& [key, value] : v->items()) p.agentCustomColors[key] = stringArray(value);
    }
    p.durationMs = strictInt(o, "durationMs", p.durationMs);
    p.hapticsEnabled = strictBool(o, "hapticsEnabled", p.hapticsEnabled);

    if (const json* v = presentField(o, "iconFinish"))
        p.iconFinish = v->is_string() ? iconFinishFromRaw(v->get<std::string>()).value_or(IconFinish::hermesGlass)
                                      : IconFinish::hermesGlass;

    p.connectedAgentIDs = strictStringSet(o, "connectedAgentIDs");
    p.hasCompletedOnboarding = strictBool(o, "hasCompletedOnboarding", p.hasCompletedOnboarding);
    p.mirrorToPhone = strictBool(o, "mirrorToPhone", p.mirrorToPhone);

    std::optional<PairingIntent> intent;
    if (const json* v = presentField(o, "pairingIntent"); v && v->is_string())
        intent = pairingIntentFromRaw(v->get<std::string>());
    // Needs mirrorToPhone read before it: a missing, mistyped or unknown intent is derived from
    // that flag, true giving granted and false giving never.
    p.pairingIntent = intent.value_or(p.mirrorToPhone ? PairingIntent::granted : PairingIntent::never);

    if (const json* v = presentField(o, "macID")) p.macID = v->is_string() ? v->get<std::string>() : std::string();

    p.hasEverPairedPhone = strictBool(o, "hasEverPairedPhone", p.hasEverPairedPhone);
    p.onboardingStep = strictInt(o, "onboardingStep", p.onboardingStep);
    // This flag and the next two fall back to hasCompletedOnboarding, which must therefore be read
    // first: a file with onboarding done but without these keys counts as having passed the setup
    // steps.
    p.hasConfiguredCadence = strictBool(o, "hasConfiguredCadence", p.hasCompletedOnboarding);
    p.hasDismissedSetupChecklist = strictBool(o, "hasDismissedSetupChecklist", p.hasCompletedOnboarding);
    p.hasTestedGlow = strictBool(o, "hasTestedGlow", p.hasCompletedOnboarding);
    p.verifiedAgentIDs = strictStringSet(o, "verifiedAgentIDs");
    p.wiredViaAskAgentIDs = strictStringSet(o, "wiredViaAskAgentIDs");
    p.pendingRestartAgentIDs = strictStringSet(o, "pendingRestartAgentIDs");
    p.legacyCLIWarningAgentIDs = strictStringSet(o, "legacyCLIWarningAgentIDs");
    p.hasShownLoginNudge = strictBool(o, "hasShownLoginNudge", p.hasShownLoginNudge);
    return p;
}

bool isKnownPresetOrPseudo(const std::string& id) {
    return id == "custom" || id == "agent" || Preset::defaultPreset(id).has_value();
}

void keepBuiltInAgents(std::set<std::string>& ids) {
    std::erase_if(ids, [](const std::string& id) { return !studioAgentFromRaw(id); });
}

std::string encodePreferences(const ProPreferences& p) {
    // Invalid UTF-8 in a text is replaced rather than failing the whole save.
    return json(p).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

fs::path homeFolder(const Environment& env) {
    const std::string home = environmentValue(env, "HOME");
    // A relative HOME is ignored, since it would make the location depend on the working
    // directory. The user database comes next, and the root folder is the last resort.
    if (!home.empty() && fs::path(home).is_absolute()) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return fs::path("/");
}

} // namespace

// Repairs the values in place. Agent lists and maps are rebuilt from the accepted entries, so an
// unusable one disappears without affecting the rest. Rules that are missing take their surfaces
// from activeSurfaces as it stands at that point.
void ProPreferences::normalize() {
    durationMs = Preset::clampDuration(durationMs);

    if (displayTarget == DisplayTarget::window) displayTarget = DisplayTarget::cursor;

    if (!isKnownPresetOrPseudo(selectedPaletteID)) selectedPaletteID = "hermes";

    std::vector<std::string> colours;
    for (const auto& text : customColors)
        if (auto rgb = RGB::fromHex(text)) colours.push_back(rgb->hexString());
    // A custom palette needs two valid colours: two texts of which one fails to parse leave a
    // single colour, and the whole list is replaced by the defaults.
    customColors = colours.size() <= 1 ? Preset::defaultCustomColors() : std::move(colours);

    std::vector<CustomAgent> agents;
    std::set<std::string> seen;
    for (const auto& agent : customAgents) {
        CustomAgent repaired = agent.normalized();
        // Duplicates are judged by the repaired id, so two entries that become equal through the
        // repair count as one; the first in the list stays.
        if (repaired.id.empty() || !seen.insert(repaired.id).second) continue;
        agents.push_back(std::move(repaired));
    }
    customAgents = std::move(agents);

    std::map<std::string, std::string> overrides;
    for (const auto& [key, value] : agentPaletteOverrides) {
        if (!studioAgentFromRaw(key)) continue;
        // lookup compares exactly, so the text is trimmed and lower-cased first, and the cleaned
        // form is what gets stored. "agent" is no catalogue entry, so such an override is dropped.
        const std::string palette = trimmedLowercased(value);
        if (palette == "custom" || (!palette.empty() && PaletteChoice::lookup(palette))) overrides[key] = palette;
    }
    agentPaletteOverrides = std::move(overrides);

    std::map<std::string, std::vector<std::string>> agentColours;
    for (const auto& [key, value] : agentCustomColors) {
        if (!studioAgentFromRaw(key)) continue;
        auto list = normalizedHexColors(value);
        // One colour drops the entry, two to six are kept, and of eight the first six remain.
        if (list.size() < 2) continue;
        if (list.size() > 6) list.resize(6);
        agentColours[key] = std::move(list);
    }
    agentCustomColors = std::move(agentColours);

    keepBuiltInAgents(connectedAgentIDs);
    keepBuiltInAgents(verifiedAgentIDs);
    keepBuiltInAgents(wiredViaAskAgentIDs);
    keepBuiltInAgents(pendingRestartAgentIDs);
    keepBuiltInAgents(legacyCLIWarningAgentIDs);

    // -1 becomes 0 and 7 becomes 3.
    onboardingStep = std::clamp<std::int64_t>(onboardingStep, 0, 3);

    macID = trimmedWhitespace(macID);

    std::map<std::string, EventRule> rules;
    // Rebuilt from the known kinds, so one rule per kind remains: keys of other names vanish, and
    // a missing rule is made from its default on the active surfaces.
    for (auto kind : kAllVeskEventKinds) {
        const std::string key(rawValue(kind));
        const auto it = eventRules.find(key);
        if (it == eventRules.end()) {
            rules[key] = EventRule::defaultRule(kind, activeSurfaces);
            continue;
        }
        EventRule rule = it->second;
        // The map key wins over the id stored in the rule, so both agree from here on.
        rule.id = key;
        rule.durationMs = Preset::clampDuration(rule.durationMs);
        if (rule.paletteID != "agent" && !Preset::defaultPreset(rule.paletteID))
            rule.paletteID = EventRule::defaultRule(kind, {}).paletteID;
        rules[key] = std::move(rule);
    }
    eventRules = std::move(rules);
}

fs::path ProPreferences::fileURL(const fs::path& baseFolder) { return preferencesFileURL(baseFolder, "Vivad Ozuv"); }

fs::path ProPreferences::legacyFileURL(const fs::path& baseFolder) {
    return preferencesFileURL(baseFolder, "ZudadUvizIri");
}

std::optional<ProPreferences> ProPreferences::decode(std::string_view bytes) {
    // The last argument turns parse exceptions off; broken text comes back as a discarded value
    // instead.
    const json parsed = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    try {
        ProPreferences p = readPreferences(parsed);
        p.normalize();
        return p;
    } catch (const Rejected&) {
        return std::nullopt;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

void ProPreferences::save(const fs::path& file, std::error_code& ec) const {
    ec.clear();
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) return;
    }
    // The link chain is resolved first so that the file at its end is the one checked, moved aside
    // and written, not the link.
    const fs::path target = followSymlinkChain(file, ec);
    if (ec) return;

    // A file the reader rejects may still hold the user's settings (hand-edited, or written by a newer
    // version): keep it beside the new one rather than overwrite it.
    std::error_code statusError;
    const bool isFile = fs::status(target, statusError).type() == fs::file_type::regular;
    std::error_code readError;
    const auto existing = isFile ? readRegularFile(target, readError) : std::nullopt;
    // An empty file holds nothing to preserve and counts as replaceable, though decode would
    // refuse it. A regular file that cannot be read counts as not replaceable and is moved aside.
    // Where no regular file is found, the write goes ahead directly.
    const bool keepsSettings = existing && (existing->empty() || decode(*existing).has_value());
    if (isFile && !keepsSettings) {
        moveFileAside(target, ec, true);
        // If the move fails the save stops here, so the old content is not overwritten.
        if (ec) return;
    }

    std::string bytes;
    try {
        bytes = encodePreferences(*this);
    } catch (const json::exception&) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return;
    }
    writeFileAtomically(target, bytes, ec);
}

fs::path applicationDataFolder(const Environment& env) {
    const std::string xdg = environmentValue(env, "XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask. With it unset and
    // HOME as /home/u, the result is /home/u/.local/share.
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return xdg;
    return homeFolder(env) / ".local" / "share";
}

fs::path preferencesFileURL(const fs::path& baseFolder, std::string_view folder) {
    return baseFolder / fs::path(std::string(folder)) / "preferences.json";
}

fs::path lastSignalFileURL(const fs::path& baseFolder) {
    return ProPreferences::fileURL(baseFolder).parent_path() / "last-signal.json";
}

PreferencesLoad loadPreferences(const fs::path& baseFolder) {
    using Source = PreferencesLoad::Source;
    const std::pair<fs::path, Source> candidates[] = {{ProPreferences::fileURL(baseFolder), Source::current},
                                                      {ProPreferences::legacyFileURL(baseFolder), Source::legacy}};
    // The order decides: the legacy file is used only when the current one cannot be read or is
    // rejected. The returned source tells the caller which case applied, and firstRun also covers
    // files that exist but do not decode.
    for (const auto& [path, source] : candidates) {
        std::error_code ec;
        const auto bytes = readRegularFile(path, ec);
        if (!bytes) continue;
        if (auto prefs = ProPreferences::decode(*bytes)) {
            prefs->normalize();
            return {std::move(*prefs), source};
        }
    }
    return {ProPreferences::initialValue(), Source::firstRun};
}

} // namespace vo
