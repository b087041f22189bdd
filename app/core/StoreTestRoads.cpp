/*
 * Lets the studio try out a glow for an agent, a custom agent, a set of colours, an event rule or
 * the phone link. Each test starts from the delivery made by studioTest, fills in what it wants to
 * fix, and hands it to deliverSignal, so tests and real signals share that path. Fields left unset
 * keep the defaults of SignalDelivery.
 */
#include "app/core/ProStore.h"

#include "app/core/AgentPalettes.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/StoreInternal.h"

namespace vo {

using namespace store;

// The studio's test glows: the delivery policy with fixed inputs, bypassing pause, cadence, sleep and meetings,
// never held.

namespace {

SignalDelivery studioTest(std::string agentKey, VeskEventKind event) {
    SignalDelivery d;
    d.agentKey = std::move(agentKey);
    d.event = event;
    d.bypassPolicy = true;
    d.origin = SignalOrigin::studio;
    return d;
}

} // namespace

// None and an empty list are different values for a delivery's surfaces; with no active surface
// the field stays unset.
std::optional<SurfaceList> ProStore::activeSurfacesOrNone() const {
    if (prefs().activeSurfaces.empty()) return std::nullopt;
    return requestedSurfaces(prefs().activeSurfaces);
}

void ProStore::hookTestGlow(StudioAgent agent) {
    if (isDemoHolding()) stopDemo();
    SignalDelivery d = studioTest(raw(agent), VeskEventKind::done);
    d.surfaces = activeSurfacesOrNone();
    d.palette = vo::agentPaletteOverride(prefs(), agent);
    // Colours are attached for the "custom" palette alone; any other palette is passed on by its
    // identifier.
    if (*d.palette == "custom") d.colors = vo::resolvedAgentColors(prefs(), agent);
    d.useGlobalDefaults = true;
    deliverSignal(d);
}

void ProStore::customAgentTestGlow(const CustomAgent& agent) {
    if (isDemoHolding()) stopDemo();
    SignalDelivery d = studioTest(agent.id, VeskEventKind::done);
    d.surfaces = activeSurfacesOrNone();
    d.palette = agent.paletteID;
    if (agent.paletteID == "custom") d.colors = vo::resolvedCustomColors(prefs(), agent);
    d.useGlobalDefaults = true;
    deliverSignal(d);
}

void ProStore::customAgentTestGlow(const QString& customAgentID) {
    // An unknown identifier plays nothing and leaves a running demo as it is.
    if (const auto agent = customAgent(customAgentID.toStdString())) customAgentTestGlow(*agent);
}

void ProStore::studioTestGlow(const QStringList& colors) {
    std::vector<std::string> given;
    for (const auto& c : colors) given.push_back(c.toStdString());
    // Fewer than two usable colours: nothing at all happens.
    if (normalizedHexColors(given).size() < 2) return;
    SignalDelivery d = studioTest("hermes", VeskEventKind::done);
    d.surfaces = activeSurfacesOrNone();
    d.colors = std::move(given);
    d.useGlobalDefaults = true;
    deliverSignal(d);
}

void ProStore::eventRuleTestGlow(VeskEventKind event) {
    if (isDemoHolding()) stopDemo();
    // Sets no surfaces, palette or useGlobalDefaults, unlike the other tests, so the delivery
    // names nothing but the event and its key.
    deliverSignal(studioTest("hermes", event));
}

void ProStore::iPhoneLinkTestGlow(bool awaitDiscovery) {
    if (isDemoHolding()) stopDemo();
    SignalDelivery d = studioTest("hermes", VeskEventKind::done);
    // Passes the list even when it is empty, where the other tests leave the field unset. The
    // mirror override is set in this test alone.
    d.surfaces = requestedSurfaces(prefs().activeSurfaces);
    d.palette = prefs().selectedPaletteID;
    d.useGlobalDefaults = true;
    d.mirrorOverride = true;
    d.awaitCompanionDiscovery = awaitDiscovery;
    deliverSignal(d);
}

} // namespace vo
