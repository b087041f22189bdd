#pragma once
#include "app/core/Model.h"
#include "app/core/SignalShapes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vo {

class PreferencesKeeper;

// What the studio's test glows hand on, and what they need from around them.
struct StudioTestGlowsHost {
    std::function<void(const SignalDelivery&)> deliver; // through the delivery policy
    std::function<void(const PendingSignal&)> play;     // straight to the play step (the menu's test)
    std::function<void(LastSignal)> record;             // the record of a test that lit nothing
    std::function<void(const std::string&)> toast;
    std::function<bool()> anyScreenHasNotch;
    std::function<bool()> demoHolding; // the held preview runs: a test glow ends it first
    std::function<void()> stopDemo;
    std::function<std::optional<std::string>(const std::string&)> bundleFor; // the application of an agent key
    std::function<double()> wallNow;                                         // seconds since 1970
};

// The studio's and the menu's test glows: the delivery policy with fixed inputs (bypassing pause, cadence, sleep
// and meetings), played at once and never held. Each but the colour preview ends the held preview first.
class StudioTestGlows {
public:
    StudioTestGlows(const PreferencesKeeper& prefs, StudioTestGlowsHost host);

    // The menu's "Test Glow": Hermes' done glow on the active surfaces (else the done rule's) in the studio palette;
    // without any surface it is recorded as lighting nothing and a toast says so.
    void fromMenu();
    // A built-in tool's card: its palette (its custom colours when custom) on the active surfaces.
    void hook(StudioAgent agent);
    // A custom harness's card: its palette (its custom colours when custom) on the active surfaces.
    void customAgent(const CustomAgent& agent);
    // The colour editor's preview: at least two usable colours, else nothing at all happens.
    void colors(const std::vector<std::string>& colors);
    // An event card: the event's own rule.
    void eventRule(VeskEventKind event);
    // The phone room's link test: mirrored to the phone even when mirroring is off.
    void phoneLink(bool awaitDiscovery);

private:
    const ProPreferences& prefs() const;
    void endDemo();
    std::optional<SurfaceList> activeSurfacesOrNone() const;

    const PreferencesKeeper& prefs_;
    StudioTestGlowsHost host_;
};

} // namespace vo
