#pragma once
#include "app/core/AgentRegistry.h"
#include "app/core/CompanionPort.h"
#include "app/core/GlowHold.h"
#include "app/core/HeldSignals.h"
#include "app/core/PreferencesKeeper.h"
#include "app/core/PreviewPlayer.h"
#include "app/core/SignalShapes.h"
#include "app/core/StorePorts.h"
#include "platform/Environment.h"
#include "platform/MediaClock.h"
#include "platform/TaskGroup.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace vo {

// The objects the road works with; they outlive it.
struct SignalRoadParts {
    PreferencesKeeper& prefs;
    AgentRegistry& agents;
    GlowHold& hold;
    PreviewPlayer& previews;
    GlowPlaybackPort& playback;
    DesktopPort& desktop;
    CompanionBroadcasterPort& companion;
    CloudMirrorPort& cloudMirror;
    TaskScheduler& scheduler;
    const MediaClock& clock;
};

// What the road asks of the store around it.
struct SignalRoadHost {
    // Every outcome ends as the record of the last signal.
    std::function<void(LastSignal)> record;
    std::function<void(const std::string&)> toast;
    // A hook's glow of a built-in agent or a harness was shown (it is verified, maybe live for the first time).
    std::function<void(StudioAgent)> agentHeard;
    std::function<void(const std::string& key)> customAgentHeard;
    // A glow was shown: the setup's test step is done.
    std::function<void()> glowTested;
    // Whether the latest glow the road played could show (false: no compositing manager or no OpenGL).
    std::function<void(bool)> glowShown;
    // This computer's name as the phone shows it.
    std::function<std::string()> senderName;
    std::function<double()> wallNow; // seconds since 1970
    // The studio window's number for window-surface glows of studio origin (0 or none when closed).
    std::function<std::optional<std::uint32_t>()> studioWindowNumber;
    std::function<bool()> companionEnabled;
    // Awake and unlocked again: the phone link picks up where it was.
    std::function<void()> companionAwake;
    std::function<Environment()> environment;
};

// The road of a signal inside the application: a URL's request is checked, turned into the delivery policy's
// inputs and resolved into one PendingSignal, which is muted, deferred (a meeting in front, or asleep or locked),
// or played: the glow handed to the engine, mirrored to the phone, held until looked at, and recorded. Every
// outcome is recorded as the last signal.
class SignalRoad : public QObject {
    Q_OBJECT
public:
    SignalRoad(SignalRoadParts parts, SignalRoadHost host, QObject* parent = nullptr);

    // Intake: a signal is delivered, a clear withdraws glows.
    void receive(const SignalRequest& request);
    void clear(const ClearRequest& request);

    // The delivery policy and the play step.
    void deliver(const SignalDelivery& delivery);
    void play(const PendingSignal& signal);
    // A preview glow takes the place of whatever glowed; signals still held from a lock wait until it has ended.
    bool playPreview(const GlowOptions& options);
    // The held glow goes (faded).
    void dismissHold();
    // The application ends: the glow goes at once.
    void stopOnTerminate();

    // Sleep, lock, wake and unlock. Sleep and lock are separate states: deferred signals and a paused hold come
    // back only when the machine is awake and unlocked.
    void systemWillSleep();
    void systemDidWake();
    void screenDidLock();
    void screenDidUnlock();

    // The signal waiting for a meeting or presentation to end.
    const std::optional<PendingSignal>& pending() const { return pending_; }
    const HeldSignals<PendingSignal>& sleepDeferred() const { return sleepDeferred_; }
    bool hasFocusTimer() const { return focusTimer_ != 0; }
    void startFocusTimer();
    void focusTick();
    bool isAsleepOrLocked() const { return asleep_ || locked_; }

    // The user switched glows off: a signal waiting for a meeting goes.
    void dropMeetingWait();
    // The cadence changed: its spacing starts anew; a signal held back for a meeting is dropped unless the new
    // cadence still waits for meetings (one held for sleep or lock is never touched here).
    void cadenceChanged(SignalCadence cadence);
    // Back to the first run: nothing waits, nothing is spaced.
    void reset();

    std::optional<std::string> agentForBundle(const std::string& agentKey,
                                              const std::optional<std::string>& bundleIdentifier) const;
    std::optional<std::uint32_t> studioWindowTarget(const std::vector<AuraSurface>& surfaces, SignalOrigin origin,
                                                    const std::optional<std::string>& bundleIdentifier,
                                                    const std::optional<std::string>& termProgram) const;
    bool isPresentingOrInMeeting() const;
    // The studio window comes and goes after the road is made: the application names it here.
    void setStudioWindowNumber(std::function<std::optional<std::uint32_t>()> number) {
        host_.studioWindowNumber = std::move(number);
    }

private:
    const ProPreferences& prefs() const { return parts_.prefs.value(); }
    double now() const { return parts_.clock.now(); }
    void record(LastSignal record) { host_.record(std::move(record)); }
    void recordOf(std::optional<StudioAgent> agent, const std::string& label, VeskEventKind event,
                  const std::string& paletteName, SurfaceList surfaces, DeliveryOutcome outcome,
                  const std::optional<std::string>& session, const std::optional<std::string>& note);
    void recordOf(const PendingSignal& signal, DeliveryOutcome outcome, SurfaceList surfaces);
    void stopFocusTimer();
    void enterQuiet();
    void leaveQuiet();
    // Plays the next signal held while asleep or locked, unless the machine is quiet again.
    void playNextHeldSignal();
    void glowEnded(std::uint64_t generation);
    void confirmDelivery(const PendingSignal& signal);
    void glowUnavailable(const PendingSignal& signal, const std::string& deliveryToken);

    SignalRoadParts parts_;
    SignalRoadHost host_;
    TaskGroup tasks_;
    std::optional<PendingSignal> pending_;
    TaskScheduler::Handle focusTimer_ = 0;
    bool asleep_ = false;
    bool locked_ = false;
    HeldSignals<PendingSignal> sleepDeferred_;
    // Changes with every glow started: a glow that ends while it is still the latest lets the next held signal
    // play.
    std::uint64_t glowGeneration_ = 0;
    std::optional<double> lastExternalDoneAt_; // monotonic seconds
    std::optional<std::string> activeDeliveryToken_;
};

} // namespace vo
