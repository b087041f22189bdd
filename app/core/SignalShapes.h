#pragma once
#include "app/core/GlowHold.h"
#include "app/core/SignalIntake.h"
#include "app/core/StoreModel.h"
#include "shared/CompanionWire.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The shapes a signal takes on its road. A URL's request becomes the inputs of the delivery policy; the policy
// resolves them into one value, the PendingSignal; every later shape (the glow the engine plays, the identity of a
// held glow, the packet mirrored to the phone, the record of the last signal) is derived from that value here,
// never copied field by field elsewhere.
namespace vo {

enum class SignalOrigin { studio, external };

// The inputs of the delivery policy.
struct SignalDelivery {
    std::string agentKey;
    VeskEventKind event = VeskEventKind::done;
    std::optional<std::vector<AuraSurface>> surfaces;
    std::optional<std::string> palette;
    std::optional<std::vector<std::string>> colors;
    std::optional<std::int64_t> durationMs;
    bool useGlobalDefaults = false;
    bool bypassPolicy = false;
    SignalOrigin origin = SignalOrigin::external;
    bool mirrorOverride = false;
    bool awaitCompanionDiscovery = false;
    bool delegated = false;
    std::optional<std::string> session;
    std::optional<std::string> urlNote;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> termProgram;
    bool fromHook = false;

    // The inputs a signal URL gives, with the notes the intake left on it.
    static SignalDelivery of(const SignalRequest& request, VeskEventKind event, std::optional<std::string> urlNote);
};

// One resolved signal, ready to be deferred or played. Its values are those of the moment it arrived.
struct PendingSignal {
    std::optional<StudioAgent> agent;
    std::string agentKey;
    std::string agentLabel;
    VeskEventKind event = VeskEventKind::done;
    std::string paletteID;
    std::optional<std::vector<std::string>> colors;
    std::string paletteName;
    std::vector<AuraSurface> surfaces; // notch, bezel, window, pointer order; never empty
    std::int64_t durationMs = 2200;
    bool hapticsEnabled = false;
    SignalOrigin origin = SignalOrigin::external;
    bool mirrorOverride = false;
    bool awaitCompanionDiscovery = false;
    bool holdUntilFocused = false;
    bool pointerHolds = false;
    std::optional<std::string> session;
    std::optional<std::string> warningNote;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> termProgram;
    bool fromHook = false;

    bool isExternal() const { return origin == SignalOrigin::external; }
    // The phone may end the hold of this glow (an interaction hold ends only by the pointer).
    bool phoneMayEndHold() const { return holdUntilFocused && !pointerHolds; }
};

// The surface a glow falls back to when it lists none: the first one listed, the bezel for none.
AuraShape shapeOf(const SurfaceList& surfaces);
AuraMotionStyle motionOf(VeskEventKind event);

// The glow the engine plays for the signal in `colors` (already resolved; none: the fallback colour).
GlowOptions glowOptionsOf(const PendingSignal& signal, const std::vector<std::string>& colors, DisplayTarget display,
                          std::optional<std::uint32_t> targetWindowID);
HoldSignature holdSignatureOf(const PendingSignal& signal, DisplayTarget display);
CompanionSignalPacket packetOf(const PendingSignal& signal, std::string id, const std::vector<std::string>& colors,
                               double sentAtEpoch, std::string senderName);

// A record of the last signal; `date` in seconds since 1970.
LastSignal lastSignalRecord(std::optional<StudioAgent> agent, const std::string& label, VeskEventKind event,
                            const std::string& paletteName, SurfaceList surfaces, DeliveryOutcome outcome,
                            const std::optional<std::string>& session, const std::optional<std::string>& note,
                            double date);
// The record of the signal with the surfaces it lit (none when it lit nothing).
LastSignal lastSignalRecord(const PendingSignal& signal, DeliveryOutcome outcome, SurfaceList surfaces, double date);

} // namespace vo
