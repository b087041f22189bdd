/*
 * Changes preferences in place for the settings controls; nothing is saved or announced here. The
 * surfaces live in two places that must agree, the active set and the sets named by the stored
 * event rules. After a toggle or the end of onboarding, a rule is left without surfaces only when
 * the active set is empty too.
 */
#include "app/core/StudioSettings.h"

#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"

#include <cmath>
#include <algorithm>

namespace vo {

std::string surfaceSummary(const SurfaceSet& active) {
    const SurfaceList listed = requestedSurfaces(active);
    if (listed.empty()) return "No surface selected";
    if (listed.size() == 4) return "All four surfaces";
    std::string out;
    for (AuraSurface s : listed) {
        if (!out.empty()) out += " + ";
        out += surfaceName(s);
    }
    return out;
}

void toggleActiveSurface(ProPreferences& prefs, AuraSurface surface) {
    // erase answers how many it removed: 1 means the surface was on and is now off, 0 means it was
    // off and has to be added.
    if (prefs.activeSurfaces.erase(surface)) {
        for (auto& [key, rule] : prefs.eventRules) rule.surfaces.erase(surface);
    } else {
        prefs.activeSurfaces.insert(surface);
    }
    // Runs after the active set has changed: with notch and bezel active, turning notch off
    // empties a notch-only rule, which then becomes bezel only.
    for (auto& [key, rule] : prefs.eventRules) {
        if (rule.surfaces.empty()) rule.surfaces = prefs.activeSurfaces;
    }
}

void changeEventRule(ProPreferences& prefs, VeskEventKind event, const std::function<void(EventRule&)>& change) {
    EventRule rule = eventRuleOf(prefs, event);
    change(rule);
    // The change works on a copy that is stored last, so an event without a stored rule gains one
    // here.
    prefs.eventRules[std::string(rawValue(event))] = std::move(rule);
}

std::optional<std::int64_t> durationFromSeconds(double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    const double ms = std::round(seconds * 1000.0); // halves away from zero
    // Normalisation clamps the stored value; keep the conversion itself in range.
    constexpr double kLimit = 1e12;
    // Clamped before the cast, because casting a double beyond the integer's range is undefined:
    // 1e10 seconds make 1e13 ms and come back as 1e12.
    return static_cast<std::int64_t>(std::clamp(ms, -kLimit, kLimit));
}

void completeOnboarding(ProPreferences& prefs, const SurfaceSet& defaultSurfaces, bool cadenceConfigured) {
    // Filled before the loop, which filters every rule against this set.
    if (prefs.activeSurfaces.empty()) prefs.activeSurfaces = defaultSurfaces;
    for (auto& [key, rule] : prefs.eventRules) {
        SurfaceSet kept;
        for (AuraSurface s : rule.surfaces) {
            if (prefs.activeSurfaces.count(s)) kept.insert(s);
        }
        rule.surfaces = kept.empty() ? prefs.activeSurfaces : kept;
    }
    prefs.hasCompletedOnboarding = true;
    if (cadenceConfigured) prefs.hasConfiguredCadence = true;
}

} // namespace vo
