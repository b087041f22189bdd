// Per-frame cost of the pointer ribbon's path on the CPU, and of measuring a screen.
#include "engine/DisplayProfile.h"
#include "engine/PointerPathHistory.h"
#include "engine/render/PointerTrail.h"
#include "engine/SurfaceLayouts.h"
#include "engine/render/AuraLayout.h"
#include <benchmark/benchmark.h>
#include <cmath>

using namespace vo;

// One frame of a pointer moving on a circle: the history update plus the trail for one item.
static void BM_PointerHistoryFrame(benchmark::State& state) {
    PointerPathHistory history({640, 400});
    const QRectF screen(0, 0, 1280, 800);
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 120;
        history.update({640 + 300 * std::cos(t * 3), 400 + 200 * std::sin(t * 3)}, 1.0 / 120);
        benchmark::DoNotOptimize(pointerTrailBuffer(history, screen));
    }
}
BENCHMARK(BM_PointerHistoryFrame);

static void BM_MeasureNotchedScreenAndLayout(benchmark::State& state) {
    DisplayProfile::Inputs in;
    in.isBuiltin = true;
    in.frame = QRectF(0, 0, 1512, 982);
    in.backingScale = 2;
    in.safeAreaTopInset = 32;
    in.auxiliaryTopLeftArea = QRectF(0, 950, 654, 32);
    in.auxiliaryTopRightArea = QRectF(858, 950, 654, 32);
    for (auto _ : state) {
        const auto profile = DisplayProfile::measure(in);
        benchmark::DoNotOptimize(NotchSurfaceLayout::make(profile, in.frame));
    }
}
BENCHMARK(BM_MeasureNotchedScreenAndLayout);

BENCHMARK_MAIN();
