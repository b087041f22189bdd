#pragma once
// Fakes of the store's services and a fixture that builds a store over them with a fake clock.
#include "app/core/ProStore.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeDesktopOpener.h"
#include "platform/fakes/FakeLoginItem.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vo::test {

// Ends glows as the engine's playback controller does: a glow ended at once (dismissed without a fade, stopped by
// sleep, or replaced while paused) runs its completion before the call returns; a faded or replaced glow runs it
// when its fade has ended, which is at the next play or pause, or when a test calls finishFades().
class FakePlayback final : public GlowPlaybackPort {
public:
    using Call = GlowPlayRequest;
    std::vector<Call> plays;
    bool answer = true;
    bool active = false;
    bool paused = false;
    int fadedDismissals = 0;
    int immediateDismissals = 0;
    int pauses = 0;
    int resumes = 0;

    bool isActive() const override { return active; }
    bool play(const GlowOptions& options, bool holdUntilFocused, bool interactionHold, std::function<void()> onComplete,
              std::function<void()> onUnavailable, double maxHoldSeconds) override {
        finishFades();
        fadeCurrent();
        // The old glow's end may have started another one: it is replaced like any other.
        fadeCurrent();
        plays.push_back({options, holdUntilFocused, interactionHold, std::move(onComplete), std::move(onUnavailable),
                         maxHoldSeconds});
        ended_.push_back(!answer);
        if (answer) current_ = plays.size() - 1;
        active = answer;
        paused = false;
        return answer;
    }
    void dismissActive(bool fade) override {
        if (!active) return;
        (fade ? fadedDismissals : immediateDismissals)++;
        if (fade)
            fadeCurrent();
        else
            endCurrent();
    }
    void pauseForSleep() override {
        ++pauses;
        finishFades();
        if (!active) return;
        if (current_ && plays[*current_].options.hold)
            paused = true;
        else
            endCurrent();
    }
    void resumeAfterWake() override {
        ++resumes;
        paused = false;
    }
    // The engine ends the latest glow by itself (fade-out finished, focus, interaction or the limit).
    void completeLatest() {
        if (plays.empty()) return;
        if (current_ == plays.size() - 1) {
            current_.reset();
            active = false;
            paused = false;
        }
        end(plays.size() - 1);
    }
    // The store these glows were played for is gone: none of them ends into anything any more, as when the process
    // that played them ended. The record of what was played stays.
    void forgetGlows() {
        ended_.assign(plays.size(), true);
        current_.reset();
        fading_.clear();
        active = false;
        paused = false;
    }
    // Forgets the glows and their record, so that a test counts plays afresh.
    void clear() {
        plays.clear();
        forgetGlows();
    }
    // Every glow still fading out has faded.
    void finishFades() {
        const std::vector<size_t> fading = std::exchange(fading_, {});
        for (size_t index : fading) end(index);
    }

private:
    void end(size_t index) {
        if (ended_[index]) return;
        ended_[index] = true;
        // A copy: the completion may play again, which grows `plays`.
        auto onComplete = plays[index].onComplete;
        if (onComplete) onComplete();
    }
    void endCurrent() {
        if (!current_) return;
        const size_t index = *std::exchange(current_, std::nullopt);
        active = false;
        paused = false;
        end(index);
    }
    // A paused glow has no frames to fade with: it ends at once.
    void fadeCurrent() {
        if (!current_) return;
        if (paused) {
            endCurrent();
            return;
        }
        fading_.push_back(*std::exchange(current_, std::nullopt));
        active = false;
    }

    std::optional<size_t> current_;
    std::vector<size_t> fading_;
    std::vector<bool> ended_;
};

class FakeDesktop final : public DesktopPort {
public:
    int screens = 1;
    bool notch = false;
    bool presenting = false;
    std::optional<std::string> frontmost;
    std::optional<std::uint32_t> window;
    struct WindowQuery {
        std::optional<std::string> bundle;
        std::optional<std::string> term;
        bool required;
    };
    mutable std::vector<WindowQuery> windowQueries;
    int doneHaptics = 0;
    std::vector<HapticCue> cues;
    bool hapticDevice = false;
    std::string localizedName = "Studio Mac";
    std::string hostName = "studio-mac.local";
    std::vector<std::string> icons;
    bool iconExists = true;

