/*
 * Builds the test signals and hands them to the host's callbacks. Every test but the menu's
 * becomes a SignalDelivery and goes to deliver. The menu's test resolves its surfaces here and
 * goes straight to play, or to record and toast when nothing can light. Preferences are read
 * through the keeper on each call, so a test follows the current settings.
 */
#include "app/core/StudioTestGlows.h"

#include "app/core/AgentPalettes.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"
#include "app/core/PaletteCatalog.h"
#include "app/core/PreferencesKeeper.h"
#include "app/core/StoreInternal.h"
#include "app/core/StringHelpers.h"

namespace vo {

using namespace store;

namespace {

// The common start of each delivered test. Callers add surfaces, palette or colours; what they
// leave alone keeps SignalDelivery's defaults.
SignalDelivery studioTest(std::string agentKey, VeskEventKind event) {
    SignalDelivery d;
    d.agentKey = std::move(agentKey);
    d.event = event;
    d.bypassPolicy = true;
    d.origin = SignalOrigin::studio;
    return d;
}

} // namespace

// The keeper is held by reference and must outlive this object; the host's callbacks are moved in
// and owned.
StudioTestGlows::StudioTestGlows(const PreferencesKeeper& prefs, StudioTestGlowsHost host)
    : prefs_(prefs), host_(std::move(host)) {}

const ProPreferences& StudioTestGlows::prefs() const { return prefs_.value(); }

void StudioTestGlows::endDemo() {
    if (host_.demoHolding()) host_.stopDemo();
}

// An empty active set becomes no value rather than an empty list, so the delivery then carries no
// surface request at all.
std::optional<SurfaceList> StudioTestGlows::activeSurfacesOrNone() const {
    if (prefs().activeSurfaces.empty()) return std::nullopt;
    return requestedSurfaces(prefs().activeSurfaces);
}

void StudioTestGlows::fromMenu() {
    endDemo();
    // The done rule supplies the duration, and its surfaces stand in when no surface is active.
    const EventRule rule = eventRuleOf(prefs(), VeskEventKind::done);
    const SurfaceResolution resolved =
        resolveSurfaces(requestedSurfaces(prefs().activeSurfaces.empty() ? rule.surfaces : prefs().activeSurfaces),
                        effectiveActiveSurfaces(prefs(), host_.anyScreenHasNotch()), prefs().hasCompletedOnboarding,
                        VeskEventKind::done);
    const std::string paletteID = prefs().selectedPaletteID;
    const std::string paletteName = paletteDisplayName(paletteID);
    const std::string label = signalAgentLabel("hermes", StudioAgent::hermes, prefs().customAgents);
    // The attempt is still recorded, with the resolver's note and the current time, and play is
    // never reached.
    if (resolved.surfaces.empty()) {
        host_.record(lastSignalRecord(StudioAgent::hermes, label, VeskEventKind::done, paletteName, {},
                                      DeliveryOutcome::noSurface, std::nullopt, resolved.note, host_.wallNow()));
        host_.toast(kNoSurfaceToast);
        return;
    }
    // This signal does not pass through deliver, so label, palette name, duration and haptics have
    // to be filled in here.
    PendingSignal signal;
    signal.agent = StudioAgent::hermes;
    signal.agentKey = "hermes";
    signal.agentLabel = label;
    signal.event = VeskEventKind::done;
    signal.paletteID = paletteID;
    signal.paletteName = paletteName;
    signal.surfaces = resolved.surfaces;
    signal.durationMs = rule.durationMs;
    signal.hapticsEnabled = prefs().hapticsEnabled;
    signal.origin = SignalOrigin::studio;
    signal.warningNote = resolved.note;
    signal.bundleIdentifier = host_.bundleFor("hermes");
    host_.play(signal);
}

void StudioTestGlows::hook(StudioAgent agent) {
    endDemo();
    SignalDelivery d = studioTest(raw(agent), VeskEventKind::done);
    d.surfaces = activeSurfacesOrNone();
    d.palette = agentPaletteOverride(prefs(), agent);
    // Colours are attached only for the palette id "custom"; with another id the delivery carries
    // the id alone.
    if (*d.palette == "custom") d.colors = resolvedAgentColors(prefs(), agent);
    d.useGlobalDefaults = true;
    host_.deliver(d);
}

void StudioTestGlows::customAgent(const CustomAgent& agent) {
    endDemo();
    // The custom agent's own id serves as the agent key, where a built-in tool uses its raw name.
    SignalDelivery d = studioTest(agent.id, VeskEventKind::done);
    d.surfaces = activeSurfacesOrNone();
    d.palette = agent.paletteID;
    if (agent.paletteID == "custom") d.colors = resolvedCustomColors(prefs(), agent);
    d.useGlobalDefaults = true;
    host_.deliver(d);
}

void StudioTestGlows::colors(const std::vector<std::string>& given) {
    // Fewer than two usable colours: nothing at all happens.
    if (normalizedHexColors(given).size() < 2) return;
    SignalDelivery d = studioTest("hermes", VeskEventKind::done);
    d.surfaces = activeSurfacesOrNone();
    // The normalised list above is only counted; the list is handed on as it was given.
    d.colors = given;
    d.useGlobalDefaults = true;
    host_.deliver(d);
}

// Unlike the other tests, this one sets no surfaces, palette or global-defaults flag, which leaves
// those choices to the event's rule.
void StudioTestGlows::eventRule(VeskEventKind event) {
    endDemo();
    host_.deliver(studioTest("hermes", event));
}

void StudioTestGlows::phoneLink(bool awaitDiscovery) {
    endDemo();
    SignalDelivery d = studioTest("hermes", VeskEventKind::done);
    // The list is passed even when it is empty, where activeSurfacesOrNone would leave the field
    // unset.
    d.surfaces = requestedSurfaces(prefs().activeSurfaces);
    d.palette = prefs().selectedPaletteID;
    d.useGlobalDefaults = true;
    d.mirrorOverride = true;
    d.awaitCompanionDiscovery = awaitDiscovery;
    host_.deliver(d);
}

} // namespace vo
