// The studio window as a person meets it, through the application's own window host, on a real X11 desktop with
// Mesa's software renderer (run it inside tests/support/with-display.sh):
//  - opening: from the request to show the studio to the first frame of its content on the screen;
//  - switching rooms: from a room change to the next frame;
//  - memory: the process's private memory (USS) before the studio first opens, while it is open, and a few seconds
//    after it was closed, over several open-close rounds.
// The store is the real one over the test fakes, with a set-up user's preferences and the phone companion offered.
// Own main, not Google Benchmark: every sample waits for a real frame.
#include "app/ui/store/StoreSingleton.h"
#include "app/ui/studio/StudioFrame.h"
#include "app/ui/studio/StudioWindowHost.h"
#include "tests/core/StoreTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QEvent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <malloc.h>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vo;

// Private memory of this process in kB (Private_Clean + Private_Dirty).
long privateKB()
{
    std::ifstream in("/proc/self/smaps_rollup");
    std::string line;
    long total = 0;
    while (std::getline(in, line))
        if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0)
            total += std::atol(line.c_str() + line.find(':') + 1);
    return total;
}

// Counts paint events of the studio's content widget: one per frame put on the screen.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

bool spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void spinFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class BenchStore final : public test::StoreFixture {
public:
    BenchStore()
    {
        info.companionEnabled = true;
        initialPrefs = setUpPrefs();
        makeStore();
        StoreSingleton::setInstance(store.get());
    }
    void TestBody() override {}
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int rounds = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));

    BenchStore store;
    QTemporaryDir settingsDir;
    QSettings frames(settingsDir.filePath(QStringLiteral("window.ini")), QSettings::IniFormat);
    StudioWindowHost host([] { return MenuState{}; }, frames);
    spinFor(300);
    malloc_trim(0);
    const long cold = privateKB();
    {
        // The application's glows load the GL driver before a person opens the studio, as a rule: load it once
        // here too, so that what stays after closing is the studio's share.
        QOpenGLContext context;
        QOffscreenSurface surface;
        surface.create();
        if (context.create() && context.makeCurrent(&surface))
            context.doneCurrent();
    }
    spinFor(300);
    malloc_trim(0);
    const long before = privateKB();

    std::vector<double> opens, switches, firstVisits;
    std::vector<long> openKB, closedKB, trimmedKB;
    const char* rooms[] = {"cadence", "events", "palettes", "agents", "iphone", "surfaces"};
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        host.showStudioWindow();
        auto* content = qobject_cast<QQuickWidget*>(host.window()->centralWidget());
        PaintCounter counter;
        content->installEventFilter(&counter);
        if (!spinUntil([&] { return counter.paints > 0; }, 10000)) {
            std::fprintf(stderr, "the studio drew no frame\n");
            return 1;
        }
        opens.push_back(double(timer.nsecsElapsed()) / 1e6);
        spinFor(400);

        auto* frame = qvariant_cast<StudioFrame*>(QQmlProperty::read(content->rootObject(), QStringLiteral("frame")));
        if (!frame) {
            std::fprintf(stderr, "no studio frame in the root\n");
            return 1;
        }
        for (const char* room : rooms) {
            const int paints = counter.paints;
            timer.restart();
            frame->switchRoom(QString::fromLatin1(room));
            if (!spinUntil([&] { return counter.paints > paints; }, 5000)) {
                std::fprintf(stderr, "no frame after switching to %s\n", room);
                return 1;
            }
            switches.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (round == 0)
                firstVisits.push_back(switches.back());
            spinFor(100);
        }
        openKB.push_back(privateKB());
        content->removeEventFilter(&counter);
        host.window()->close();
        spinUntil([&] { return !host.studioWindowExists(); }, 5000);
        spinFor(3000);
        closedKB.push_back(privateKB());
        malloc_trim(0);
        trimmedKB.push_back(privateKB());
    }

    std::printf("studio window, %d rounds (Mesa software rendering)\n", rounds);
    std::printf("  open to first frame:   first %.1f ms, median %.1f ms, max %.1f ms (budget 300 ms)\n", opens.front(),
                median(opens), *std::max_element(opens.begin(), opens.end()));
    std::printf("  room switch to frame:  median %.1f ms, max %.1f ms over %zu switches (budget 50 ms)\n",
                median(switches), *std::max_element(switches.begin(), switches.end()), switches.size());
    std::printf("  first visit of each room in the first window:");
    for (std::size_t i = 0; i < firstVisits.size(); ++i)
        std::printf(" %s %.1f ms%s", rooms[i], firstVisits[i], i + 1 < firstVisits.size() ? "," : "\n");
    std::printf("  private memory (USS), 3 s after each close, the allocator's free memory returned:\n");
    std::printf("    at start %.1f MB; with the GL driver loaded (as after a glow) %.1f MB; while open %.1f MB\n",
                cold / 1024.0, before / 1024.0, openKB.front() / 1024.0);
    std::printf("    after the first close %.1f MB (%+.1f MB: the GL driver, QML types and caches loaded once)\n",
                trimmedKB.front() / 1024.0, (trimmedKB.front() - before) / 1024.0);
    for (std::size_t i = 1; i < trimmedKB.size(); ++i)
        std::printf("    after close %zu %.1f MB (%+.1f MB against the first close)\n", i + 1, trimmedKB[i] / 1024.0,
                    (trimmedKB[i] - trimmedKB.front()) / 1024.0);
    std::printf("    without returning free memory, after the last close: %+.1f MB against before\n",
                (closedKB.back() - before) / 1024.0);
    return 0;
}
