// What a held glow costs on Mesa's software renderer, in this process and in the desktop's processes that draw
// it (the X server and the compositor), with the picture at fixed times saved for comparison. Run it on the
// private desktop, whose Xvfb, openbox and picom are this program's siblings:
//   tests/support/with-display.sh build/bench/bench_held_glow [--seconds 10] [--idle 65] [--shots DIR]
//                                                              [--surfaces edge|default|pointer]
// `--surfaces default` plays the surfaces onboarding leaves on (screen edge and pointer ribbon); `edge` (the
// default) the screen edge alone; `pointer` the pointer ribbon alone.
// It plays glows through the playback controller exactly as the application does (real frame timer, real
// overlay windows, the shared OpenGL context) and prints:
//  - first frame: from `play` to the first frame presented (ms);
//  - CPU in cores while a default held glow (screen edge) is held, after its first second: this process, the X
//    server, the compositor, and their sum; the window frames presented a second and the CPU of one (on a loaded
//    machine the rate is what the processes get to draw);
//  - CPU-seconds of a whole 2.2 s done glow, all three processes;
//  - resident and private memory (RSS, USS from /proc/self/smaps_rollup) before the first glow, during a glow,
//    the most private memory read (once a second) at any time after the last glow ended, and a minute after.
// Screenshots of the held glow at 1.0 s and 2.5 s go to --shots (default: the build folder).
#include "engine/playback/SystemPlayback.h"
#include "engine/playback/VeskPlaybackController.h"
#include "engine/render/AuraGlowRenderer.h"
#include "platform/MediaClock.h"
#include "bench/BenchGlow.h"
#include "bench/ProcessCpu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace vo;
using vo::bench::cpuSeconds;
using vo::bench::sibling;