    int screenCount() const override { return screens; }
    bool anyScreenHasNotch() const override { return notch; }
    bool isPresentingSystem() const override { return presenting; }
    std::optional<std::string> frontmostBundleIdentifier() const override { return frontmost; }
    std::optional<std::uint32_t> chooseWindow(const std::optional<std::string>& bundleIdentifier,
                                              const std::optional<std::string>& termProgram,
                                              bool windowRequired) const override {
        windowQueries.push_back({bundleIdentifier, termProgram, windowRequired});
        return window;
    }
    void playDoneHaptic() override { ++doneHaptics; }
    void playTrackpadCue(HapticCue cue) override { cues.push_back(cue); }
    bool hasHapticDevice() const override { return hapticDevice; }
    std::string localizedHostName() const override { return localizedName; }
    std::string processHostName() const override { return hostName; }
    bool applyIconImage(const std::string& resourceName) override {
        if (!iconExists) return false;
        icons.push_back(resourceName);
        return true;
    }
};

class FakeHooks final : public HookBridgePort {
public:
    std::vector<StudioAgent> detected;
    std::map<StudioAgent, std::string> paths;
    std::vector<StudioAgent> forgotten;
    std::vector<StudioAgent> detectInstalledAgents() override { return detected; }
    std::optional<std::string> configPath(StudioAgent agent) const override {
        auto it = paths.find(agent);
        if (it == paths.end()) return std::nullopt;
        return it->second;
    }
    void forgetAgentAccess(StudioAgent agent) override {
        forgotten.push_back(agent);
        paths.erase(agent);
    }
    std::string home = "/home/ada";
    std::string abbreviatedPath(const std::string& path) const override {
        if (path.rfind(home + "/", 0) == 0) return "~" + path.substr(home.size());
        return path;
    }
};

class FakeCompanion final : public CompanionBroadcasterPort {
public:
    int browsingStarts = 0;
    int stops = 0;
    int pingAnswer = 0;
    int reach = 0;
    std::vector<std::pair<CompanionSignalPacket, double>> broadcasts;
    bool denied = false;
    std::vector<PairedPhone> paired;
    std::vector<std::string> discovered;
    int ready = 0;
    std::vector<std::string> calls;

    void startBrowsing() override {
        ++browsingStarts;
        calls.push_back("startBrowsing");
    }
    void stop() override {
        ++stops;
        calls.push_back("stop");
    }
    int sendTestPing() override { return pingAnswer; }
    int broadcast(const CompanionSignalPacket& packet, double wait) override {
        broadcasts.emplace_back(packet, wait);
        return reach;
    }
    bool localNetworkDenied() const override { return denied; }
    std::vector<PairedPhone> pairedPhones() const override { return paired; }
    std::vector<std::string> discoveredPhones() const override { return discovered; }
    int readyChannelCount() const override { return ready; }
};

class FakeCloud final : public CloudMirrorPort {
public:
    int starts = 0;
    std::vector<CompanionSignalPacket> published;
    int presenceUpdates = 0;
    int presencePublishes = 0;
    int heartbeatCancels = 0;
    struct Presence {
        std::string macID, macName, version, build;
        int agents;
        std::vector<std::string> surfaces;
    };
    std::optional<Presence> lastPresence;
    std::vector<std::string> fetches;
    std::set<std::string> acked;
    CloudMirrorState mirrorState = CloudMirrorState::unavailableUnsigned;
    CloudSchemaState schema = CloudSchemaState::unknown;
    std::string status = kCloudMirrorUnavailableText;
    std::vector<std::string>* log = nullptr;

