// The blocking one-shot glow: the cost of one frame of the painted fallback on a 1920 × 1080 bezel (its three
// rings turned, swollen and drifted), the ribbon's one-time set-up, and the one-shot call from its start to its
// first drawn frame over the fake desktop (GPU path with a recording device).
#include "engine/CancelFlag.h"
#include "engine/oneshot/OneShotGlow.h"
#include "engine/render/aurora/AuroraMotion.h"
#include "engine/render/aurora/AuroraRenderer.h"
#include "engine/render/aurora/AuroraRibbon.h"
#include "platform/fakes/FakeCompositorProbe.h"
#include "platform/fakes/FakeProcessTable.h"
#include "platform/fakes/FakeScreenSource.h"
#include "platform/fakes/FakeSystemState.h"
#include "platform/fakes/FakeWindowServer.h"
#include "platform/MediaClock.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "bench/BenchGlow.h"

using namespace vo;

namespace {

// The colour wheels of a three-colour glow, as the painted fallback makes them.
std::array<AuroraRibbon::Ring, 3> rings() {
    // `fromHex` gives an optional that is dereferenced unchecked, so each literal here must stay a
    // colour it can parse.
    const std::vector<RGB> colors{*RGB::fromHex("#FF6A00"), *RGB::fromHex("#3DA5FF"), *RGB::fromHex("#F7E733")};
    const auto plan = AuroraRenderer::Plan::make(colors, bench::bezelGlow(true, 2000), RenderServices{});
    return AuroraRibbon::recipe(plan.look.primary, plan.look.secondary, plan.look.specular, 1, false);
}

// One frame of a turning, swelling, drifting ribbon on a 1920 × 1080 screen edge.
void BM_AuroraBezelFrame1080p(benchmark::State& state) {
    // Built before the timed loop, so its set-up cost stays out of the frame time; the next
    // benchmark measures that cost alone.
    const AuroraRibbon ribbon(QSize(1920, 1080), 1, 10, rings(), true);
    QImage target(QSize(1920, 1080), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared once before the first paint. The
    // loop then paints every frame into this same image.
    target.fill(Qt::transparent);
    // Animation time, not wall time: it moves on 1/60 per iteration however long the paint takes,
    // so 60 iterations cover one second of motion and successive frames get successive poses.
    double t = 0;
    AuroraMotion::Timing timing;
    timing.hold = timing.repeats = true;
    timing.ribbonDuration = 24;
    for (auto _ : state) {
        AuroraRibbon::Pose pose;
        for (std::size_t k = 0; k < 3; ++k)
            pose.angles[k] = AuroraMotion::ringAngle(timing, static_cast<AuroraMotion::Ring>(k), t);
        pose.swell = AuroraMotion::swell(timing, t);
        // The orbit's size follows the screen height: 1080 * 0.055 = 59.4.
        pose.drift = AuroraMotion::orbit(timing, 1080 * 0.055, t);
        ribbon.paint(target, ribbon.rounded(pose));
        t += 1.0 / 60;
        // Makes the image's data pointer count as used, so the compiler cannot treat the painting
        // as dead work.
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["pixels"] = static_cast<double>(ribbon.pixelCount());
}
BENCHMARK(BM_AuroraBezelFrame1080p)->Unit(benchmark::kMillisecond);

// What a 1920 × 1080 ribbon costs to set up once (each pixel's depth and angle, the rings' tables).
void BM_AuroraBezelSetUp1080p(benchmark::State& state) {
    const auto r = rings();
    // The ring tables come from outside the loop, so an iteration times only the ribbon's
    // construction and destruction, with `pixelCount()` as the result that keeps it alive.
    for (auto _ : state) benchmark::DoNotOptimize(AuroraRibbon(QSize(1920, 1080), 1, 10, r, true).pixelCount());
}
BENCHMARK(BM_AuroraBezelSetUp1080p)->Unit(benchmark::kMillisecond);

// A device that records frames and notes when the first one came.
class FirstFrameDevice final : public GlBorderAura::GpuDevice {
public:
    // Negative means no frame has come yet; `drawFrame` relies on that to record only the first
    // one.
    double firstFrameAt = -1;
    // Every instance answers the same id, so the id cannot tell one iteration's device from the
    // next.
    std::uint64_t contextID() const override { return 11; }
    bool createContext() override { return true; }
    // An empty optional means success; a string would be the error.
    std::optional<std::string> compileShaders(std::string_view) override { return std::nullopt; }
    bool hasFunction(std::string_view) const override { return true; }
    std::optional<std::string> linkProgram(int) override { return std::nullopt; }
    bool drawFrame(OverlayWindow&, int, const AuraLayout::Uniforms&, const PointerTrailBuffer&) override {
        if (firstFrameAt < 0) firstFrameAt = MonotonicClock::shared().now();
        return true;
    }
};

// A window that exists only in memory: it keeps its own copy of the placement and answers from it,
// and counts as exposed from construction until `close()`.
class NullWindow final : public OverlayWindow {
public:
    explicit NullWindow(const OverlayPlacement& plan) : plan_(plan) {}
    std::uint64_t number() const override { return 1; }
    QRectF frame() const override { return plan_.frame; }
    std::string title() const override { return plan_.title; }
    int level() const override { return plan_.level; }
    double alpha() const override { return alpha_; }
    void setAlpha(double a) override { alpha_ = a; }
    QSizeF drawableSizePx() const override { return plan_.drawableSizePx; }
    bool isExposed() const override { return !closed_; }
    bool isClosed() const override { return closed_; }
    void close() override { closed_ = true; }

private:
    OverlayPlacement plan_;
    double alpha_ = 0;
    bool closed_ = false;
};

class NullFactory final : public OverlayWindowFactory {
public:
    std::shared_ptr<OverlayWindow> makeWindow(const OverlayPlacement& plan) override {
        return std::make_shared<NullWindow>(plan);
    }
};

void BM_OneShotCallToFirstFrame(benchmark::State& state) {
    FakeScreenSource screens;
    screens.list = {FakeScreenSource::screen(1, QRectF(0, 0, 1920, 1080), 1)};
    FakeCompositorProbe compositor{true};
    FakeLowPowerMode lowPower{false};
    FakeDesktopSettings desktop;
    FakeWindowServer windowServer;
    FakeProcessTable processes;
    CancelFlag flag;
    auto factory = std::make_shared<NullFactory>();
    for (auto _ : state) {
        // Empties the program cache, which outlives a single glow, so that each iteration starts
        // without programs left by the one before.
        GlBorderAura::resetProgramCache();
        // A new device per iteration starts with `firstFrameAt` at -1 again.
        auto device = std::make_shared<FirstFrameDevice>();
        OneShotGlow::Dependencies deps;
        deps.flag = &flag;
        deps.services = [&] {
            RenderServices s;
            s.screens = &screens;
            s.pointerLocation = [] { return QPointF(100, 100); };
            s.environment = [] { return Environment{}; };
            s.compositor = &compositor;
            s.lowPower = &lowPower;
            s.desktop = &desktop;
            s.windowServer = &windowServer;
            s.processes = &processes;
            // Captured by value, so the services share ownership of the device, while this scope
            // keeps its own pointer to read the time afterwards.
            s.makeDevice = [device]() -> std::shared_ptr<GlBorderAura::GpuDevice> { return device; };
            s.makeWindowFactory = [factory](const auto&) -> std::shared_ptr<OverlayWindowFactory> { return factory; };
            return s;
        };
        const auto options = bench::bezelGlow(false, 300);
        // Taken after the dependencies and options are built, so the measured span starts at the
        // call itself.
        const double start = MonotonicClock::shared().now();
        OneShotGlow(deps).play(options);
        // Only the span to the first frame counts, not the rest of the blocking glow: a start at
        // 5.000 s and a first frame at 5.012 s report 12 ms.
        state.SetIterationTime(device->firstFrameAt - start);
    }
}
// Manual time makes the library use the value from `SetIterationTime`. The count is fixed because
// an iteration lasts far longer than the time it reports, and a count chosen from the reported
// time could run very long.
BENCHMARK(BM_OneShotCallToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform name when the application object is constructed, so this must come
    // first. An unset or empty variable becomes "offscreen", which needs no display; a value given
    // by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
