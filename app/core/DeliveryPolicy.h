#pragma once
#include "app/core/Model.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// The pure rules of delivery: which event rule applies, when a signal is muted, which surfaces it lights and what
// the note says about the ones it cannot. Everything here is a function of its arguments; the store supplies the
// clock, the displays and the preferences.
namespace vo {

// The surfaces of a set in the fixed order notch, bezel, window, pointer.
SurfaceList requestedSurfaces(const SurfaceSet& set);

// The surfaces a fresh installation lights: notch and pointer with a notched screen, else bezel and pointer.
SurfaceSet defaultActiveSurfaces(bool anyScreenHasNotch);

// The active surfaces the policy works with: the preference, except before onboarding while none is active,
// when the displays' defaults stand in.
SurfaceSet effectiveActiveSurfaces(const ProPreferences& prefs, bool anyScreenHasNotch);

// The rule stored for an event, or the event's default rule over the active surfaces.
EventRule eventRuleOf(const ProPreferences& prefs, VeskEventKind event);

// Why a signal is muted before anything else is looked at: paused, or its event's rule switched off.
std::optional<std::string> pauseOrRuleMute(const ProPreferences& prefs, const EventRule& rule, VeskEventKind event);

// Why an external "done" signal is thinned out by the cadence; none when it plays. `secondsSinceLastDone` is the
// monotonic time since the last external "done" that played, none when there was none.
std::optional<std::string> cadenceMute(SignalCadence cadence, bool delegated,
                                       std::optional<double> secondsSinceLastDone);

// The note naming requested surfaces that are off, or an event whose rule requests none.
std::optional<std::string> surfaceWarningNote(const SurfaceSet& active, const SurfaceList& missing,
                                              const SurfaceList& requested, VeskEventKind event);

// The surfaces a signal lights: the requested ones that are active. Before onboarding is complete the others
// are dropped silently; afterwards they are named in the note.
struct SurfaceResolution {
    SurfaceList surfaces;
    SurfaceList missing;
    std::optional<std::string> note;
};
SurfaceResolution resolveSurfaces(const SurfaceList& requested, const SurfaceSet& active, bool hasCompletedOnboarding,
                                  VeskEventKind event);

// Present, non-empty texts in order, joined with one space; none when nothing is left.
std::optional<std::string> joinNotes(std::initializer_list<std::optional<std::string>> notes);

// The application a signal's glow follows: the given identifier (trimmed), else the one known for the agent key.
std::optional<std::string> agentBundleIdentifier(const std::string& agentKey,
                                                 const std::optional<std::string>& bundleIdentifier);

// A video-meeting application, by its identifier (any letter case).
bool isMeetingApplication(const std::string& bundleIdentifier);

} // namespace vo
