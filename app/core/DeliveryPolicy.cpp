/*
 * Decides whether a signal plays, which surfaces it lights and what note explains the rest. Mute
 * checks return the reason as text, and an empty optional means the signal may go on. Surface
 * resolution splits the requested list into lit and missing ones, then builds its note from that
 * split. Nothing here keeps state between calls, so elapsed time and screen facts come in as
 * arguments.
 */
#include "app/core/DeliveryPolicy.h"

#include "app/core/AgentCatalog.h"
#include "app/core/ModelNames.h"
#include "engine/Text.h"

#include <algorithm>

namespace vo {

namespace {
constexpr double kCalmCooldownSeconds = 2.5;
}

// Walks a fixed list rather than the set, so a new surface must be added to that list or it is
// dropped here.
SurfaceList requestedSurfaces(const SurfaceSet& set) {
    SurfaceList out;
    for (AuraSurface s : {AuraSurface::notch, AuraSurface::bezel, AuraSurface::window, AuraSurface::pointer}) {
        if (set.count(s)) out.push_back(s);
    }
    return out;
}

SurfaceSet defaultActiveSurfaces(bool anyScreenHasNotch) {
    if (anyScreenHasNotch) return {AuraSurface::notch, AuraSurface::pointer};
    return {AuraSurface::bezel, AuraSurface::pointer};
}

// Once onboarding is complete an empty set is respected as the user's choice, and no defaults
// replace it.
SurfaceSet effectiveActiveSurfaces(const ProPreferences& prefs, bool anyScreenHasNotch) {
    if (prefs.hasCompletedOnboarding || !prefs.activeSurfaces.empty()) return prefs.activeSurfaces;
    return defaultActiveSurfaces(anyScreenHasNotch);
}

EventRule eventRuleOf(const ProPreferences& prefs, VeskEventKind event) {
    auto it = prefs.eventRules.find(std::string(rawValue(event)));
    if (it != prefs.eventRules.end()) return it->second;
    return EventRule::defaultRule(event, prefs.activeSurfaces);
}

// The pause is tested first, so a paused program reports the pause even when the event's rule is
// off too.
std::optional<std::string> pauseOrRuleMute(const ProPreferences& prefs, const EventRule& rule, VeskEventKind event) {
    if (!prefs.isEnabled) return std::string("Vesk is paused");
    if (!rule.enabled) return eventWord(event) + " signals are off in Events";
    return std::nullopt;
}

// Lively mutes nothing, and the other cadences mute delegated helpers whatever the timing. The
// cooldown applies to calm alone and its limit is exclusive: 2.4 seconds after the last cue mutes,
// 2.5 plays.
std::optional<std::string> cadenceMute(SignalCadence cadence, bool delegated,
                                       std::optional<double> secondsSinceLastDone) {
    if (cadence == SignalCadence::lively) return std::nullopt;
    if (delegated)
        return std::string(cadence == SignalCadence::calm ? "Calm" : "Quiet") + " kept a delegated helper quiet";
    if (cadence == SignalCadence::calm && secondsSinceLastDone && *secondsSinceLastDone < kCalmCooldownSeconds)
        return std::string("Calm cooldown — a cue just played");
    return std::nullopt;
}

std::optional<std::string> surfaceWarningNote(const SurfaceSet& active, const SurfaceList& missing,
                                              const SurfaceList& requested, VeskEventKind event) {
    // With no surface active at all there is no note, even if the rule requested some.
    if (active.empty()) return std::nullopt;
    if (!missing.empty()) {
        std::string names;
        for (AuraSurface s : missing) {
            if (!names.empty()) names += ", ";
            names += surfaceName(s);
        }
        return names + " " + (missing.size() == 1 ? "is" : "are") + " off in Surfaces";
    }
    if (!requested.empty()) return std::nullopt;
    return "No surfaces selected for " + eventWord(event) + " in Events";
}

// With notch and window requested and only notch active, notch is lit. After onboarding window is
// listed as missing and named in the note; before it, missing stays empty and there is no note.
SurfaceResolution resolveSurfaces(const SurfaceList& requested, const SurfaceSet& active, bool hasCompletedOnboarding,
                                  VeskEventKind event) {
    SurfaceResolution out;
    for (AuraSurface s : requested) {
        if (active.count(s))
            out.surfaces.push_back(s);
        else if (hasCompletedOnboarding)
            out.missing.push_back(s);
    }
    out.note = surfaceWarningNote(active, out.missing, requested, event);
    return out;
}

std::optional<std::string> joinNotes(std::initializer_list<std::optional<std::string>> notes) {
    std::string out;
    for (const auto& note : notes) {
        if (!note || note->empty()) continue;
        if (!out.empty()) out += ' ';
        out += *note;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// A blank identifier counts as absent. A given one keeps its letter case, while the agent key is
// trimmed and lowercased before the catalog lookup.
std::optional<std::string> agentBundleIdentifier(const std::string& agentKey,
                                                 const std::optional<std::string>& bundleIdentifier) {
    if (bundleIdentifier) {
        std::string trimmed = trimmedWhitespace(*bundleIdentifier);
        if (!trimmed.empty()) return trimmed;
    }
    const std::string key = trimmedLowercased(agentKey);
    // Only the tool's own key: a key form names the tool, not the window its application opens.
    for (const AgentCatalogRow& row : agentCatalog())
        if (row.key == key && !row.desktopId.empty()) return std::string(row.desktopId);
    return std::nullopt;
}

bool isMeetingApplication(const std::string& bundleIdentifier) {
    // Entries must be lowercase, because the identifier is lowercased before an exact match; a
    // mixed-case entry would never be found.
    static const std::set<std::string> kMeetingApps{
        "us.zoom.xos", "com.microsoft.teams", "com.microsoft.teams2", "com.apple.facetime", "com.webex.meetingmanager",
        "com.cisco.webexmeetings",
        // Meeting programs Linux users run that have no entry above (the platform's alias table gives them this
        // identity).
        "org.jitsi.jitsi-meet"};
    return kMeetingApps.count(lowercased(bundleIdentifier)) != 0;
}

} // namespace vo
