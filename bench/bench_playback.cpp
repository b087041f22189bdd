// Per-frame costs of playback: the halo smoother, the session's own tick (with the periodic focus check of a
// focus hold), the locator over a crowded desktop, and the X11 window server's per-frame frame query (cached)
// when a display is available.
#include "app/core/LinuxStoreDesktop.h"
#include "engine/playback/VeskPlaybackController.h"
#include "engine/window/WindowFrameSmoother.h"
#include "engine/window/WindowLocator.h"
#include "platform/X11WindowServer.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeInputMonitor.h"
#include "platform/fakes/FakeProcessTable.h"
#include "platform/fakes/FakeTimers.h"
#include "platform/fakes/FakeWindowServer.h"
#include "tests/engine/FakePlaybackPlatform.h"

#include <QGuiApplication>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using namespace vo;

void BM_SmootherUpdate(benchmark::State& state) {
    WindowFrameSmoother smoother;
    double x = 0;
    for (auto _ : state) {
        x = x > 500 ? 0 : x + 3;
        auto f = smoother.update(QRectF(x, 100, 800, 600), 1.0 / 60);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_SmootherUpdate);

void BM_LocateAmong40Windows(benchmark::State& state) {
    FakeWindowServer server;
    FakeProcessTable processes;
    for (uint32_t i = 1; i <= 40; ++i)
        server.windows.push_back(FakeWindowServer::normal(i, int32_t(100 + i), QRectF(i * 5, i * 5, 600, 400)));
    processes.self = 4242;
    processes.parents = {{4242, 4000}, {4000, 140}};
    WindowSystem sys{server, processes};
    for (auto _ : state) {
        auto w = WindowLocator::locate(sys, {});
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_LocateAmong40Windows);

// The window choice of one signal as the store makes it: 40 windows owned by real running processes (read from
// /proc), none of them the agent's terminal, so every owner is named and the off-screen pass runs too.
void BM_WindowChoiceOfOneSignal(benchmark::State& state) {
    FakeWindowServer server;
    server.screenHeight = 900;
    const auto pids = LinuxProcessTable::shared().allPIDs();
    for (uint32_t i = 0; i < 40 && i < pids.size(); ++i)
        server.windows.push_back(
            FakeWindowServer::normal(i + 1, pids[pids.size() - 1 - i], QRectF(i * 5, i * 5, 600, 400)));
    LinuxStoreDesktop::Sources sources;
    sources.windows = &server;
    sources.processes = &LinuxProcessTable::shared();
    LinuxStoreDesktop desktop(sources);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            desktop.chooseWindow(std::string("com.mitchellh.ghostty"), std::string("ghostty"), false));
    state.counters["processes"] = double(pids.size());
}
BENCHMARK(BM_WindowChoiceOfOneSignal)->Unit(benchmark::kMicrosecond);

// One second of a held focus hold at 60 frames a second: 60 ticks, 8 focus checks, against fakes.
void BM_SessionSecondOfFocusHold(benchmark::State& state) {
    FakeClock clock;
    test::FakePlaybackPlatform fakes(clock);
    FakeWindowServer& windows = fakes.windows;
    FakeTimerFactory& timers = fakes.timers;
    test::FakeGlowRenderer& renderer = fakes.renderer;
    for (uint32_t i = 1; i <= 20; ++i)
        windows.windows.push_back(FakeWindowServer::normal(i, int32_t(100 + i), QRectF(i * 5, i * 5, 600, 400)));
    windows.frontmost = 105;
    VeskPlaybackController controller(fakes.platform);
    const auto options =
        test::glow(1000, true, SurfaceList{AuraSurface::bezel}, 10u, "#33CCFF", AuraMotionStyle::approval);
    controller.play(options, true, false, nullptr, nullptr, 3600);
    for (auto _ : state) {
        timers.advance(1.0);
        renderer.made.back()->frames.clear();
        renderer.made.back()->alphas.clear();
    }
    state.counters["frames/s"] = 60;
}
BENCHMARK(BM_SessionSecondOfFocusHold)->Iterations(500);

void BM_X11CurrentFrameCached(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display");
        return;
    }
    QWindow window;
    window.setGeometry(100, 100, 400, 300);
    window.show();
    QCoreApplication::processEvents();
    X11WindowServer server;
    LinuxProcessTable processes;
    WindowSystem sys{server, processes};
    const auto id = static_cast<uint32_t>(window.winId());
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    for (auto _ : state) {
        auto f = WindowLocator::currentFrame(sys, id);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_X11CurrentFrameCached);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