namespace {

struct Memory {
    double rssMB = 0, ussMB = 0;
};
Memory memory() {
    Memory m;
    std::ifstream in("/proc/self/smaps_rollup");
    std::string key;
    double kb = 0;
    std::string unit;
    while (in >> key) {
        if (key == "Rss:" || key == "Private_Clean:" || key == "Private_Dirty:") {
            in >> kb >> unit;
            if (key == "Rss:")
                m.rssMB = kb / 1024;
            else
                m.ussMB += kb / 1024;
        } else {
            std::string rest;
            std::getline(in, rest);
        }
    }
    return m;
}

// Runs the event loop for a while, waiting for events as the application does (a loop that polls would count
// its own spinning as the glow's cost).
void spin(double seconds) {
    if (seconds <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` answers true or `limit` seconds have passed, checking every `everyMs`.
template <typename Done> void spinUntil(Done done, double limit, int everyMs) {
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer t;
    t.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || t.nsecsElapsed() > static_cast<qint64>(limit * 1e9)) loop.quit();
    });
    poll.start(everyMs);
    loop.exec();
}

struct Cpu {
    int xserver = sibling("Xvfb"), compositor = sibling("picom");
    double self() const { return bench::selfCpuSeconds(); }
    std::vector<double> sample() const {
        return {self(), xserver ? cpuSeconds(xserver) : 0, compositor ? cpuSeconds(compositor) : 0};
    }
};

void saveShot(const std::string& dir, const std::string& name) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    screen->grabWindow(0).toImage().save(QString::fromStdString(dir + "/" + name));
}

} // namespace

int main(int argc, char** argv) {
    double heldSeconds = 10;
    double idleSeconds = 65;
    std::string shots = VO_BINARY_DIR;
    bool defaultSurfaces = false;
    bool pointerOnly = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds"))
            heldSeconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--shots"))
            shots = argv[i + 1];
        else if (!std::strcmp(argv[i], "--idle"))
            idleSeconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--surfaces"))
        {
            defaultSurfaces = !std::strcmp(argv[i + 1], "default");
            pointerOnly = !std::strcmp(argv[i + 1], "pointer");
        }
    }
    auto glow = [&](bool hold, int durationMs) {
        auto options = bench::bezelGlow(hold, durationMs);
        if (defaultSurfaces) options.surfaces = SurfaceList{AuraSurface::bezel, AuraSurface::pointer};
        if (pointerOnly) options.surfaces = SurfaceList{AuraSurface::pointer};
        return options;
    };
    QGuiApplication app(argc, argv);
    const Memory beforeFirst = memory();
    // The renderer as the application makes it: it lets go of its GPU set-up when glows stop.
    AuraGlowRenderer renderer(&RenderServices::system, &TimerFactory::system());
    VeskPlaybackController controller(systemPlaybackPlatform(renderer));
    const Cpu cpu;
    if (!cpu.xserver || !cpu.compositor)
        std::fprintf(stderr, "note: run under tests/support/with-display.sh to count the X server and compositor\n");

    // First frame and the held glow.
    MonotonicClock& clock = MonotonicClock::shared();
    const double asked = clock.now();
    if (!controller.play(glow(true, 2200), false, false, nullptr, nullptr, 900)) {
        std::fprintf(stderr, "the glow could not start\n");
        return 1;
    }
    auto session = controller.active();
    spinUntil([&] { return session->presentedFrames() > 0; }, 3, 1);
    const double firstFrameMs = (clock.now() - asked) * 1000;
    spin(1.0 - (clock.now() - asked));
    saveShot(shots, "held-glow-1.0s.png");
    const auto a = cpu.sample();
    const auto framesBefore = session->presentedFrames();
    const double heldFrom = clock.now();
    spin(1.5);
    saveShot(shots, "held-glow-2.5s.png");
    spin(heldSeconds - 1.5);
    const auto b = cpu.sample();
    const auto framesHeld = session->presentedFrames() - framesBefore;
    const double heldFor = clock.now() - heldFrom;
    const Memory during = memory();
    session.reset(); // the glow's end lets go of what it holds
    controller.dismissActive(true);
    spin(0.5);

    // A whole done glow.
    const auto c = cpu.sample();
    bool ended = false;
    controller.play(
        glow(false, 2200), false, false, [&] { ended = true; }, [&] { ended = true; }, 120);
    spinUntil([&] { return ended; }, 5, 10);
    spin(0.3);
    const auto d = cpu.sample();

    // Idle after the last glow, reading the private memory once a second.
    double mostAfter = 0, tenSecondsAfter = 0;
    for (double waited = 0; waited < idleSeconds; waited += 1.0) {
        spin(std::min(1.0, idleSeconds - waited));
        const double uss = memory().ussMB;
        mostAfter = std::max(mostAfter, uss);
        if (waited < 10 && waited + 1.0 >= 10) tenSecondsAfter = uss;
    }
    const Memory after = memory();

    auto cores = [&](int k) { return (b[k] - a[k]) / heldFor; };
    std::printf("surfaces                          %s\n", defaultSurfaces ? "screen edge + pointer ribbon" : pointerOnly ? "pointer ribbon" : "screen edge");
    std::printf("first frame after play            %8.1f ms\n", firstFrameMs);
    std::printf("held glow, this process           %8.3f cores\n", cores(0));
    std::printf("held glow, X server               %8.3f cores\n", cores(1));
    std::printf("held glow, compositor             %8.3f cores\n", cores(2));
    std::printf("held glow, all                    %8.3f cores\n", cores(0) + cores(1) + cores(2));
    // On a loaded machine the frame rate is what the processes get to draw, not what the glow asks for: the cost
    // of one window frame tells more than the cores.
    const double itemFramesPerSecond = double(framesHeld) / heldFor;
    std::printf("held glow, window frames          %8.1f per second\n", itemFramesPerSecond);
    std::printf("held glow, all, per window frame  %8.2f ms of CPU\n",
                itemFramesPerSecond > 0 ? 1000 * (cores(0) + cores(1) + cores(2)) / itemFramesPerSecond : NAN);
    std::printf("2.2 s done glow, all              %8.3f core-seconds\n",
                (d[0] - c[0]) + (d[1] - c[1]) + (d[2] - c[2]));
    std::printf("memory before the first glow      RSS %6.1f MB  USS %6.1f MB\n", beforeFirst.rssMB, beforeFirst.ussMB);
    std::printf("memory during a glow              RSS %6.1f MB  USS %6.1f MB\n", during.rssMB, during.ussMB);
    std::printf("memory 10 s after the last                      USS %6.1f MB\n", tenSecondsAfter);
    std::printf("most private memory after the last              USS %6.1f MB (%+.1f MB over before)\n", mostAfter,
                mostAfter - beforeFirst.ussMB);
    std::printf("memory %.0f s after the last        RSS %6.1f MB  USS %6.1f MB\n", idleSeconds, after.rssMB,
                after.ussMB);
    return 0;
}
