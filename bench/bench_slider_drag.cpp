// A 60-tick drag at 60 Hz of the studio's sliders and colour wells, on the real scheduler and event loop: how
// often the preferences file is written, how many preview glows start, and how long each tick holds the GUI
// thread (the store's work plus the events it queues).
#include "app/core/ProStore.h"
#include "platform/fakes/FakeDesktopOpener.h"
#include "platform/fakes/FakeLoginItem.h"

#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vo;

// Measures how a real `ProStore` behaves while one setting changes 60 times in a row. The classes
// below stand in for playback, desktop and agent hooks with fixed answers, and `Rig` wires them
// and the other fakes into a store over its own temporary directory. For each iteration `drag`
// builds a new `Rig`, calls the benchmark's lambda once per tick, runs the event loop between
// ticks, and reads the store's counters before and after. The averages come out as benchmark
// counters. `main` has to create the application first, because the scheduler and event loops
// depend on it.
class CountingPlayback final : public GlowPlaybackPort {
public:
    int plays = 0;
    bool isActive() const override { return plays > 0; }
    // Accepts each request without keeping or calling either callback, so a glow never reports
    // back; after the first one `isActive` stays true.
    bool play(const GlowOptions&, bool, bool, std::function<void()>, std::function<void()>, double) override {
        ++plays;
        return true;
    }
    void dismissActive(bool) override {}
    void pauseForSleep() override {}
    void resumeAfterWake() override {}
};

class QuietDesktop final : public DesktopPort {
public:
    int screenCount() const override { return 1; }
    bool anyScreenHasNotch() const override { return false; }
    bool isPresentingSystem() const override { return false; }
    std::optional<std::string> frontmostBundleIdentifier() const override { return std::nullopt; }
    std::optional<std::uint32_t> chooseWindow(const std::optional<std::string>&, const std::optional<std::string>&,
                                              bool) const override {
        return std::nullopt;
    }
    void playDoneHaptic() override {}
    void playTrackpadCue(HapticCue) override {}
    std::string localizedHostName() const override { return "bench"; }
    std::string processHostName() const override { return "bench"; }
    bool applyIconImage(const std::string&) override { return true; }
};

class NoHooks final : public HookBridgePort {
public:
    std::vector<StudioAgent> detectInstalledAgents() override { return {}; }
    std::optional<std::string> configPath(StudioAgent) const override { return std::nullopt; }
    void forgetAgentAccess(StudioAgent) override {}
    std::string abbreviatedPath(const std::string& path) const override { return path; }
};

// Members are destroyed in reverse order, so `store` goes first, while the fakes and scheduler it
// was given by raw pointer, and its directory, still exist. Keep it last.
struct Rig {
    QTemporaryDir dir;
    CountingPlayback playback;
    QuietDesktop desktop;
    NoHooks hooks;
    NoPhoneBroadcaster companion;
    UnentitledCloudMirror cloud;
    NoUpdater updater;
    FakeLoginItem loginItem;
    FakeDesktopOpener opener;
    QtTaskScheduler scheduler{QCoreApplication::instance()};
    std::unique_ptr<ProStore> store;

    Rig() {
        ProPreferences prefs = ProPreferences::initialValue();
        prefs.hasCompletedOnboarding = true;
        prefs.hasTestedGlow = true;
        prefs.activeSurfaces = {AuraSurface::bezel, AuraSurface::pointer};
        prefs.selectedPaletteID = "custom";
        prefs.macID = "bench";
        std::error_code ec;
        // Saved before the store is built over the same directory at the end of this constructor.
        prefs.save(ProPreferences::fileURL(dir.path().toStdString()), ec);
        ProStoreDeps deps;
        deps.playback = &playback;
        deps.companion = &companion;
        deps.cloudMirror = &cloud;
        deps.updater = &updater;
        deps.desktop = &desktop;
        deps.hooks = &hooks;
        deps.loginItem = &loginItem;
        deps.scheduler = &scheduler;
        deps.clock = &MonotonicClock::shared();
        deps.opener = &opener;
        store = std::make_unique<ProStore>(deps, std::filesystem::path(dir.path().toStdString()));
    }
};

// Runs the event loop for `ms` milliseconds (timers fire, nothing spins).
void runLoopFor(int ms) {
    // A tick that overran its slot gives zero or less, e.g. 16 - 20 = -4, and the next tick starts
    // at once.
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs `tick` 60 times, 1/60 s apart, then lets the burst settle for a second.
void drag(benchmark::State& state, const std::function<void(ProStore&, int)>& tick) {
    double writes = 0, previews = 0, worstMs = 0, totalMs = 0;
    int drags = 0;
    for (auto _ : state) {
        Rig rig;
        // Baselines are read after construction, so whatever the store did while starting up is
        // left out of the drag's figures.
        const int writesBefore = rig.store->prefsWriteCount();
        const int previewsBefore = rig.store->previewsStarted();
        QElapsedTimer frame;
        for (int i = 0; i < 60; ++i) {
            frame.start();
            QElapsedTimer busy;
            busy.start();
            tick(*rig.store, i);
            QCoreApplication::processEvents(); // the work the tick queued on the GUI thread
            // Stops before the wait below, so timers that fire during the wait are not counted in
            // the tick's time.
            const double ms = busy.nsecsElapsed() / 1e6;
            totalMs += ms;
            worstMs = std::max(worstMs, ms);
            // Waits out the rest of a 16 ms slot: a tick that took 5 ms leaves 11.
            runLoopFor(16 - int(frame.elapsed()));
        }
        // Gives delayed writes and previews time to happen before the counters are read.
        runLoopFor(1000);
        writes += rig.store->prefsWriteCount() - writesBefore;
        previews += rig.store->previewsStarted() - previewsBefore;
        ++drags;
    }
    state.counters["file_writes_per_drag"] = writes / drags;
    state.counters["previews_per_drag"] = previews / drags;
    // With three drags the divisor is 180 ticks; the worst figure below is the maximum over all of
    // them.
    state.counters["gui_ms_per_tick_mean"] = totalMs / (60.0 * drags);
    state.counters["gui_ms_per_tick_worst"] = worstMs;
}

void BM_DurationSliderDrag(benchmark::State& state) {
    // Runs from 1.0 to 3.95 in steps of 0.05, so every tick brings a new value.
    drag(state, [](ProStore& store, int i) { store.setEventRuleDuration(VeskEventKind::done, 1.0 + i * 0.05); });
}
// Fixed at three because each iteration spends about two seconds, mostly waiting.
BENCHMARK(BM_DurationSliderDrag)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CustomColourWellDrag(benchmark::State& state) {
    // Hue goes from 0 to 354, within the 0 to 359 that `fromHsv` accepts.
    drag(state, [](ProStore& store, int i) { store.setCustomColors(0, QColor::fromHsv(i * 6, 200, 255)); });
}
BENCHMARK(BM_CustomColourWellDrag)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must precede the application object, which picks its platform plugin on construction;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
