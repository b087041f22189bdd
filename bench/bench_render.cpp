// The renderer's costs. Run under a display with OpenGL, e.g.
//   tests/support/with-display.sh --size 1920x1080 build/bench/bench_render
// - OwnFrameWork/4 items: the application's own CPU work per frame for four overlays (window halo, pointer
//   ribbon, notch halo, bezel): tracker updates, uniform fill and draw submission, with the GPU and windows
//   replaced by no-op doubles so that only our code is measured.
// - GlBezelOffscreen/W/H/scaled: one full-screen bezel frame on the real GL device (Mesa llvmpipe under Xvfb),
//   waited for with glFinish; frames per second = 1 / time; scaled 1 draws the soft layer at a reduced
//   resolution (as the overlays do), 0 the whole wash at full resolution. The CPU column counts every thread
//   of the process (the renderer's threads included).
// - GlBezelOnScreen: the same through a real overlay window (present included) on the primary screen.
#include "engine/render/AuraGlowRenderer.h"
#include "engine/render/GlDevice.h"
#include "engine/render/GlowShaderSource.h"
#include "platform/MediaClock.h"
#include "tests/engine/RenderFakes.h"

#include <QGuiApplication>
#include <QScreen>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace vo;

namespace {

void OwnFrameWork(benchmark::State& state) {
    test::FakeDesktop d;
    d.screens.list = {FakeScreenSource::notchedScreen(1, QRectF(0, 0, 1512, 982), 2, 200, 32)};
    d.windowServer.screenHeight = 982;
    d.addWindow(12, 300, QRectF(200, 200, 700, 450));
    AuraGlowRenderer renderer([&] { return d.services(); });
    auto options = test::FakeDesktop::options();
    auto env = renderer.makeEnvironment(ScreenEdgeGlowActuator::parseColors(options), options);
    const SurfaceList surfaces{AuraSurface::window, AuraSurface::pointer, AuraSurface::notch, AuraSurface::bezel};
    auto overlays = env->makeItems(DisplayTarget::cursor, AuraShape::bezel, surfaces,
                                   WindowLocator::TrackedWindow{12, 300, QRectF(200, 200, 700, 450)});
    if (!overlays) {
        state.SkipWithError("no overlays");
        return;
    }
    GlowFrameValues frame;
    frame.startTime = 100;
    frame.shaderDuration = -1;
    double t = 100;
    int64_t presented = 0;
    for (auto _ : state) {
        t += 1.0 / 120.0;
        d.pointer = QPointF(700 + 300 * std::cos(t * 3), 500 + 200 * std::sin(t * 3));
        frame.now = t;
        presented += overlays->renderFrame(frame);
    }
    state.counters["items/frame"] = double(presented) / double(state.iterations());
}
BENCHMARK(OwnFrameWork)->Name("OwnFrameWork/4 items")->Unit(benchmark::kMicrosecond);

AuraLayout::Uniforms bezelUniforms(float w, float h, float time) {
    AuraLayout::Uniforms u;
    u.resolution[0] = w;
    u.resolution[1] = h;
    u.time = time;
    u.duration = -1;
    u.colorCount = 3;
    u.cornerRadius = 10;
    const Float4 palette[3] = {{1, 0.42f, 0, 1}, {0.24f, 0.65f, 1, 1}, {0.97f, 0.9f, 0.2f, 1}};
    for (int i = 0; i < 8; ++i) u.colors[size_t(i)] = palette[i % 3];
    return u;
}

std::shared_ptr<GlDevice> readyDevice() {
    auto device = GlDevice::shared();
    if (!device) return nullptr;
    if (!device->programReady() && (!device->createContext() || device->compileShaders(GlBorderAura::shaderSource()) ||
                                    device->linkProgram(GlBorderAura::formatRGBA8)))
        return nullptr;
    return device;
}

void GlBezelOffscreen(benchmark::State& state) {
    auto device = readyDevice();
    if (!device) {
        state.SkipWithError("no OpenGL here: run under a display");
        return;
    }
    const QSize size(int(state.range(0)), int(state.range(1)));
    device->setSoftLayerScaling(state.range(2) != 0);
    float t = 1;
    device->drawOffscreen(size, bezelUniforms(size.width(), size.height(), t), {}); // shader JIT warm-up
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        device->drawOffscreen(size, bezelUniforms(size.width(), size.height(), t), {});
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    device->setSoftLayerScaling(true);
}
// The last argument: 1 draws the soft layer at a reduced resolution (as the overlays do), 0 the whole wash at
// full resolution.
BENCHMARK(GlBezelOffscreen)
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Args({1280, 800, 1})
    ->Args({1280, 800, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void GlBezelOnScreen(benchmark::State& state) {
    if (!readyDevice()) {
        state.SkipWithError("no OpenGL here: run under a display");
        return;
    }
    AuraGlowRenderer renderer;
    auto options = test::FakeDesktop::options();
    auto env = renderer.makeEnvironment(ScreenEdgeGlowActuator::parseColors(options), options);
    auto overlays = env ? env->makeItems(DisplayTarget::main, AuraShape::bezel, std::nullopt, std::nullopt) : nullptr;
    if (!overlays) {
        state.SkipWithError("no overlay (no compositing manager?)");
        return;
    }
    GlowFrameValues frame;
    frame.startTime = MonotonicClock::shared().now();
    frame.shaderDuration = -1;
    for (int i = 0; i < 50 && frame.now - frame.startTime < 3; ++i) { // until mapped and warmed up
        frame.now = MonotonicClock::shared().now();
        if (overlays->renderFrame(frame) > 0 && i > 3) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    int64_t presented = 0;
    for (auto _ : state) {
        frame.now = MonotonicClock::shared().now();
        presented += overlays->renderFrame(frame);
        QCoreApplication::processEvents();
    }
    overlays->close();
    const QScreen* s = QGuiApplication::primaryScreen();
    state.SetLabel(s ? std::to_string(s->geometry().width()) + "x" + std::to_string(s->geometry().height()) : "");
    state.counters["fps"] = benchmark::Counter(double(presented), benchmark::Counter::kIsRate);
}
BENCHMARK(GlBezelOnScreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
