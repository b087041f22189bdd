#include "app/core/ProStore.h"
#include "app/core/StringHelpers.h"

#include "app/core/StoreInternal.h"
#include "app/core/AgentPalettes.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"
#include "engine/OverlayEtiquette.h"

#include <QPointer>

#include <algorithm>

namespace vo {

using namespace store;

std::optional<std::string> ProStore::agentForBundle(const std::string& agentKey,
                                                    const std::optional<std::string>& bundleIdentifier) const {
    return agentBundleIdentifier(agentKey, bundleIdentifier);
}

std::set<AuraSurface> ProStore::defaultActiveSurfaces() const {
    return vo::defaultActiveSurfaces(deps_.desktop->anyScreenHasNotch());
}

bool ProStore::isPresentingOrInMeeting() const {
    const Environment env = deps_.environment ? deps_.environment() : processEnvironment();
    if (OverlayEtiquette::isPresenting(env, [this] { return deps_.desktop->isPresentingSystem(); })) return true;
    const auto bundle = deps_.desktop->frontmostBundleIdentifier();
    return bundle && isMeetingApplication(*bundle);
}

std::optional<std::uint32_t> ProStore::studioWindowTarget(const std::vector<AuraSurface>& surfaces, SignalOrigin origin,
                                                          const std::optional<std::string>& bundleIdentifier,
                                                          const std::optional<std::string>& termProgram) const {
    if (containsSurface(surfaces, AuraSurface::window)) {
        if (origin == SignalOrigin::studio && studioWindowNumber_) {
            if (auto number = studioWindowNumber_(); number && *number > 0) return number;
        }
        return deps_.desktop->chooseWindow(bundleIdentifier, termProgram, /*windowRequired=*/true).value_or(0u);
    }
    if (origin == SignalOrigin::external && containsSurface(surfaces, AuraSurface::pointer))
        return deps_.desktop->chooseWindow(bundleIdentifier, termProgram, /*windowRequired=*/false);
    return std::nullopt;
}

// ---- Signal intake ----

void ProStore::handleSignalURL(const std::string& url) { handleSignalURL(parseSignalURL(url)); }

void ProStore::handleSignalURL(const QUrl& url) { handleSignalURL(parseSignalURL(url)); }

void ProStore::handleSignalURLs(const std::vector<SignalURL>& urls) {
    BatchedPlayback::Batch batch(*batchedPlayback_);
    for (const SignalURL& url : urls) handleSignalURL(url);
}

void ProStore::handleSignalURL(const SignalURL& url) {
    if (url.kind == SignalURL::Kind::signal)
        receiveSignal(url.signal);
    else if (url.kind == SignalURL::Kind::clear)
        clearSignals(url.clear);
}

void ProStore::receiveSignal(const SignalRequest& s) {
    if (!s.event) {
        const std::string note = "Unknown event '" + s.rejectedEventWord + "' — signal ignored";
        recordLastSignal(makeRecord(s.agent, agentLabel(s.agentKey, s.agent), VeskEventKind::done,
                                    paletteDisplayName(prefs().selectedPaletteID), {}, DeliveryOutcome::unavailable,
                                    s.session, note));
        // On screen the word from outside keeps its direction to itself; the record keeps the plain note.
        showToast("Unknown event '" + isolated(s.rejectedEventWord) + "' — signal ignored");
        return;
    }
    const VeskEventKind event = *s.event;

    std::optional<std::string> surfaceNote;
    if (s.unknownSurfaceValue) surfaceNote = "Unknown surface '" + *s.unknownSurfaceValue + "' — used your defaults";
    std::optional<std::string> paletteNote;
    if (s.unknownPaletteValue) {
        paletteNote = "Unknown palette '" + *s.unknownPaletteValue + "' — used " +
                      paletteDisplayName(rulePaletteID(event, s.agent));
    }

    if (s.agent) {
        if (s.fromHook) noteHookSignal(*s.agent);
    } else {
        agents_->registerFromURL(s.agentKey, s.name, s.palette, s.colors, s.fromHook);
    }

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
    d.urlNote = joinNotes({surfaceNote, paletteNote});
    d.bundleIdentifier = s.bundleIdentifier;
    d.termProgram = s.termProgram;
    d.fromHook = s.fromHook;
    deliverSignal(d);
}


void ProStore::clearSignals(const ClearRequest& request) {
    if (!request.fromHook) {
        pending_.reset();
        sleepDeferredSignals_.clear();
        stopFocusTimer();
        dismissHold();
        return;
    }
    // A hook only withdraws approval glows, of the agent it names (any agent when it names none). Keys are
    // compared by identity, so a hold stored under a raw key matches a request naming its slug or alias.
    const std::optional<std::string> named =
        request.agent ? std::optional(agentMatchKey(*request.agent)) : std::nullopt;
    auto matches = [&](const std::string& key) { return !named || *named == agentMatchKey(key); };
    if (pending_ && pending_->event == VeskEventKind::approval && matches(pending_->agentKey)) {
        pending_.reset();
        stopFocusTimer();
    }
    sleepDeferredSignals_.dropIf(
        [&](const PendingSignal& held) { return held.event == VeskEventKind::approval && matches(held.agentKey); });
    if (const auto& held = hold_->signature();
        held && held->event == VeskEventKind::approval && matches(held->agentKey)) {
        dismissHold();
    }
}

// ---- Delivery policy ----

void ProStore::deliverSignal(const SignalDelivery& in) {
    // 1. The agent.
    const std::optional<StudioAgent> agent = studioAgentForKey(in.agentKey);
    std::string resolvedKey;
    std::optional<CustomAgent> custom;
    if (agent) {
        resolvedKey = raw(*agent);
    } else {
        const std::string slug = agentSlug(in.agentKey);
        if (!slug.empty()) custom = customAgent(slug);
        resolvedKey = custom ? custom->id : trimmedLowercased(in.agentKey);
    }

    // 2. Label and rule.
    const std::string label = agentLabel(in.agentKey, agent);
    const EventRule rule = eventRuleOf(prefs(), in.event);

    // 3. Muting.
    if (!in.bypassPolicy) {
        if (auto mute = pauseOrRuleMute(prefs(), rule, in.event)) {
            recordLastSignal(makeRecord(agent, label, in.event, paletteDisplayName(rulePaletteID(in.event, agent)), {},
                                        DeliveryOutcome::muted, in.session, joinNotes({in.urlNote, mute})));
            return;
        }
        if (in.origin == SignalOrigin::external && in.event == VeskEventKind::done) {
            const auto sinceLastDone = lastExternalDoneAt_ ? std::optional(now() - *lastExternalDoneAt_) : std::nullopt;
            if (auto mute = cadenceMute(prefs().cadence, in.delegated, sinceLastDone)) {
                recordLastSignal(makeRecord(agent, label, VeskEventKind::done,
                                            paletteDisplayName(prefs().selectedPaletteID), {}, DeliveryOutcome::muted,
                                            in.session, mute));
                return;
            }
        }
    }

    // 4. Palette and colours.
    const PaletteResolution palette =
        resolveSignalPalette(prefs(), rule, in.colors, in.palette, agent, custom, in.agentKey);
    const std::string& paletteID = palette.paletteID;
    const auto& colors = palette.colors;

    // 5. Surfaces.
    const SurfaceResolution resolved = resolveSurfaces(
        requestedSurfaces(in.surfaces ? surfaceSet(*in.surfaces) : rule.surfaces),
        effectiveActiveSurfaces(prefs(), deps_.desktop->anyScreenHasNotch()), prefs().hasCompletedOnboarding, in.event);
    const SurfaceList& finalSurfaces = resolved.surfaces;
    const std::optional<std::string> note = joinNotes({in.urlNote, resolved.note});

    // 6. The palette's name.
    const std::string paletteName = paletteDisplayName(paletteID);

    // 7. Nothing to light.
    if (finalSurfaces.empty()) {
        recordLastSignal(
            makeRecord(agent, label, in.event, paletteName, {}, DeliveryOutcome::noSurface, in.session, note));
        if (in.origin == SignalOrigin::studio) showToast(kNoSurfaceToast);
        return;
    }

    // 8. The resolved signal.
    const bool external = in.origin == SignalOrigin::external;
    PendingSignal signal;
    signal.agent = agent;
    signal.agentKey = resolvedKey;
    signal.agentLabel = label;
    signal.event = in.event;
    signal.paletteID = paletteID;
    signal.colors = colors;
    signal.paletteName = paletteName;
    signal.surfaces = finalSurfaces;
    signal.durationMs = in.durationMs ? *in.durationMs : (in.useGlobalDefaults ? prefs().durationMs : rule.durationMs);
    signal.hapticsEnabled = prefs().hapticsEnabled && (in.useGlobalDefaults || rule.hapticsEnabled);
    signal.origin = in.origin;
    signal.mirrorOverride = in.mirrorOverride;
    signal.awaitCompanionDiscovery = in.awaitCompanionDiscovery;
    signal.holdUntilFocused =
        external && ((rule.holdUntilFocused && containsSurface(finalSurfaces, AuraSurface::window)) ||
                     containsSurface(finalSurfaces, AuraSurface::pointer));
    signal.pointerHolds = external && containsSurface(finalSurfaces, AuraSurface::pointer);
    signal.session = in.session;
    signal.warningNote = note;
    signal.bundleIdentifier = agentForBundle(resolvedKey, in.bundleIdentifier);
    signal.termProgram = in.termProgram;
    signal.fromHook = in.fromHook;

    // 9. Test roads play at once.
    if (in.bypassPolicy) {
        playGlow(signal);
        return;
    }

    // 10. Asleep or locked: held until the machine is awake and unlocked, beside what else the user must see.
    if (external && isSystemAsleepOrLocked()) {
        sleepDeferredSignals_.admit(signal);
        recordLastSignal(makeRecord(agent, label, in.event, paletteName, finalSurfaces, DeliveryOutcome::deferred,
                                    in.session, std::string("Held while this computer is asleep or locked")));
        return;
    }

    // 11. A presentation or meeting in front, in the quiet cadence.
    if (prefs().cadence == SignalCadence::focusQuiet && isPresentingOrInMeeting()) {
        pending_ = signal;
        recordLastSignal(makeRecord(agent, label, in.event, paletteName, finalSurfaces, DeliveryOutcome::deferred,
                                    in.session, note));
        startFocusTimer();
        return;
    }

    // 12. Play.
    playGlow(signal);
}

// ---- Deferral ----

void ProStore::startFocusTimer() {
    if (focusTimer_) return;
    focusTimer_ = tasks_.every(
        kFocusIntervalSeconds, [this]() { focusTick(); }, kFocusToleranceSeconds);
}

void ProStore::stopFocusTimer() {
    if (!focusTimer_) return;
    tasks_.cancel(focusTimer_);
    focusTimer_ = 0;
}

void ProStore::focusTick() {
    if (!pending_) {
        stopFocusTimer();
        return;
    }
    if (isPresentingOrInMeeting()) return;
    PendingSignal signal = std::move(*pending_);
    pending_.reset();
    stopFocusTimer();
    playGlow(signal);
}

// ---- Play step ----

void ProStore::playGlow(const PendingSignal& signal) {
    const bool external = signal.origin == SignalOrigin::external;
    if (external && isDemoHolding()) stopDemo();

    HoldSignature signature{signal.agentKey, signal.event,    signal.paletteID,
                            signal.colors,   signal.surfaces, prefs().displayTarget};

    // An identical held "done" glow is refreshed instead of replayed.
    if (external && signal.event == VeskEventKind::done && signal.holdUntilFocused && hold_->isHolding() &&
        deps_.playback->isActive() && hold_->signature() == signature) {
        lastExternalDoneAt_ = now();
        if (signal.fromHook) confirmDelivery(signal);
        recordLastSignal(makeRecord(signal.agent, signal.agentLabel, VeskEventKind::done, signal.paletteName,
                                    signal.surfaces, DeliveryOutcome::delivered, signal.session, signal.warningNote));
        return;
    }

    hold_->release();

    const std::vector<std::string> colors =
        signal.colors ? *signal.colors : paletteColors(signal.paletteID, prefs().customColors);

    GlowOptions options({
        .colorHex = colors.empty() ? std::string(kFallbackColor) : colors.front(),
        .colors = colors,
        .durationMs = signal.durationMs,
        .cornerRadius = 18,
        .display = prefs().displayTarget,
        .hold = signal.holdUntilFocused,
        .agent = signal.agentKey,
        .motionStyle = signal.event == VeskEventKind::approval ? AuraMotionStyle::approval
                       : signal.event == VeskEventKind::error  ? AuraMotionStyle::error
                                                               : AuraMotionStyle::completion,
        .hapticsEnabled = signal.hapticsEnabled,
        .shape = signal.surfaces.empty()                           ? AuraShape::bezel
                 : signal.surfaces.front() == AuraSurface::notch   ? AuraShape::notch
                 : signal.surfaces.front() == AuraSurface::pointer ? AuraShape::pointer
                                                                   : AuraShape::bezel,
        .surfaces = signal.surfaces,
        .targetWindowID =
            studioWindowTarget(signal.surfaces, signal.origin, signal.bundleIdentifier, signal.termProgram),
    });

    CompanionSignalPacket packet;
    packet.id = newUUID();
    packet.agent = signal.agentKey;
    packet.event = raw(signal.event);
    packet.paletteID = signal.paletteID;
    packet.colors = colors;
    packet.durationMs = static_cast<int>(signal.durationMs);
    packet.sentAtEpoch = wallNow();
    packet.senderMacName = macDisplayName();
    packet.session = signal.session;
    hold_->setPacket((signal.holdUntilFocused && !signal.pointerHolds) ? std::optional(packet.id) : std::nullopt);

    bool noPhone = true;
    if ((prefs().mirrorToPhone || signal.mirrorOverride) && isCompanionEnabled()) {
        deps_.cloudMirror->publish(packet);
        const int reached =
            deps_.companion->broadcast(packet, signal.awaitCompanionDiscovery ? kDiscoveryWaitSeconds : 0.0);
        noPhone = reached == 0;
    }

    const std::string deliveryToken = newUUID();
    activeDeliveryToken_ = deliveryToken;
    const std::uint64_t generation = ++glowGeneration_;
    // The engine calls back later, possibly after the store is gone.
    QPointer<ProStore> self(this);
    auto onUnavailable = [self, signal, deliveryToken, generation]() {
        if (!self) return;
        self->glowUnavailable(signal, deliveryToken);
        self->glowEnded(generation);
    };

    bool started = false;
    if (signal.holdUntilFocused) {
        const std::uint64_t holdToken = hold_->prepare();
        started = deps_.playback->play(
            options, true, signal.pointerHolds,
            [self, holdToken, generation]() {
                if (!self) return;
                self->hold_->completed(holdToken);
                self->glowEnded(generation);
            },
            onUnavailable, signal.pointerHolds ? kInteractionHoldLimitSeconds : kFocusHoldLimitSeconds);
        if (started) hold_->started(signature, !signal.pointerHolds);
    } else {
        started = deps_.playback->play(
            options, false, false,
            [self, generation]() {
                if (self) self->glowEnded(generation);
            },
            onUnavailable, kFocusHoldLimitSeconds);
    }

    recordLastSignal(makeRecord(signal.agent, signal.agentLabel, signal.event, signal.paletteName, signal.surfaces,
                                started ? DeliveryOutcome::delivered : DeliveryOutcome::unavailable, signal.session,
                                signal.warningNote));

    if (!started) {
        hold_->setPacket(std::nullopt);
        hold_->cancelAckPoll();
        showToast(kUnavailableToast);
        glowEnded(generation);
        return;
    }

    if (external && signal.event == VeskEventKind::done) lastExternalDoneAt_ = now();
    if (signal.hapticsEnabled) {
        switch (signal.event) {
        case VeskEventKind::done: deps_.desktop->playDoneHaptic(); break;
        case VeskEventKind::approval: deps_.desktop->playTrackpadCue(HapticCue::approval); break;
        case VeskEventKind::error: deps_.desktop->playTrackpadCue(HapticCue::error); break;
        }
    }
    tasks_.after(kConfirmDelaySeconds, [this, signal, deliveryToken]() {
        if (activeDeliveryToken_ == deliveryToken) confirmDelivery(signal);
    });
    if (noPhone && signal.mirrorOverride) {
        showToast(signal.awaitCompanionDiscovery
                      ? "Glow shown on this computer · Looking for your iPhone on Wi-Fi…"
                      : "Glow shown on this computer · No iPhone running Vivad Ozuv found on Wi-Fi.");
    }
}

void ProStore::confirmDelivery(const PendingSignal& signal) {
    if (signal.fromHook) {
        if (signal.agent)
            markAgentHeard(*signal.agent);
        else
            markCustomAgentHeard(signal.agentKey);
    }
    if (signal.origin == SignalOrigin::external && signal.event == VeskEventKind::done) lastExternalDoneAt_ = now();
    markGlowTested();
    if (signal.agent)
        pulseAgentCard(raw(*signal.agent));
    else
        pulseAgentCard(signal.agentKey);
}


void ProStore::glowUnavailable(const PendingSignal& signal, const std::string& deliveryToken) {
    if (activeDeliveryToken_ != deliveryToken) return;
    activeDeliveryToken_.reset();
    hold_->end();
    lastExternalDoneAt_.reset();
    recordLastSignal(makeRecord(signal.agent, signal.agentLabel, signal.event, signal.paletteName, {},
                                DeliveryOutcome::unavailable, signal.session, signal.warningNote));
    if (signal.origin == SignalOrigin::studio) showToast(kUnavailableToast);
}


} // namespace vo
