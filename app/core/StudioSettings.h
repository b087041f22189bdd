#pragma once
#include "app/core/Model.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The pure changes behind the studio's settings controls: each takes the preferences (or a value) and answers the
// changed value; the store publishes and saves it.
namespace vo {

// "No surface selected", "All four surfaces", else the names in the order notch, bezel, window, pointer joined
// with " + ".
std::string surfaceSummary(const SurfaceSet& active);

// Turns a surface on or off on the canvas: turned on, rules without surfaces get the new active set; turned off,
// it leaves every rule, and rules left without surfaces get the new active set.
void toggleActiveSurface(ProPreferences& prefs, AuraSurface surface);

// Changes the rule of an event, starting from its default rule over the active surfaces when none is stored.
void changeEventRule(ProPreferences& prefs, VeskEventKind event, const std::function<void(EventRule&)>& change);

// Seconds from a slider as whole milliseconds, halves away from zero; none for a value that is not finite.
std::optional<std::int64_t> durationFromSeconds(double seconds);

// The end of onboarding: no active surface gets the displays' defaults; each rule keeps its active surfaces, or
// takes all of them when none of its own is active.
void completeOnboarding(ProPreferences& prefs, const SurfaceSet& defaultSurfaces, bool cadenceConfigured);

} // namespace vo
