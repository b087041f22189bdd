/*
 * Decides how JSON becomes a PulseConfig, how one configuration is laid over another, and which
 * values the engine finally uses. Optional fields keep "not given" apart from a given value, so
 * merging can tell what to override and the accessors near the end can supply fallbacks. Reading
 * is strict about presets, where one malformed entry rejects the document, and lenient elsewhere,
 * where a value of the wrong type is dropped or replaced by a fallback. Out-of-range numbers pass
 * through reading and merging unchanged and are limited only on use, which lets outOfBoundsNotes()
 * still report them.
 */
#include "engine/config/PulseConfig.h"

#include "engine/AgentAliases.h"
#include "engine/RGB.h"
#include "engine/Text.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace vo {

using nlohmann::json;

std::string_view rawValue(NotificationMode mode) { return mode == NotificationMode::lively ? "lively" : "calm"; }

// fromJson() uses this exact form, so "Calm" or "quiet" in the file counts as no mode at all.
std::optional<NotificationMode> notificationModeFromRaw(std::string_view text) {
    if (text == "calm") return NotificationMode::calm;
    if (text == "lively") return NotificationMode::lively;
    return std::nullopt;
}

// The looser form adds synonyms after trimming and lower-casing: " Verbose " gives lively.
std::optional<NotificationMode> notificationModeFromLoose(std::string_view text) {
    const std::string word = trimmedLowercased(text);
    if (word == "calm" || word == "quiet" || word == "top-level" || word == "toplevel") return NotificationMode::calm;
    if (word == "lively" || word == "all" || word == "verbose") return NotificationMode::lively;
    return std::nullopt;
}

PresetOverride PresetOverride::merged(const PresetOverride& base, const PresetOverride& overrides) {
    PresetOverride result = base;
    // The two colour fields are replaced as a pair, even when one of them is unset. If the base
    // has a list of two colours and the override gives only `color`, the result has no list;
    // keeping the old one would let apply() paint the old colours beside the new one.
    if (overrides.color || overrides.colors) {
        result.color = overrides.color;
        result.colors = overrides.colors;
    }
    if (overrides.durationMs) result.durationMs = overrides.durationMs;
    return result;
}

// Lays the override over a full preset. Unreadable colours are skipped and leave what the preset
// had, so a typing error in the file never leaves it without colours it already had.
void PresetOverride::apply(Preset& preset) const {
    if (color) {
        if (const auto parsed = RGB::fromHex(*color)) {
            preset.colorHex = parsed->hexString();
            // A lone colour also becomes the whole list; otherwise the preset's previous list
            // would remain in use.
            if (!colors) preset.colors = {preset.colorHex};
        }
    }
    if (colors) {
        // Entries are judged one by one: three texts of which one is unreadable leave two colours,
        // in their original order and in the normal form hexString() gives.
        std::vector<std::string> kept;
        for (const auto& entry : *colors)
            if (const auto parsed = RGB::fromHex(entry)) kept.push_back(parsed->hexString());
        // When no entry is readable, or the list is empty, the preset's own list stands.
        if (!kept.empty()) {
            // Without a given main colour, the first readable entry becomes it. This has to come
            // before the move below empties `kept`.
            if (!color) preset.colorHex = kept.front();
            preset.colors = std::move(kept);
        }
    }
    // Zero and negative durations are ignored instead of clamped, so the preset keeps its own;
    // positive ones are brought into range.
    if (durationMs && *durationMs > 0) preset.durationMs = Preset::clampDuration(*durationMs);
}

// Merges member by member, but only when both sides exist. The conditions test whether a member is
// present, not its value, so an explicit `enabled = false` does override true. For example, {true,
// 120, 600} overlaid with just idleSeconds 30 gives {true, 30, 600}.
std::optional<RevisitConfig> RevisitConfig::merged(const std::optional<RevisitConfig>& base,
                                                   const std::optional<RevisitConfig>& overrides) {
    if (!overrides) return base;
    if (!base) return overrides;
    return RevisitConfig{overrides->enabled ? overrides->enabled : base->enabled,
                         overrides->idleSeconds ? overrides->idleSeconds : base->idleSeconds,
                         overrides->maxWaitSeconds ? overrides->maxWaitSeconds : base->maxWaitSeconds};
}

