/*
 * Turns a signal from one form into the next: a request into the delivery policy's inputs, then
 * the resolved PendingSignal into engine options, a hold identity, a phone packet and a
 * last-signal record. These functions keep no state between calls; resolved colours, display,
 * packet id and time come from the caller. The two record builders share one body, so ids and
 * dates are made the same way for both.
 */
#include "app/core/SignalShapes.h"

#include "app/core/StoreInternal.h"

#include <QUuid>

namespace vo {

// Fields not set here keep the struct's defaults, so a signal from a URL never bypasses the
// policy, uses the global defaults or overrides mirroring. The event is passed in on its own
// instead of being taken from the request.
SignalDelivery SignalDelivery::of(const SignalRequest& s, VeskEventKind event, std::optional<std::string> urlNote) {
    SignalDelivery d;
    d.agentKey = s.agentKey;
    d.event = event;
    d.surfaces = s.surfaces;
    d.palette = s.palette;
    d.colors = s.colors;
    d.durationMs = s.durationMs;
    d.origin = SignalOrigin::external;
    d.delegated = s.delegated;
    d.session = s.session;
    d.urlNote = std::move(urlNote);
    d.bundleIdentifier = s.bundleIdentifier;
    d.termProgram = s.termProgram;
    d.fromHook = s.fromHook;
    return d;
}

AuraShape shapeOf(const SurfaceList& surfaces) {
    // front() on an empty list is undefined, so this test must stay first.
    if (surfaces.empty()) return AuraShape::bezel;
    switch (surfaces.front()) {
    case AuraSurface::notch: return AuraShape::notch;
    case AuraSurface::pointer: return AuraShape::pointer;
    case AuraSurface::bezel:
    case AuraSurface::window: return AuraShape::bezel;
    }
    return AuraShape::bezel;
}

AuraMotionStyle motionOf(VeskEventKind event) {
    switch (event) {
    case VeskEventKind::approval: return AuraMotionStyle::approval;
    case VeskEventKind::error: return AuraMotionStyle::error;
    case VeskEventKind::done: return AuraMotionStyle::completion;
    }
    return AuraMotionStyle::completion;
}

GlowOptions glowOptionsOf(const PendingSignal& signal, const std::vector<std::string>& colors, DisplayTarget display,
                          std::optional<std::uint32_t> targetWindowID) {
    // The resolved `colors` count here, not signal.colors, which may be unset. With an empty list
    // only colorHex gets the fallback; the list itself is passed on empty.
    return GlowOptions({
        .colorHex = colors.empty() ? std::string(store::kFallbackColor) : colors.front(),
        .colors = colors,
        .durationMs = signal.durationMs,
        .cornerRadius = 18,
        .display = display,
        .hold = signal.holdUntilFocused,
        .agent = signal.agentKey,
        .motionStyle = motionOf(signal.event),
        .hapticsEnabled = signal.hapticsEnabled,
        .shape = shapeOf(signal.surfaces),
        .surfaces = signal.surfaces,
        .targetWindowID = targetWindowID,
    });
}

// Takes the signal's own unresolved colours along with its palette. Duration, session and label
// are left out, so two signals that differ only in those give the same values.
HoldSignature holdSignatureOf(const PendingSignal& signal, DisplayTarget display) {
    return {signal.agentKey, signal.event, signal.paletteID, signal.colors, signal.surfaces, display};
}

CompanionSignalPacket packetOf(const PendingSignal& signal, std::string id, const std::vector<std::string>& colors,
                               double sentAtEpoch, std::string senderName) {
    CompanionSignalPacket packet;
    packet.id = std::move(id);
    packet.agent = signal.agentKey;
    packet.event = std::string(rawValue(signal.event));
    packet.paletteID = signal.paletteID;
    packet.colors = colors;
    // The packet holds an int where the signal has 64 bits, so the duration must fit an int; the
    // default 2200 does.
    packet.durationMs = static_cast<int>(signal.durationMs);
    packet.sentAtEpoch = sentAtEpoch;
    packet.senderMacName = std::move(senderName);
    packet.session = signal.session;
    return packet;
}

LastSignal lastSignalRecord(std::optional<StudioAgent> agent, const std::string& label, VeskEventKind event,
                            const std::string& paletteName, SurfaceList surfaces, DeliveryOutcome outcome,
                            const std::optional<std::string>& session, const std::optional<std::string>& note,
                            double date) {
    LastSignal record;
    // Each call makes a new id, so two records of one signal can still be told apart.
    record.id = QUuid::createUuid();
    record.agent = agent;
    record.agentLabel = label;
    record.event = event;
    record.paletteName = paletteName;
    record.surfaces = std::move(surfaces);
    // The caller counts from 1970, but the record counts from the reference date, hence the
    // subtraction.
    record.date = date - kReferenceDateOffset;
    record.outcome = outcome;
    record.session = session;
    record.warningNote = note;
    return record;
}

LastSignal lastSignalRecord(const PendingSignal& signal, DeliveryOutcome outcome, SurfaceList surfaces, double date) {
    // The surfaces come from the caller because those that lit may differ from those the signal
    // asked for.
    return lastSignalRecord(signal.agent, signal.agentLabel, signal.event, signal.paletteName, std::move(surfaces),
                            outcome, signal.session, signal.warningNote, date);
}

} // namespace vo
