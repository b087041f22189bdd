// The blocking one-shot glow: the cost of one frame of the painted fallback on a 1920 × 1080 bezel (mask built
// once, then each frame recolours the edge bands), the one-time mask, and the one-shot call from its start to
// its first drawn frame over the fake desktop (GPU path with a recording device).
#include "engine/CancelFlag.h"
#include "engine/oneshot/OneShotGlow.h"
#include "engine/render/aurora/AuroraPainter.h"
#include "platform/fakes/FakeCompositorProbe.h"
#include "platform/fakes/FakeProcessTable.h"
#include "platform/fakes/FakeScreenSource.h"
#include "platform/fakes/FakeSystemState.h"
#include "platform/fakes/FakeWindowServer.h"
#include "platform/MediaClock.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

using namespace vo;

namespace {

const std::vector<QColor> kColors{QColor("#FF6A00"), QColor("#3DA5FF"), QColor("#F7E733")};

void BM_AuroraBezelFrame1080p(benchmark::State& state) {
    const QImage mask = AuroraPainter::ribbonMask(QSize(1920, 1080), 18, 1, 1);
    QImage target(QSize(1920, 1080), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    double turns = 0;
    for (auto _ : state) {
        AuroraPainter::paintFrame(target, mask, kColors, turns, AuroraPainter::bandWidthPx(1));
        turns += 1.0 / 360;
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_AuroraBezelFrame1080p)->Unit(benchmark::kMillisecond);

void BM_AuroraBezelMask1080p(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(AuroraPainter::ribbonMask(QSize(1920, 1080), 18, 1, 1));
}
BENCHMARK(BM_AuroraBezelMask1080p)->Unit(benchmark::kMillisecond);

// A device that records frames and notes when the first one came.
class FirstFrameDevice final : public MetalBorderAura::GpuDevice {
public:
    double firstFrameAt = -1;
    std::uint64_t registryID() const override { return 11; }
    bool createQueue() override { return true; }
    std::optional<std::string> compileLibrary(std::string_view) override { return std::nullopt; }
    bool hasFunction(std::string_view) const override { return true; }
    std::optional<std::string> makePipeline(int) override { return std::nullopt; }
    bool encodeFrame(OverlayWindow&, int, const MetalAuraLayout::Uniforms&, const PointerTrailBuffer&) override {
        if (firstFrameAt < 0) firstFrameAt = MonotonicClock::shared().now();
        return true;
    }
};

class NullWindow final : public OverlayWindow {
public:
    explicit NullWindow(const OverlaySpec& spec) : spec_(spec) {}
    std::uint64_t number() const override { return 1; }
    QRectF frame() const override { return spec_.frame; }
    std::string title() const override { return spec_.title; }
    int level() const override { return spec_.level; }
    double alpha() const override { return alpha_; }
    void setAlpha(double a) override { alpha_ = a; }
    QSizeF drawableSizePx() const override { return spec_.drawableSizePx; }
    bool isExposed() const override { return !closed_; }
    bool isClosed() const override { return closed_; }
    void close() override { closed_ = true; }

private:
    OverlaySpec spec_;
    double alpha_ = 0;
    bool closed_ = false;
};

class NullFactory final : public OverlayWindowFactory {
public:
    std::shared_ptr<OverlayWindow> makeWindow(const OverlaySpec& spec) override {
        return std::make_shared<NullWindow>(spec);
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
        MetalBorderAura::resetPipelineCache();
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
            s.makeDevice = [device]() -> std::shared_ptr<MetalBorderAura::GpuDevice> { return device; };
            s.makeWindowFactory = [factory](const auto&) -> std::shared_ptr<OverlayWindowFactory> { return factory; };
            return s;
        };
        auto options = ScreenEdgeGlowActuator::Options({.colorHex = "#FF6A00",
                                                        .colors = std::nullopt,
                                                        .durationMs = 300,
                                                        .cornerRadius = 18,
                                                        .display = DisplayTarget::all,
                                                        .hold = false,
                                                        .agent = "claude",
                                                        .motionStyle = AuraMotionStyle::completion,
                                                        .hapticsEnabled = false,
                                                        .shape = AuraShape::bezel,
                                                        .surfaces = std::nullopt,
                                                        .targetWindowID = std::nullopt});
        const double start = MonotonicClock::shared().now();
        OneShotGlow(deps).play(options);
        state.SetIterationTime(device->firstFrameAt - start);
    }
}
BENCHMARK(BM_OneShotCallToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
