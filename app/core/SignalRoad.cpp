/*
 * Carries a signal from its request to a glow on screen, a wait, or a record of why neither
 * happened. `receive` does the agent bookkeeping and passes a delivery to `deliver`, which applies
 * muting, palette and surfaces and then plays the signal or holds it. Signals wait in two places:
 * `sleepDeferred_` for sleep or lock, and the single slot `pending_` for the end of a meeting,
 * watched by the focus timer. `play` gives each glow a delivery token and a generation number, by
 * which later callbacks tell whether they still concern the current glow. When that glow ends,
 * `glowEnded` brings up the next held signal.
 */
#include "app/core/SignalRoad.h"

#include "app/core/AgentPalettes.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"
#include "app/core/StoreInternal.h"
#include "app/core/StringHelpers.h"
#include "engine/OverlayEtiquette.h"

#include <QPointer>

namespace vo {

using namespace store;

// `tasks_` is made from `parts_`, so `parts_` must be declared before it in the class: members are
// initialised in order of declaration.
SignalRoad::SignalRoad(SignalRoadParts parts, SignalRoadHost host, QObject* parent)
    : QObject(parent), parts_(parts), host_(std::move(host)), tasks_(parts_.scheduler) {}

void SignalRoad::recordOf(std::optional<StudioAgent> agent, const std::string& label, VeskEventKind event,
                          const std::string& paletteName, SurfaceList surfaces, DeliveryOutcome outcome,
                          const std::optional<std::string>& session, const std::optional<std::string>& note) {
    record(lastSignalRecord(agent, label, event, paletteName, std::move(surfaces), outcome, session, note,
                            host_.wallNow()));
}

void SignalRoad::recordOf(const PendingSignal& signal, DeliveryOutcome outcome, SurfaceList surfaces) {
    record(lastSignalRecord(signal, outcome, std::move(surfaces), host_.wallNow()));
}

// ---- Where a glow goes ----

std::optional<std::string> SignalRoad::agentForBundle(const std::string& agentKey,
                                                      const std::optional<std::string>& bundleIdentifier) const {
    return agentBundleIdentifier(agentKey, bundleIdentifier);
}

bool SignalRoad::isPresentingOrInMeeting() const {
    const Environment env = host_.environment ? host_.environment() : processEnvironment();
    // The system query is passed as a callback, leaving `OverlayEtiquette` to decide whether to
    // make it. The meeting check runs only when this one says no.
    if (OverlayEtiquette::isPresenting(env, [this] { return parts_.desktop.isPresentingSystem(); })) return true;
    const auto bundle = parts_.desktop.frontmostBundleIdentifier();
    return bundle && isMeetingApplication(*bundle);
}

// Picks the window a glow is tied to. None means that the surfaces call for no window or that the
// pointer's optional lookup found none; 0 means a window surface was asked for but no window was
// found.
std::optional<std::uint32_t> SignalRoad::studioWindowTarget(const std::vector<AuraSurface>& surfaces,
                                                            SignalOrigin origin,
                                                            const std::optional<std::string>& bundleIdentifier,
                                                            const std::optional<std::string>& termProgram) const {
    if (containsSurface(surfaces, AuraSurface::window)) {
        if (origin == SignalOrigin::studio && host_.studioWindowNumber) {
            // A missing or zero number for the studio's window falls through to the general choice
            // below.
            if (auto number = host_.studioWindowNumber(); number && *number > 0) return number;
        }
        return parts_.desktop.chooseWindow(bundleIdentifier, termProgram, /*windowRequired=*/true).value_or(0u);
    }
    if (origin == SignalOrigin::external && containsSurface(surfaces, AuraSurface::pointer))
        return parts_.desktop.chooseWindow(bundleIdentifier, termProgram, /*windowRequired=*/false);
    return std::nullopt;
}

// ---- Intake ----

void SignalRoad::receive(const SignalRequest& s) {
    if (!s.event) {
        const std::string note = "Unknown event '" + s.rejectedEventWord + "' — signal ignored";
        // A record needs an event kind, so an unrecognised word is filed under `done` with the
        // outcome `unavailable`; the note carries the word itself.
        recordOf(s.agent, signalAgentLabel(s.agentKey, s.agent, prefs().customAgents), VeskEventKind::done,
                 paletteDisplayName(prefs().selectedPaletteID), {}, DeliveryOutcome::unavailable, s.session, note);
        // On screen the word from outside keeps its direction to itself; the record keeps the plain note.
        host_.toast("Unknown event '" + isolated(s.rejectedEventWord) + "' — signal ignored");
        return;
    }
    const VeskEventKind event = *s.event;

    std::optional<std::string> surfaceNote;
    if (s.unknownSurfaceValue) surfaceNote = "Unknown surface '" + *s.unknownSurfaceValue + "' — used your defaults";
    std::optional<std::string> paletteNote;
    if (s.unknownPaletteValue) {
        // Names the palette the event's rule gives for this agent, as the value from the URL was
        // not usable.
        paletteNote = "Unknown palette '" + *s.unknownPaletteValue + "' — used " +
                      paletteDisplayName(rulePaletteID(prefs(), event, s.agent));
    }

    // Runs before `deliver`, which looks a custom agent up by its slug: registered afterwards, a
    // new agent would have its first signal resolved without its entry.
    if (s.agent) {
        if (s.fromHook) parts_.agents.noteHookSignal(*s.agent);
    } else {
        parts_.agents.registerFromURL(s.agentKey, s.name, s.palette, s.colors, s.fromHook);
    }

    deliver(SignalDelivery::of(s, event, joinNotes({surfaceNote, paletteNote})));
}

void SignalRoad::clear(const ClearRequest& request) {
    if (!request.fromHook) {
        // Both waiting places are emptied before the glow is dismissed. If the dismissal ends the
        // glow through its callback, `glowEnded` would otherwise play the next held signal.
        pending_.reset();
        sleepDeferred_.clear();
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
    // A queued approval is withdrawn too, or it would light up after waking although its question
    // has been answered or dropped.
    sleepDeferred_.dropIf(
        [&](const PendingSignal& held) { return held.event == VeskEventKind::approval && matches(held.agentKey); });
    if (const auto& held = parts_.hold.signature();
        held && held->event == VeskEventKind::approval && matches(held->agentKey)) {
        dismissHold();
    }
}

// ---- Delivery policy ----

void SignalRoad::deliver(const SignalDelivery& in) {
    // 1. The agent.
    const std::optional<StudioAgent> agent = studioAgentForKey(in.agentKey);
    std::string resolvedKey;
    std::optional<CustomAgent> custom;
    if (agent) {
        resolvedKey = raw(*agent);
    } else {
        const std::string slug = agentSlug(in.agentKey);
        if (!slug.empty()) custom = parts_.agents.customAgent(slug);
        // The key stored with the signal is the built-in raw value, the custom agent's own id, or
        // the trimmed lower-cased text when neither is known.
        resolvedKey = custom ? custom->id : trimmedLowercased(in.agentKey);
    }

    // 2. Label and rule.
    const std::string label = signalAgentLabel(in.agentKey, agent, prefs().customAgents);
    const EventRule rule = eventRuleOf(prefs(), in.event);

    // 3. Muting.
    if (!in.bypassPolicy) {
        // The pause and the event's rule come before the cadence and apply to any origin, unless
        // the delivery bypasses policy.
        if (auto mute = pauseOrRuleMute(prefs(), rule, in.event)) {
            recordOf(agent, label, in.event, paletteDisplayName(rulePaletteID(prefs(), in.event, agent)), {},
                     DeliveryOutcome::muted, in.session, joinNotes({in.urlNote, mute}));
            return;
        }
        // Only "done" from outside is thinned out by the cadence, so approvals, errors and the
        // studio's own signals pass. `sinceLastDone` is none when no earlier time is remembered.
        if (in.origin == SignalOrigin::external && in.event == VeskEventKind::done) {
            const auto sinceLastDone = lastExternalDoneAt_ ? std::optional(now() - *lastExternalDoneAt_) : std::nullopt;
            if (auto mute = cadenceMute(prefs().cadence, in.delegated, sinceLastDone)) {
                recordOf(agent, label, VeskEventKind::done, paletteDisplayName(prefs().selectedPaletteID), {},
                         DeliveryOutcome::muted, in.session, mute);
                return;
            }
        }
    }

    // 4. Palette and colours.
    const PaletteResolution palette =
        resolveSignalPalette(prefs(), rule, in.colors, in.palette, agent, custom, in.agentKey);

    // 5. Surfaces.
    const SurfaceResolution resolved = resolveSurfaces(
        requestedSurfaces(in.surfaces ? surfaceSet(*in.surfaces) : rule.surfaces),
        effectiveActiveSurfaces(prefs(), parts_.desktop.anyScreenHasNotch()), prefs().hasCompletedOnboarding, in.event);
    const SurfaceList& finalSurfaces = resolved.surfaces;
    const std::optional<std::string> note = joinNotes({in.urlNote, resolved.note});

    // 6. The palette's name.
    const std::string paletteName = paletteDisplayName(palette.paletteID);

    // 7. Nothing to light.
    if (finalSurfaces.empty()) {
        recordOf(agent, label, in.event, paletteName, {}, DeliveryOutcome::noSurface, in.session, note);
        // Only the studio gets a toast, as its user has just asked for the glow. A signal from
        // outside leaves a record alone.
        if (in.origin == SignalOrigin::studio) host_.toast(kNoSurfaceToast);
        return;
    }

    // 8. The resolved signal.
    const bool external = in.origin == SignalOrigin::external;
    PendingSignal signal;
    signal.agent = agent;
    signal.agentKey = resolvedKey;
    signal.agentLabel = label;
    signal.event = in.event;
    signal.paletteID = palette.paletteID;
    signal.colors = palette.colors;
    signal.paletteName = paletteName;
    signal.surfaces = finalSurfaces;
    // A duration sent with the signal wins, then the global one if the delivery asks for global
    // defaults, then the rule's.
    signal.durationMs = in.durationMs ? *in.durationMs : (in.useGlobalDefaults ? prefs().durationMs : rule.durationMs);
    // The global haptics switch is needed in every case; global defaults only lift the rule's own
    // switch.
    signal.hapticsEnabled = prefs().hapticsEnabled && (in.useGlobalDefaults || rule.hapticsEnabled);
    signal.origin = in.origin;
    signal.mirrorOverride = in.mirrorOverride;
    signal.awaitCompanionDiscovery = in.awaitCompanionDiscovery;
    // Only signals from outside hold. A window glow does so if its rule says so, a pointer glow
    // regardless of the rule: with the rule off, window and pointer together still hold, window
    // alone does not.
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
        play(signal);
        return;
    }

    // 10. Asleep or locked: held until the machine is awake and unlocked, beside what else the user must see.
    if (external && isAsleepOrLocked()) {
        sleepDeferred_.admit(signal);
        recordOf(agent, label, in.event, paletteName, finalSurfaces, DeliveryOutcome::deferred, in.session,
                 std::string("Held while this computer is asleep or locked"));
        return;
    }

    // 11. A presentation or meeting in front, in the quiet cadence.
    if (prefs().cadence == SignalCadence::focusQuiet && isPresentingOrInMeeting()) {
        // There is one slot, so a newer signal takes the place of the one waiting. The timer then
        // needs no restart if it is already running.
        pending_ = signal;
        recordOf(agent, label, in.event, paletteName, finalSurfaces, DeliveryOutcome::deferred, in.session, note);
        startFocusTimer();
        return;
    }

    // 12. Play.
    play(signal);
}

// ---- Deferral ----

void SignalRoad::startFocusTimer() {
    // A zero handle means no timer, so repeated calls keep the one that runs.
    if (focusTimer_) return;
    focusTimer_ = tasks_.every(
        kFocusIntervalSeconds, [this]() { focusTick(); }, kFocusToleranceSeconds);
}

void SignalRoad::stopFocusTimer() {
    if (!focusTimer_) return;
    tasks_.cancel(focusTimer_);
    focusTimer_ = 0;
}

void SignalRoad::focusTick() {
    if (!pending_) {
        stopFocusTimer();
        return;
    }
    // The timer stays on and asks again at the next tick.
    if (isPresentingOrInMeeting()) return;
    // The slot and the timer are cleared before playing. If the glow fails to start, `play`
    // reaches `playNextHeldSignal`, which may fill the slot and start the timer again; clearing
    // afterwards would lose that signal.
    PendingSignal signal = std::move(*pending_);
    pending_.reset();
    stopFocusTimer();
    play(signal);
}

void SignalRoad::dropMeetingWait() {
    pending_.reset();
    stopFocusTimer();
}

void SignalRoad::cadenceChanged(SignalCadence cadence) {
    // The next "done" is not measured against one that arrived under the old cadence.
    lastExternalDoneAt_.reset();
    if (cadence != SignalCadence::focusQuiet) dropMeetingWait();
}

// Forgets what waits and when the last "done" came, but leaves a glow on screen alone and keeps
// the sleep and lock flags, which describe the machine.
void SignalRoad::reset() {
    pending_.reset();
    sleepDeferred_.clear();
    lastExternalDoneAt_.reset();
    stopFocusTimer();
}

// ---- Play step ----

void SignalRoad::play(const PendingSignal& signal) {
    const bool external = signal.isExternal();
    if (external && parts_.previews.isDemoHolding()) parts_.previews.stopDemo();

    const HoldSignature signature = holdSignatureOf(signal, prefs().displayTarget);

    // An identical held "done" glow is refreshed instead of replayed.
    if (external && signal.event == VeskEventKind::done && signal.holdUntilFocused && parts_.hold.isHolding() &&
        parts_.playback.isActive() && parts_.hold.signature() == signature) {
        lastExternalDoneAt_ = now();
        if (signal.fromHook) confirmDelivery(signal);
        recordOf(signal, DeliveryOutcome::delivered, signal.surfaces);
        return;
    }

    // From here a new glow replaces the old, so the old hold is let go before anything is set up
    // for the new one.
    parts_.hold.release();

    const std::vector<std::string> colors =
        signal.colors ? *signal.colors : paletteColors(signal.paletteID, prefs().customColors);
    const GlowOptions options =
        glowOptionsOf(signal, colors, prefs().displayTarget,
                      studioWindowTarget(signal.surfaces, signal.origin, signal.bundleIdentifier, signal.termProgram));
    const CompanionSignalPacket packet = packetOf(signal, newUUID(), colors, host_.wallNow(), host_.senderName());
    // Set for every new glow, also to none, so that a packet id from an earlier glow cannot
    // linger.
    parts_.hold.setPacket(signal.phoneMayEndHold() ? std::optional(packet.id) : std::nullopt);

    // Stays true when nothing is broadcast at all; only a broadcast that reached at least one
    // device clears it. The cloud copy does not count.
    bool noPhone = true;
    if ((prefs().mirrorToPhone || signal.mirrorOverride) && host_.companionEnabled()) {
        parts_.cloudMirror.publish(packet);
        const int reached =
            parts_.companion.broadcast(packet, signal.awaitCompanionDiscovery ? kDiscoveryWaitSeconds : 0.0);
        noPhone = reached == 0;
    }

    const std::string deliveryToken = newUUID();
    // The token ties the delayed confirmation and a report of failure to this delivery; the
    // generation decides who may start the next held signal. Both are set before playback is
    // asked, so that a callback made during that call already matches.
    activeDeliveryToken_ = deliveryToken;
    const std::uint64_t generation = ++glowGeneration_;
    // The engine calls back later, possibly after the road is gone.
    QPointer<SignalRoad> self(this);
    auto onUnavailable = [self, signal, deliveryToken, generation]() {
        if (!self) return;
        // The failure is handled first. `glowEnded` may play another signal and replace the token,
        // and `glowUnavailable` would then take this report for a stale one and skip it.
        self->glowUnavailable(signal, deliveryToken);
        self->glowEnded(generation);
    };

    bool started = false;
    if (signal.holdUntilFocused) {
        // The token is fetched before playback starts because the completion callback has to quote
        // it, telling the hold which glow has finished.
        const std::uint64_t holdToken = parts_.hold.prepare();
        started = parts_.playback.play(
            options, true, signal.pointerHolds,
            [self, holdToken, generation]() {
                if (!self) return;
                self->parts_.hold.completed(holdToken);
                self->glowEnded(generation);
            },
            onUnavailable, signal.pointerHolds ? kInteractionHoldLimitSeconds : kFocusHoldLimitSeconds);
        // The signature is handed over only when playback has accepted the glow, so a failed start
        // is not registered as a hold.
        if (started) parts_.hold.started(signature, !signal.pointerHolds);
    } else {
        started = parts_.playback.play(
            options, false, false,
            [self, generation]() {
                if (self) self->glowEnded(generation);
            },
            onUnavailable, kFocusHoldLimitSeconds);
    }

    recordOf(signal, started ? DeliveryOutcome::delivered : DeliveryOutcome::unavailable, signal.surfaces);
    if (host_.glowShown) host_.glowShown(started);

    if (!started) {
        // A failed start leaves no glow for the phone to end, so its packet and polling go.
        // Calling `glowEnded` by hand lets the held signals move on instead of being stuck behind
        // this one.
        parts_.hold.setPacket(std::nullopt);
        parts_.hold.cancelAckPoll();
        host_.toast(kUnavailableToast);
        glowEnded(generation);
        return;
    }

    if (external && signal.event == VeskEventKind::done) lastExternalDoneAt_ = now();
    if (signal.hapticsEnabled) {
        switch (signal.event) {
        case VeskEventKind::done: parts_.desktop.playDoneHaptic(); break;
        case VeskEventKind::approval: parts_.desktop.playTrackpadCue(HapticCue::approval); break;
        case VeskEventKind::error: parts_.desktop.playTrackpadCue(HapticCue::error); break;
        }
    }
    // By then the glow may have been replaced, dismissed or reported unavailable. In each case the
    // token has changed or gone, and nothing is confirmed.
    tasks_.after(kConfirmDelaySeconds, [this, signal, deliveryToken]() {
        if (activeDeliveryToken_ == deliveryToken) confirmDelivery(signal);
    });
    // Only a delivery that asked for the phone explicitly is told that none was reached; ordinary
    // mirroring stays quiet.
    if (noPhone && signal.mirrorOverride) {
        host_.toast(signal.awaitCompanionDiscovery
                        ? "Glow shown on this computer · Looking for your iPhone on Wi-Fi…"
                        : "Glow shown on this computer · No iPhone running Vivad Ozuv found on Wi-Fi.");
    }
}

bool SignalRoad::playPreview(const GlowOptions& options) {
    constexpr double kPreviewHoldLimitSeconds = 120.0;
    // Taking a generation makes the preview the current glow: the end of an earlier one no longer
    // starts held signals, the end of the preview does.
    const std::uint64_t generation = ++glowGeneration_;
    QPointer<SignalRoad> self(this);
    auto ended = [self, generation]() {
        if (self) self->glowEnded(generation);
    };
    const bool started = parts_.playback.play(options, false, false, ended, ended, kPreviewHoldLimitSeconds);
    // Held signals must go on even when the preview could not be shown.
    if (!started) glowEnded(generation);
    return started;
}

void SignalRoad::confirmDelivery(const PendingSignal& signal) {
    if (signal.fromHook) {
        if (signal.agent)
            host_.agentHeard(*signal.agent);
        else
            host_.customAgentHeard(signal.agentKey);
    }
    // `play` set the time at the start; a confirmed glow sets it again, so the cadence counts from
    // the later moment.
    if (signal.isExternal() && signal.event == VeskEventKind::done) lastExternalDoneAt_ = now();
    host_.glowTested();
    parts_.agents.pulse(signal.agent ? raw(*signal.agent) : signal.agentKey);
}

void SignalRoad::glowUnavailable(const PendingSignal& signal, const std::string& deliveryToken) {
    // A report for a glow that was replaced or dismissed must not end the hold of the current one.
    if (activeDeliveryToken_ != deliveryToken) return;
    activeDeliveryToken_.reset();
    parts_.hold.end();
    // A "done" that was not shown should not mute the one after it, so the cadence starts afresh.
    lastExternalDoneAt_.reset();
    recordOf(signal, DeliveryOutcome::unavailable, {});
    if (host_.glowShown) host_.glowShown(false);
    if (signal.origin == SignalOrigin::studio) host_.toast(kUnavailableToast);
}

void SignalRoad::dismissHold() {
    parts_.hold.end();
    // Cleared before playback is told, so a confirmation still due, or a failure reported during
    // the dismissal, no longer matches.
    activeDeliveryToken_.reset();
    parts_.playback.dismissActive(true);
}

void SignalRoad::stopOnTerminate() {
    parts_.hold.end();
    parts_.playback.dismissActive(false);
}

// ---- Sleep, lock, wake ----

void SignalRoad::systemWillSleep() {
    // Sleep and lock have a flag each because they overlap: after sleep and then lock, waking
    // clears `asleep_` but `locked_` still holds everything back until the unlock.
    asleep_ = true;
    enterQuiet();
}

void SignalRoad::screenDidLock() {
    locked_ = true;
    enterQuiet();
}

void SignalRoad::systemDidWake() {
    asleep_ = false;
    leaveQuiet();
}

void SignalRoad::screenDidUnlock() {
    locked_ = false;
    leaveQuiet();
}

// Runs once for sleep and again for lock, so its steps must bear repeating. The signal in
// `pending_` is kept; just its timer stops.
void SignalRoad::enterQuiet() {
    parts_.previews.stopDemo();
    parts_.hold.cancelAckPoll();
    stopFocusTimer();
    parts_.playback.pauseForSleep();
}

void SignalRoad::leaveQuiet() {
    // Still asleep or still locked: nothing comes back yet (never onto the lock screen).
    if (isAsleepOrLocked()) return;
    parts_.playback.resumeAfterWake();
    parts_.hold.resumeAckPoll();

    // Signals held during sleep go first. With none of them, the one waiting for a meeting to end
    // gets its timer back and is checked at once, not a full interval later.
    if (!sleepDeferred_.empty()) {
        playNextHeldSignal();
    } else if (pending_) {
        startFocusTimer();
        focusTick();
    }

    if (host_.companionEnabled()) host_.companionAwake();
}

void SignalRoad::playNextHeldSignal() {
    if (isAsleepOrLocked() || sleepDeferred_.empty()) return;
    // Takes one signal only. With three held, the first plays now and the end of each glow brings
    // the next through `glowEnded`.
    PendingSignal signal = sleepDeferred_.takeFront();
    if (prefs().cadence == SignalCadence::focusQuiet && isPresentingOrInMeeting()) {
        // The rest waits behind it: the glow the focus timer plays carries on with them when it ends.
        pending_ = std::move(signal);
        startFocusTimer();
        return;
    }
    play(signal);
}

void SignalRoad::glowEnded(std::uint64_t generation) {
    // A glow that a newer one replaced hands nothing on: the newer one does when it ends.
    if (generation != glowGeneration_) return;
    playNextHeldSignal();
}

} // namespace vo