// Works member by member like the revisit group: giving just a battery limit keeps the base's
// ttlSeconds.
std::optional<AwakeConfig> AwakeConfig::merged(const std::optional<AwakeConfig>& base,
                                               const std::optional<AwakeConfig>& overrides) {
    if (!overrides) return base;
    if (!base) return overrides;
    return AwakeConfig{overrides->ttlSeconds ? overrides->ttlSeconds : base->ttlSeconds,
                       overrides->minBatteryPercent ? overrides->minBatteryPercent : base->minBatteryPercent};
}

// Haptics, shape and both surface settings are left unset on purpose for merging: they then show
// as "not given" until a file sets them.
PulseConfig PulseConfig::defaults() {
    PulseConfig config;
    for (const auto& key : Preset::builtInKeys()) {
        if (const auto preset = Preset::defaultPreset(key))
            config.presets[key] = PresetOverride{preset->colorHex, preset->colors, preset->durationMs};
    }
    config.mode = NotificationMode::calm;
    config.display = DisplayTarget::all;
    config.revisit = RevisitConfig{true, RevisitConfig::defaultIdleSeconds, RevisitConfig::defaultMaxWaitSeconds};
    config.awake = AwakeConfig{AwakeConfig::defaultTTLSeconds, AwakeConfig::defaultMinBatteryPercent};
    return config;
}

PulseConfig PulseConfig::merged(const PulseConfig& base, const PulseConfig& overrides) {
    PulseConfig result = base;
    // The higher number wins, so overlaying version 1 on version 2 leaves 2.
    result.version = std::max(base.version, overrides.version);
    for (const auto& [key, entry] : overrides.presets) {
        // Keys are canonicalised here, not while reading. Two spellings of one agent therefore
        // meet in a single entry, where the one visited later wins for the fields it sets. Keys
        // without a base entry are added.
        const std::string canonical = canonicalAgentID(key);
        auto held = result.presets.find(canonical);
        if (held != result.presets.end())
            held->second = PresetOverride::merged(held->second, entry);
        else
            result.presets.emplace(canonical, entry);
    }
    // From here on a given value replaces the base's whole. Surface lists are not joined, and an
    // event map that names one event discards the base's entries for the others. An empty list
    // still counts as given.
    if (overrides.mode) result.mode = overrides.mode;
    if (overrides.display) result.display = overrides.display;
    if (overrides.haptics) result.haptics = overrides.haptics;
    if (overrides.shape) result.shape = overrides.shape;
    if (overrides.surfaces) result.surfaces = overrides.surfaces;
    if (overrides.eventSurfaces) result.eventSurfaces = overrides.eventSurfaces;
    result.revisit = RevisitConfig::merged(base.revisit, overrides.revisit);
    result.awake = AwakeConfig::merged(base.awake, overrides.awake);
    return result;
}

