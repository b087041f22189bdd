// The blocking one-shot glow on a real desktop: run it on the private one, whose Xvfb and picom are this
// program's siblings:
//   tests/support/with-display.sh build/bench/bench_oneshot_desktop [--seconds 5] [--calls 10]
// It prints:
//  - call to first presented frame on the OpenGL path: the first call of the process (context, shader compile,
//    window mapping) and later calls (median and worst of --calls);
//  - a held glow that does not move (reduced motion, so the screen edge holds a steady picture once risen):
//    CPU in cores of this process, the X server and the compositor over --seconds after the rise, and the
//    frames drawn meanwhile, on the OpenGL path and on the painted fallback;
//  - the same held glow in motion, for comparison.
#include "engine/CancelFlag.h"
#include "engine/oneshot/OneShotGlow.h"
#include "platform/MediaClock.h"
#include "bench/ProcessCpu.h"

#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchGlow.h"

using namespace vo;
using vo::bench::cpuSeconds;
using vo::bench::sibling;

namespace {

OneShotGlow::Dependencies dependencies(CancelFlag& flag, Environment extra, std::function<void()> presented) {
    OneShotGlow::Dependencies deps;
    deps.flag = &flag;
    deps.services = [extra] {
        RenderServices services = RenderServices::system();
        Environment environment = processEnvironment();
        for (const auto& [k, v] : extra) environment[k] = v;
        services.environment = [environment] { return environment; };
        return services;
    };
    deps.framePresented = std::move(presented);
    return deps;
}

// Milliseconds from the call to the first item frame presented; the glow is cancelled at that frame.
double callToFirstFrame() {
    CancelFlag flag;
    MonotonicClock& clock = MonotonicClock::shared();
    double first = -1;
    const double start = clock.now();
    OneShotGlow(dependencies(flag, {}, [&] {
        if (first < 0) first = clock.now();
        flag.cancel();
    })).play(bench::bezelGlow(false, 2000));
    return first < 0 ? -1 : (first - start) * 1000;
}

struct Idle {
    double self = 0, xserver = 0, compositor = 0;
    int frames = 0;
};

// A held glow: waits `rise` seconds, then measures for `seconds`, then cancels it.
Idle heldGlow(Environment extra, double seconds) {
    CancelFlag flag;
    int frames = 0;
    Idle idle;
    const int xvfb = sibling("Xvfb"), picom = sibling("picom");
    std::vector<double> a, b;
    int framesAtStart = 0;
    const auto sample = [&] {
        return std::vector<double>{bench::selfCpuSeconds(), cpuSeconds(xvfb), cpuSeconds(picom)};
    };
    QTimer::singleShot(1000, [&] {
        a = sample();
        framesAtStart = frames;
        QTimer::singleShot(static_cast<int>(seconds * 1000), [&] {
            b = sample();
            idle.frames = frames - framesAtStart;
            flag.cancel();
        });
    });
    OneShotGlow(dependencies(flag, extra, [&] { ++frames; })).play(bench::bezelGlow(true, 2000));
    if (a.empty() || b.empty()) return idle;
    idle.self = (b[0] - a[0]) / seconds;
    idle.xserver = xvfb ? (b[1] - a[1]) / seconds : 0;
    idle.compositor = picom ? (b[2] - a[2]) / seconds : 0;
    return idle;
}

// The painted fallback presents no GPU frames: its frame count is not shown.
void printIdle(const char* what, const Idle& idle, double seconds, bool countsFrames = true) {
    std::printf("%-44s self %6.4f  X %6.4f  picom %6.4f cores", what, idle.self, idle.xserver, idle.compositor);
    if (countsFrames) std::printf("; %5d frames in %.0f s", idle.frames, seconds);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    int calls = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
        if (!std::strcmp(argv[i], "--calls")) calls = std::atoi(argv[i + 1]);
    }
    QGuiApplication app(argc, argv);
    if (!sibling("Xvfb")) std::fprintf(stderr, "note: run under tests/support/with-display.sh\n");

    const double cold = callToFirstFrame();
    std::vector<double> warm;
    for (int i = 0; i < calls; ++i) warm.push_back(callToFirstFrame());
    std::sort(warm.begin(), warm.end());
    std::printf("call to first presented frame, first call     %8.1f ms\n", cold);
    if (!warm.empty())
        std::printf("call to first presented frame, warm (median)  %8.1f ms (worst %.1f ms, %d calls)\n",
                    warm[warm.size() / 2], warm.back(), calls);

    const Environment still{{"VIVAD_OZUV_REDUCE_MOTION", "1"}};
    const Environment moving{{"VIVAD_OZUV_REDUCE_MOTION", "0"}};
    printIdle("held glow standing still, OpenGL", heldGlow(still, seconds), seconds);
    printIdle("held glow in motion, OpenGL", heldGlow(moving, seconds), seconds);
    Environment stillAurora = still, movingAurora = moving;
    stillAurora["VIVAD_OZUV_FORCE_AURORA"] = "1";
    movingAurora["VIVAD_OZUV_FORCE_AURORA"] = "1";
    printIdle("held glow standing still, painted fallback", heldGlow(stillAurora, seconds), seconds, false);
    printIdle("held glow in motion, painted fallback", heldGlow(movingAurora, seconds), seconds, false);
    return 0;
}