    void start() override { ++starts; }
    void publish(const CompanionSignalPacket& packet) override { published.push_back(packet); }
    void updatePresence(const std::string& macID, const std::string& macName, const std::string& version,
                        const std::string& build, int agents, const std::vector<std::string>& surfaces) override {
        ++presenceUpdates;
        lastPresence = Presence{macID, macName, version, build, agents, surfaces};
    }
    void publishPresence() override {
        ++presencePublishes;
        if (log) log->push_back("publishPresence");
    }
    void cancelPresenceHeartbeat() override { ++heartbeatCancels; }
    void fetchAcknowledgedIDs(const std::vector<std::string>& ids,
                              std::function<void(std::vector<std::string>)> done) override {
        std::vector<std::string> answer;
        for (const auto& id : ids) {
            fetches.push_back(id);
            if (acked.count(id)) answer.push_back(id);
        }
        done(answer);
    }
    CloudMirrorState state() const override { return mirrorState; }
    CloudSchemaState schemaState() const override { return schema; }
    std::string statusText() const override { return status; }
};

// A store over fakes with a fake monotonic clock and scheduler. Tests set `initialPrefs` (written as the
// preferences file) before calling makeStore().
class StoreFixture : public ::testing::Test {
public:
    TempDir dir;
    FakeClock clock{5000.0};
    FakeTaskScheduler scheduler{clock};
    double wall = 1.8e9; // seconds since 1970
    FakePlayback playback;
    FakeDesktop desktop;
    FakeHooks hooks;
    FakeCompanion companion;
    FakeCloud cloud;
    // A mirror to use in place of `cloud` (for instance the real one over an in-memory database).
    CloudMirrorPort* cloudPort = nullptr;
    NoUpdater updater;
    FakeLoginItem loginItem;
    FakeDesktopOpener opener;
    AppInfo info;
    Environment environment;
    ScreenEventsBase screenEvents;
    std::optional<ProPreferences> initialPrefs;
    std::unique_ptr<ProStore> store;

    std::filesystem::path prefsPath() const { return dir / "Vivad Ozuv" / "preferences.json"; }
    std::filesystem::path lastSignalPath() const { return dir / "Vivad Ozuv" / "last-signal.json"; }

    // Preferences of a set-up user: onboarding done, bezel and pointer active.
    static ProPreferences setUpPrefs() {
        ProPreferences p = ProPreferences::initialValue();
        p.hasCompletedOnboarding = true;
        p.activeSurfaces = {AuraSurface::bezel, AuraSurface::pointer};
        p.macID = "11111111-2222-3333-4444-555555555555";
        for (auto& [key, rule] : p.eventRules) rule.surfaces = {AuraSurface::bezel};
        return p;
    }

    // The fixture's fakes as the store's services.
    ProStoreDeps storeDeps(GlowPlaybackPort* playbackPort = nullptr) {
        ProStoreDeps deps;
        deps.playback = playbackPort ? playbackPort : &playback;
        deps.companion = &companion;
        deps.cloudMirror = cloudPort ? cloudPort : &cloud;
        deps.updater = &updater;
        deps.desktop = &desktop;
        deps.hooks = &hooks;
        deps.loginItem = &loginItem;
        deps.opener = &opener;
        deps.scheduler = &scheduler;
        deps.clock = &clock;
        deps.wallClock = [this] { return wall; };
        deps.info = info;
        deps.environment = [this] { return environment; };
        deps.ownProcessID = 4242;
        deps.screenEvents = &screenEvents;
        return deps;
    }

    // The store over the fixture's fake playback, or over `playbackPort` when one is given.
    void makeStore(GlowPlaybackPort* playbackPort = nullptr) {
        if (initialPrefs) {
            std::error_code ec;
            initialPrefs->save(prefsPath(), ec);
            ASSERT_FALSE(ec);
        }
        // A store made again is a new process: the old one's glows do not end into it.
        playback.forgetGlows();
        store = std::make_unique<ProStore>(storeDeps(playbackPort), dir.path());
    }

    void advance(double seconds) {
        scheduler.advance(seconds);
        wall += seconds;
    }

    const LastSignal& last() const {
        static LastSignal none;
        return store->lastSignal() ? *store->lastSignal() : none;
    }
    std::string lastNote() const { return last().warningNote.value_or(""); }
};

} // namespace vo::test