namespace {

// A JSON integer that fits a signed 64-bit value; larger unsigned numbers and fractions are the wrong type.
std::optional<std::int64_t> asInteger(const json& value) {
    // The parser stores non-negative numbers as unsigned, and is_number_integer() is true for
    // those as well. This case must come first, or a value above the signed maximum would be
    // converted without a range check.
    if (value.is_number_unsigned()) {
        const auto raw = value.get<std::uint64_t>();
        // 9223372036854775807 still passes; 9223372036854775808 gives none.
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(raw);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

// A member of an object: none when missing or null.
const json* member(const json& object, const char* key) {
    // Requires an object; callers check that first. Treating null like a missing member lets a
    // file write null for "use the default".
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

// Carries the first preset problem out of the nested reading; fromJson() catches it and passes its
// text on as the error.
struct MalformedPresets : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Checks JSON types only. Whether a colour text is readable is decided later by apply(), and
// unknown members are ignored.
PresetOverride readPreset(const std::string& key, const json& value) {
    if (!value.is_object()) throw MalformedPresets("preset '" + key + "' is not an object");
    PresetOverride entry;
    if (const json* color = member(value, "color")) {
        if (!color->is_string()) throw MalformedPresets("preset '" + key + "': color is not a string");
        entry.color = color->get<std::string>();
    }
    // An empty array is kept as a given, empty list. In a merge it clears the base's colours, and
    // apply() then leaves the preset's own untouched.
    if (const json* colors = member(value, "colors")) {
        if (!colors->is_array()) throw MalformedPresets("preset '" + key + "': colors is not an array");
        std::vector<std::string> list;
        for (const auto& item : *colors) {
            if (!item.is_string()) throw MalformedPresets("preset '" + key + "': colors holds a non-string");
            list.push_back(item.get<std::string>());
        }
        entry.colors = std::move(list);
    }
    if (const json* duration = member(value, "durationMs")) {
        const auto integer = asInteger(*duration);
        if (!integer) throw MalformedPresets("preset '" + key + "': durationMs is not an integer");
        // The range is not checked here, so that zero or huge values can still be reported.
        entry.durationMs = integer;
    }
    return entry;
}

// A wrong type and an unknown word both end as "not given", so the base's value survives the
// merge.
template <class T, class FromRaw> std::optional<T> readWord(const json& object, const char* key, FromRaw fromRaw) {
    const json* value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return fromRaw(value->get_ref<const std::string&>());
}

// A list of exact surface words; one bad word drops the whole list.
std::optional<SurfaceList> readSurfaceArray(const json& value) {
    if (!value.is_array()) return std::nullopt;
    // An empty array yields an empty list, which is different from nothing, and repeats are kept
    // as written.
    SurfaceList list;
    for (const auto& item : value) {
        if (!item.is_string()) return std::nullopt;
        const auto surface = auraSurfaceFromRaw(item.get_ref<const std::string&>());
        if (!surface) return std::nullopt;
        list.push_back(*surface);
    }
    return list;
}

// Reads the optional integer members of a group; false when one has the wrong type.
bool readGroupInteger(const json& group, const char* key, std::optional<std::int64_t>& into) {
    // Absent is a success that leaves `into` empty; only a present value of the wrong type returns
    // false.
    const json* value = member(group, key);
    if (!value) return true;
    into = asInteger(*value);
    return into.has_value();
}

// One wrong member drops the whole group: {"enabled": false, "idleSeconds": "soon"} gives nothing,
// and over the defaults revisiting stays enabled.
std::optional<RevisitConfig> readRevisit(const json& document) {
    const json* group = member(document, "revisit");
    if (!group || !group->is_object()) return std::nullopt;
    RevisitConfig revisit;
    if (const json* enabled = member(*group, "enabled")) {
        if (!enabled->is_boolean()) return std::nullopt;
        revisit.enabled = enabled->get<bool>();
    }
    if (!readGroupInteger(*group, "idleSeconds", revisit.idleSeconds)) return std::nullopt;
    if (!readGroupInteger(*group, "maxWaitSeconds", revisit.maxWaitSeconds)) return std::nullopt;
    return revisit;
}

// All or nothing as well: a fractional ttlSeconds such as 1.5 also discards a valid
// minBatteryPercent.
std::optional<AwakeConfig> readAwake(const json& document) {
    const json* group = member(document, "awake");
    if (!group || !group->is_object()) return std::nullopt;
    AwakeConfig awake;
    if (!readGroupInteger(*group, "ttlSeconds", awake.ttlSeconds)) return std::nullopt;
    if (!readGroupInteger(*group, "minBatteryPercent", awake.minBatteryPercent)) return std::nullopt;
    return awake;
}

} // namespace

// Returns nothing only for a document that is not an object or for malformed presets, and sets
// `error` in both cases when it is given. The result holds just what the document says; merged()
// adds the defaults.
std::optional<PulseConfig> PulseConfig::fromJson(const json& document, std::string* error) {
    if (!document.is_object()) {
        if (error) *error = "the document is not a JSON object";
        return std::nullopt;
    }
    PulseConfig config;
    // A version that is not an integer, such as "2" in quotes, is read as 1; a missing one leaves
    // the field's initial value.
    if (const json* version = member(document, "version")) config.version = asInteger(*version).value_or(1);
    try {
        if (const json* presets = member(document, "presets")) {
            if (!presets->is_object()) throw MalformedPresets("presets is not an object");
            // Keys stay as written. A throw halfway leaves a partly filled local `config`, which
            // is discarded with the return below.
            for (const auto& [key, value] : presets->items()) config.presets[key] = readPreset(key, value);
        }
    } catch (const MalformedPresets& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
    config.mode = readWord<NotificationMode>(document, "mode", notificationModeFromRaw);
    config.display = readWord<DisplayTarget>(document, "display", displayTargetFromRaw);
    config.shape = readWord<AuraShape>(document, "shape", auraShapeFromRaw);
    config.revisit = readRevisit(document);
    config.awake = readAwake(document);
    if (const json* haptics = member(document, "haptics"); haptics && haptics->is_boolean())
        config.haptics = haptics->get<bool>();
    if (const json* surfaces = member(document, "surfaces")) config.surfaces = readSurfaceArray(*surfaces);
    if (const json* events = member(document, "eventSurfaces"); events && events->is_object()) {
        std::map<std::string, SurfaceList> map;
        // One bad list invalidates the whole event map; the flag keeps a half-read map from being
        // stored.
        bool valid = true;
        for (const auto& [key, value] : events->items()) {
            auto list = readSurfaceArray(value);
            if (!list) {
                valid = false;
                break;
            }
            // Event names are stored as spelled in the file, without canonicalising.
            map.emplace(key, std::move(*list));
        }
        if (valid) config.eventSurfaces = std::move(map);
    }
    return config;
}

namespace {

json surfacesJson(const SurfaceList& list) {
    json array = json::array();
    for (const auto surface : list) array.push_back(std::string(rawValue(surface)));
    return array;
}

} // namespace

// Unset members are left out instead of written as null, and numbers are written as held, without
// clamping. The order of the statements does not shape the output, because this JSON type sorts
// its keys.
json PulseConfig::toJson() const {
    json document = json::object();
    document["version"] = version;
    json presetsJson = json::object();
    for (const auto& [key, entry] : presets) {
        json item = json::object();
        if (entry.color) item["color"] = *entry.color;
        if (entry.colors) item["colors"] = *entry.colors;
        if (entry.durationMs) item["durationMs"] = *entry.durationMs;
        presetsJson[key] = std::move(item);
    }
    // Written even when there are no presets, unlike the optional members below.
    document["presets"] = std::move(presetsJson);
    if (mode) document["mode"] = std::string(rawValue(*mode));
    if (display) document["display"] = std::string(rawValue(*display));
    if (revisit) {
        // A group that is present but has no members is written as {}, and reading that back gives
        // a present group again.
        json group = json::object();
        if (revisit->enabled) group["enabled"] = *revisit->enabled;
        if (revisit->idleSeconds) group["idleSeconds"] = *revisit->idleSeconds;
        if (revisit->maxWaitSeconds) group["maxWaitSeconds"] = *revisit->maxWaitSeconds;
        document["revisit"] = std::move(group);
    }
    if (awake) {
        json group = json::object();
        if (awake->ttlSeconds) group["ttlSeconds"] = *awake->ttlSeconds;
        if (awake->minBatteryPercent) group["minBatteryPercent"] = *awake->minBatteryPercent;
        document["awake"] = std::move(group);
    }
    if (haptics) document["haptics"] = *haptics;
    if (shape) document["shape"] = std::string(rawValue(*shape));
    if (surfaces) document["surfaces"] = surfacesJson(*surfaces);
    if (eventSurfaces) {
        json map = json::object();
        for (const auto& [key, list] : *eventSurfaces) map[key] = surfacesJson(list);
        document["eventSurfaces"] = std::move(map);
    }
    return document;
}

NotificationMode PulseConfig::effectiveMode() const { return mode.value_or(NotificationMode::calm); }
DisplayTarget PulseConfig::effectiveDisplay() const { return display.value_or(DisplayTarget::all); }
// The condition covers both tests: a missing group and a group without `enabled` each give true.
bool PulseConfig::revisitEnabled() const { return revisit && revisit->enabled ? *revisit->enabled : true; }

// Zero is allowed here, so -5 becomes 0.
std::int64_t PulseConfig::revisitIdleSeconds() const {
    if (!revisit || !revisit->idleSeconds) return RevisitConfig::defaultIdleSeconds;
    return std::max<std::int64_t>(*revisit->idleSeconds, 0);
}

// The floor is one second: 0 and below become 1.
std::int64_t PulseConfig::revisitMaxWaitSeconds() const {
    if (!revisit || !revisit->maxWaitSeconds) return RevisitConfig::defaultMaxWaitSeconds;
    return std::max<std::int64_t>(*revisit->maxWaitSeconds, 1);
}

// Also at least one second, however small the given value.
std::int64_t PulseConfig::awakeTTLSeconds() const {
    if (!awake || !awake->ttlSeconds) return AwakeConfig::defaultTTLSeconds;
    return std::max<std::int64_t>(*awake->ttlSeconds, 1);
}

// Limited at both ends: 150 gives 100 and -1 gives 0.
std::int64_t PulseConfig::awakeMinBatteryPercent() const {
    if (!awake || !awake->minBatteryPercent) return AwakeConfig::defaultMinBatteryPercent;
    return std::clamp<std::int64_t>(*awake->minBatteryPercent, 0, 100);
}

bool PulseConfig::hapticsEnabled() const { return haptics.value_or(true); }
AuraShape PulseConfig::effectiveShape() const { return shape.value_or(AuraShape::bezel); }

std::vector<std::string> PulseConfig::outOfBoundsNotes() const {
    std::vector<std::string> notes;
    // Compares the stored number with what the accessor returns, so the limits are stated once, in
    // the accessors. An idleSeconds of -5 gives "revisit.idleSeconds -5 is out of range; using 0",
    // while a value within range adds no note.
    const auto note = [&](const std::string& name, std::int64_t given, std::int64_t used) {
        if (given != used)
            notes.push_back(name + " " + std::to_string(given) + " is out of range; using " + std::to_string(used));
    };
    // Unset members are skipped, since a fallback is not a correction.
    if (revisit && revisit->idleSeconds) note("revisit.idleSeconds", *revisit->idleSeconds, revisitIdleSeconds());
    if (revisit && revisit->maxWaitSeconds)
        note("revisit.maxWaitSeconds", *revisit->maxWaitSeconds, revisitMaxWaitSeconds());
    if (awake && awake->ttlSeconds) note("awake.ttlSeconds", *awake->ttlSeconds, awakeTTLSeconds());
    if (awake && awake->minBatteryPercent)
        note("awake.minBatteryPercent", *awake->minBatteryPercent, awakeMinBatteryPercent());
    for (const auto& [key, entry] : presets) {
        if (!entry.durationMs) continue;
        // Durations need two wordings because apply() treats them in two ways: not positive is
        // ignored, positive is clamped.
        const std::int64_t given = *entry.durationMs;
        // A duration of 0 or below is ignored: the preset keeps its own.
        if (given <= 0)
            notes.push_back("presets." + key + ".durationMs " + std::to_string(given) +
                            " is out of range; keeping the preset's duration");
        else
            note("presets." + key + ".durationMs", given, Preset::clampDuration(given));
    }
    return notes;
}

} // namespace vo
